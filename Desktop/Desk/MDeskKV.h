#pragma once

#include <QString>
#include <QWidget>

// A key-value line of a side panel: the translated key (12 px, muted) at the
// leading edge and the value (verbatim, 12 px, digits of equal width) at the
// trailing edge, at least 28 apart (10, a space of at least 8, 10). A long value
// wraps, its lines aligned to the trailing edge; the key keeps its place.
class MDeskKV : public QWidget
{
    Q_OBJECT

public:
    MDeskKV(const QString &k, const QString &v, QWidget *parent = nullptr);

    QString key() const { return k; }
    QString value() const { return v; }
    // The value's lines at a width (1 when it fits beside the key).
    int valueLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal keyWidth(int width) const;
    QStringList wrapValue(qreal room) const;

    QString k;
    QString v;
};

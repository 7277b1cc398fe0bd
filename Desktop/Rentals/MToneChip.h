#pragma once

#include <QString>
#include <QWidget>

// A small capsule of words in a tone: "ok" green, "warn" amber, "crit" red, any
// other tone the neutral grey. The text is shown as given (the caller translates
// it); the chip keeps its ideal size, never wraps or cuts.
class MToneChip : public QWidget
{
    Q_OBJECT

public:
    MToneChip(const QString &text, const QString &tone, QWidget *parent = nullptr);
    void set(const QString &text, const QString &tone);

    QString text() const { return words; }
    QString tone() const { return look; }
    // The colours drawn now.
    QColor inkColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString words;
    QString look;
};

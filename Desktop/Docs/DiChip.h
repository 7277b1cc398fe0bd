#pragma once

#include <QString>
#include <QWidget>

// A small green chip: the text, shown unchanged (callers translate first), in
// green on a pale green capsule, always at its natural size.
class DiChip : public QWidget
{
    Q_OBJECT

public:
    explicit DiChip(const QString &text, QWidget *parent = nullptr);
    QString text() const { return source; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
};

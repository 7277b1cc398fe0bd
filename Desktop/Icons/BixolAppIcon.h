#pragma once

#include <QWidget>

// the application icon (Logo::drawBixolAppIcon) as a widget: a square of side size, drawn the
// same in both reading directions; no name of its own for accessibility.
class BixolAppIcon : public QWidget
{
    Q_OBJECT

public:
    explicit BixolAppIcon(qreal size, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal side;
};

#pragma once

#include <QWidget>

// Google's G (Logo::drawGoogleG) as a widget: a square of side size, drawn the
// same in both reading directions; no name of its own for accessibility.
class GoogleG : public QWidget
{
    Q_OBJECT

public:
    explicit GoogleG(qreal size, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal side;
};

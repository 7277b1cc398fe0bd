#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
QT_END_NAMESPACE

// The bar across the top of a desk page: its controls in a row 8 apart, 12 in from
// both ends, exactly 40 high, on the bar colour with a hairline along the bottom.
// Pages add a stretch to push the buttons to the trailing end.
class MDeskBar : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskBar(QWidget *parent = nullptr);

    void addWidget(QWidget *control);
    void addStretch();
    QHBoxLayout *row() const { return box; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *box;
};

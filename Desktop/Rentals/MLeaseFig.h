#pragma once

#include "Core/Decimal.h"
#include "Desktop/Style/Color.h"

#include <QString>
#include <QWidget>

// A lease pane's large money figure: the shekel sign and the agorot drawn small
// beside the whole shekels, on one baseline, left to right in every language.
// A reader hears it as one amount, as the program's other amounts are heard
// (money(): its currency, shekels and agorot in one left-to-right text), not as
// the three runs it is drawn in.
class MLeaseFig : public QWidget
{
    Q_OBJECT

public:
    // The runs' nominal sizes (each drawn at size × 0.85), the figure's height.
    struct Sizes
    {
        qreal big = 0;
        qreal small = 0;
        int height = 0;
    };
    MLeaseFig(const Decimal &amount, const Sizes &sizes, qreal weight, const Color &color, QWidget *parent = nullptr);

    // What a reader hears: the amount as one text.
    QString spoken() const { return words; }
    // The runs drawn, in order, with their drawn pixel sizes.
    QList<std::pair<QString, qreal>> pieces() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString words;
    QString whole;
    QString fraction;
    Sizes sizes;
    qreal weight;
    Color ink;
};

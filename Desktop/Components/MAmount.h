#pragma once

#include "Desktop/Style/Color.h"

#include <QString>
#include <QWidget>

// A money figure, shown unchanged: Rubik at size × 0.85 and the given weight, in
// the given colour, digits of equal width, left to right in every language, on
// one line at its full width (never cut; it may overflow a narrow container).
class MAmount : public QWidget
{
    Q_OBJECT

public:
    MAmount(const QString &text, qreal size, qreal weight, const Color &color, QWidget *parent = nullptr);

    QString text() const { return source; }
    void setText(const QString &text);
    qreal textSize() const; // the drawn pixel size

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;

    QString source;
    qreal nominal;
    qreal weight;
    Color ink;
};

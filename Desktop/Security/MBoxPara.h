#pragma once

#include <QString>
#include <QWidget>

class MText;

// A paragraph line of a boxed card: the text as given (12.155, secondary),
// wrapped, 16 at the sides, `top` above and 12 below.
class MBoxPara : public QWidget
{
    Q_OBJECT

public:
    MBoxPara(const QString &text, qreal top, QWidget *parent = nullptr);

    MText *paragraph() const { return para; }

private:
    MText *para;
};

#pragma once

#include "Desktop/Components/TypeScale.h"

#include <QString>
#include <QWidget>

// A note on the warm wash (what a client still owes, a year that is not whole):
// the text as given, wrapped, in the primary colour, padded inside a rounded box.
class MAccountantNote : public QWidget
{
    Q_OBJECT

public:
    MAccountantNote(const QString &text, const Type::Face &face, int padX, int padY, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal corner;
};

/*
 * Puts one text label inside the given padding and fills the rounded box behind it in paintEvent,
 * where the colour is read at paint time, so a repaint is enough to show a changed palette colour.
 */
#include "Desktop/Accountant/MAccountantNote.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

MAccountantNote::MAccountantNote(const QString &text, const Type::Face &face, int padX, int padY, qreal radius, QWidget *parent)
    : QWidget(parent), corner(radius)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(padX, padY, padX, padY);
    box->addWidget(Kit::text(text, face, W::c().ink, {.verbatim = true, .lines = 0}));
}

void MAccountantNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().noteWarn.now());
    p.drawRoundedRect(QRectF(rect()), corner, corner);
}

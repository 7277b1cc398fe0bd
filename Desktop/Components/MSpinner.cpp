/*
 * Drives a repeating 0-to-1 animation whose steps store the current phase and ask for a repaint;
 * painting only reads that phase and the colour. Showing the widget starts the loop and hiding it
 * stops it, so a hidden spinner has no animation running.
 */
#include "Desktop/Components/MSpinner.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
struct SpinnerStyle
{
    int mini = 10;
    int small = 16;
    int regular = 32;
    int turnMs = 1000;
};
const SpinnerStyle SPINNER;
} // namespace

MSpinner::MSpinner(Size size, QWidget *parent)
    : QWidget(parent), kind(size), ink(W::c().sub), spin(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int d = diameter(size);
    setFixedSize(d, d);
    spin->setStartValue(0.0);
    spin->setEndValue(1.0);
    spin->setDuration(SPINNER.turnMs);
    // A loop count of -1 repeats until stop() is called. At 1000 ms a turn, 250 ms into a turn
    // gives a phase of 0.25.
    spin->setLoopCount(-1);
    connect(spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        turn = v.toReal();
        update();
    });
}

int MSpinner::diameter(Size size)
{
    switch (size) {
    case Size::Mini:
        return SPINNER.mini;
    case Size::Small:
        return SPINNER.small;
    case Size::Regular:
        return SPINNER.regular;
    }
    // Reached only by a value outside the enumerators, which gets the small size.
    return SPINNER.small;
}

void MSpinner::setColor(const Color &color)
{
    ink = color;
    update();
}

QSize MSpinner::sizeHint() const
{
    const int d = diameter(kind);
    return QSize(d, d);
}

void MSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::paintSpinner(p, QRectF(rect()), ink, turn);
}

void MSpinner::showEvent(QShowEvent *)
{
    spin->start();
}

void MSpinner::hideEvent(QHideEvent *)
{
    spin->stop();
}

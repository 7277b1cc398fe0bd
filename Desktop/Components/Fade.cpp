/*
 * Eases a number between 0 and 1 with one animation, made at the first timed go(). go() sets out
 * from wherever the value stands, and a new go() or jump() stops a run under way. Each step stores
 * the value, repaints the widget and then calls the step callback. The animations' state changes
 * keep a count shared by all fades, which anyRunning() reads.
 */
#include "Desktop/Components/Fade.h"

#include <QVariantAnimation>
#include <QWidget>

namespace Kit {

namespace {

int runningFades = 0;

} // namespace

Fade::Fade(QWidget *owner) : widget(owner) {}

Fade::~Fade()
{
    // The animation has no parent, so it is deleted here; stopping it takes it out of
    // runningFades.
    if (anim) {
        anim->stop();
        delete anim;
    }
}

void Fade::go(bool on, int ms)
{
    aim = on;
    const qreal to = on ? 1 : 0;
    if (ms <= 0) {
        jump(on);
        return;
    }
    if (!anim) {
        anim = new QVariantAnimation();
        anim->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(anim, &QAbstractAnimation::stateChanged, anim,
                         [](QAbstractAnimation::State now, QAbstractAnimation::State before) {
                             if (now == QAbstractAnimation::Running)
                                 ++runningFades;
                             else if (before == QAbstractAnimation::Running)
                                 --runningFades;
                         });
        QObject::connect(anim, &QVariantAnimation::valueChanged, widget, [this](const QVariant &v) {
            current = v.toReal();
            widget->update();
            if (stepped)
                stepped();
        });
        // The last value arrives while the animation still runs; tell once more
        // when it has ended.
        QObject::connect(anim, &QVariantAnimation::finished, widget, [this] {
            if (stepped)
                stepped();
        });
    }
    anim->stop();
    // qFuzzyCompare does not work against 0, so both sides are raised by 1: 0 and 0 compare as 1
    // and 1.
    if (qFuzzyCompare(current + 1, to + 1)) {
        jump(on);
        return;
    }
    anim->setDuration(ms);
    // A fade turned back at 0.4 runs from 0.4 to 0, without a leap, over the full ms.
    anim->setStartValue(current);
    anim->setEndValue(to);
    anim->start();
}

void Fade::jump(bool on)
{
    aim = on;
    if (anim)
        anim->stop();
    current = on ? 1 : 0;
    widget->update();
    if (stepped)
        stepped();
}

void Fade::onStep(std::function<void()> step)
{
    stepped = std::move(step);
}

bool Fade::running() const
{
    return anim && anim->state() == QAbstractAnimation::Running;
}

bool Fade::anyRunning()
{
    return runningFades > 0;
}

} // namespace Kit

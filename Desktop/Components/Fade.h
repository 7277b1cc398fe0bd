#pragma once

#include <QtGlobal>

#include <functional>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
class QWidget;
QT_END_NAMESPACE

namespace Kit {

// A 0…1 value that eases towards 1 or 0 over a duration and repaints its widget
// on every step; a duration of 0 jumps. Paint reads value().
class Fade
{
public:
    explicit Fade(QWidget *owner);
    ~Fade();
    Fade(const Fade &) = delete;
    Fade &operator=(const Fade &) = delete;

    // Moves towards `on` (1) or not (0) over ms milliseconds, easing out.
    void go(bool on, int ms);
    void jump(bool on);
    qreal value() const { return current; }
    bool target() const { return aim; }
    bool running() const;
    // Called after every step (and after a jump), once the widget was asked to repaint.
    void onStep(std::function<void()> step);
    // Whether any fade of the program is on its way: a picture is taken once none is.
    static bool anyRunning();

private:
    QWidget *widget;
    std::function<void()> stepped;
    QVariantAnimation *anim = nullptr;
    qreal current = 0;
    bool aim = false;
};

} // namespace Kit

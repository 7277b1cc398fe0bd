/*
 * Lays a transparent child over a target view and washes it with colour when the model asks for
 * its key. Three paths lead to check(): the model's signal, the target being shown, and one queued
 * call after construction. A request taken there passes to light(), whose timers and fade drive
 * the strength that paintEvent turns into opacity.
 */
#include "Desktop/Components/MLit.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {

struct LitStyle
{
    int wait = 250;   // ms before the view lights
    int hold = 1300;  // ms it stays lit
    int fadeMs = 1100; // ms of the fade
    qreal alpha = 0.22;
    qreal radius = 16;
};

const LitStyle LIT_STYLE;

} // namespace

MLit::MLit(AppModel &app, QString key, QWidget *target)
    : QWidget(target), app(app), focusKey(std::move(key)), fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("lit:") + focusKey);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    fade->setDuration(LIT_STYLE.fadeMs);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        strength = v.toReal();
        update();
    });
    target->installEventFilter(this);
    setGeometry(target->rect());
    connect(&app, &AppModel::settingFocusChanged, this, &MLit::check);
    // A request made before the view existed waits for it to show.
    QTimer::singleShot(0, this, &MLit::check);
}

bool MLit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            // No layout places the layer, so it copies the target's size by hand and returns above
            // its siblings.
            setGeometry(parentWidget()->rect());
            raise();
        } else if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, &MLit::check);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MLit::check()
{
    // Visibility is tested before the request is taken, because taking it uses it up; a hidden
    // view leaves it for its Show event.
    if (!parentWidget() || !parentWidget()->isVisible())
        return;
    if (app.takeSettingFocus(focusKey))
        light();
}

void MLit::light()
{
    // Both timers have this layer as context, so they die with it. Start to end takes 250 + 1300 +
    // 1100 = 2650 ms.
    QTimer::singleShot(LIT_STYLE.wait, this, [this] {
        // A fade still running would overwrite the full strength set next.
        fade->stop();
        strength = 1;
        raise();
        update();
        QTimer::singleShot(LIT_STYLE.hold, this, [this] { fade->start(); });
    });
}

void MLit::paintEvent(QPaintEvent *)
{
    if (strength <= 0)
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    QColor c = W::c().blue.now();
    // With an opaque blue, half strength gives 1 × 0.5 × 0.22 = 0.11 alpha.
    c.setAlphaF(float(c.alphaF() * strength * LIT_STYLE.alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(Kit::rounded(QRectF(rect()), LIT_STYLE.radius));
}

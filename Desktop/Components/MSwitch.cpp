/*
 * Keeps a flag that changes at once and a fade that follows it; the fade's value places the knob
 * and blends the track. A click takes the same path as a caller's setOn(), so both ease, announce
 * and emit alike.
 */
#include "Desktop/Components/MSwitch.h"

#include "Desktop/Components/Fade.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

namespace {
struct SwitchStyle
{
    int width = 44;
    int height = 24;
    qreal knob = 20;
    qreal inset = 2;
    int easeMs = 150;
    Color off = W::c().switchOff;
    Color on = W::c().check;
    Color knobFill = W::c().white;
    Kit::Shadow knobShadow{W::c().shadowKnob, 1, QPointF(0, 1)};
};
// Built on the first call, so the palette is not read before a switch needs it.
const SwitchStyle &SWITCH()
{
    static const SwitchStyle style;
    return style;
}
} // namespace

MSwitch::MSwitch(bool on, QWidget *parent) : MHandButton(parent), flag(on), fade(new Kit::Fade(this))
{
    setFixedSize(SWITCH().width, SWITCH().height);
    // Sets the starting position without going through setOn(), so construction emits no
    // onChanged.
    fade->jump(on);
    connect(this, &QAbstractButton::clicked, this, [this] { setOn(!flag); });
}

QString MSwitch::spokenName() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    const QString row = parentWidget() ? KitAccess::shownWords(parentWidget()) : QString();
    return row.isEmpty() ? toolTip() : row;
}

MSwitch::~MSwitch()
{
    // The header only forward-declares Fade, so the delete has to stand where the full type is
    // included.
    delete fade;
}

void MSwitch::setOn(bool on)
{
    // An unchanged value ends here, so a slot that sets the same value again cannot start a loop
    // of signals.
    if (on == flag)
        return;
    // Stored before the announcement and the signal, so isOn() and spokenOn() already give the new
    // state to whoever asks in response.
    flag = on;
    fade->go(on, SWITCH().easeMs);
    KitAccess::announceState(this, true);
    Q_EMIT onChanged(on);
}

QSize MSwitch::sizeHint() const
{
    return QSize(SWITCH().width, SWITCH().height);
}

QRectF MSwitch::knobAt(qreal t) const
{
    // Leading when off, trailing when on, in the direction of the language.
    const bool rtl = Kit::rtlLang();
    const qreal s = SWITCH().inset;
    // Left to right, leading is 2 and trailing is 44 - 2 - 20 = 22, so t = 0.5 puts the knob at x
    // = 12; right to left swaps the two ends.
    const qreal leading = rtl ? SWITCH().width - s - SWITCH().knob : s;
    const qreal trailing = rtl ? s : SWITCH().width - s - SWITCH().knob;
    const qreal x = leading + (trailing - leading) * t;
    return QRectF(x, s, SWITCH().knob, SWITCH().knob);
}

QRectF MSwitch::knobRect() const
{
    return knobAt(flag ? 1 : 0);
}

QColor MSwitch::trackColor() const
{
    return flag ? QColor(SWITCH().on) : QColor(SWITCH().off);
}

void MSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const qreal t = fade->value();
    const QColor track = blend(SWITCH().off, SWITCH().on, t);
    p.fillPath(Kit::rounded(QRectF(0, 0, SWITCH().width, SWITCH().height), Kit::CAPSULE), track);
    const QRectF knob = knobAt(t);
    Kit::paintShadow(p, knob, SWITCH().knob / 2, SWITCH().knobShadow);
    p.setPen(Qt::NoPen);
    p.setBrush(SWITCH().knobFill.now());
    p.drawEllipse(knob);
}

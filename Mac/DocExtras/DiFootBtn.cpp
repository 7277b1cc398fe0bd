/*
 * Runs a footer button whose look is derived from four pieces of state: title, kind, busy and
 * disabled. Each setter stores its value and calls refresh, which brings the enabled state,
 * accessible name, spinner and layout into line; paintEvent then reads the same state. spinnerBox
 * is the one source of the spinner's place, used both to position the child widget and to lay the
 * title out beside it.
 */
#include "Mac/DocExtras/DiFootBtn.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MSpinner.h"
#include "Mac/DocExtras/LiftFill.h"
#include "Mac/Palette.h"

#include <QPainter>
#include <QtMath>

namespace {
struct FootStyle
{
    qreal height = 48;
    qreal gap = 8;
    qreal title = 11.9;
    qreal weight = Type::SEMIBOLD;
    qreal pad = 16; // the least room beside the label
    Color red = Color::fixed(0xFFD93025);
    qreal brightenGrey = 0.05;
    qreal brightenColour = 0.03;
    qreal disabledOpacity = 0.45;
};
const FootStyle FOOT;
} // namespace

DiFootBtn::DiFootBtn(const QString &title, Kind kind, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), look(kind), spinner(new MSpinner(MSpinner::Size::Small, this))
{
    setAction(std::move(action));
    spinner->hide();
    // The shadows are an effect on the widget, so they are set up once here, while paintEvent
    // draws the pill itself each time.
    if (look == Kind::grey)
        LiftFill::install(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last because refresh uses the spinner and the size hint built from the title.
    refresh();
}

void DiFootBtn::setTitle(const QString &title)
{
    if (title == source)
        return;
    source = title;
    refresh();
}

void DiFootBtn::setBusy(bool busy)
{
    if (busy == isBusy)
        return;
    isBusy = busy;
    refresh();
}

void DiFootBtn::setDisabled(bool disabled)
{
    if (disabled == isDisabled)
        return;
    isDisabled = disabled;
    refresh();
}

qreal DiFootBtn::opacity() const
{
    return isDisabled ? FOOT.disabledOpacity : 1.0;
}

qreal DiFootBtn::brightening() const
{
    if (!hovered() || isDisabled || isBusy)
        return 0;
    return look == Kind::grey ? FOOT.brightenGrey : FOOT.brightenColour;
}

QColor DiFootBtn::labelColor() const
{
    return look == Kind::grey ? QColor(W::c().ink) : QColor(W::c().white);
}

QColor DiFootBtn::fillColor() const
{
    const QColor base = look == Kind::blue ? QColor(W::c().blue) : look == Kind::red ? QColor(FOOT.red) : QColor(W::c().raised);
    return Kit::brighten(base, brightening());
}

QString DiFootBtn::shownTitle() const
{
    return I18n::t(source);
}

// Busy and disabled are stored apart and combined here, so ending busy on a button that is also
// disabled leaves it blocked. The spinner is placed again each time because a new title changes
// the width of the centred row even when the button keeps its size.
void DiFootBtn::refresh()
{
    setEnabled(!(isBusy || isDisabled));
    setAccessibleName(shownTitle());
    spinner->setColor(Color(labelColor()));
    spinner->setVisible(isBusy);
    spinner->setGeometry(spinnerBox().toAlignedRect());
    updateGeometry();
    update();
}

void DiFootBtn::hoverUpdated(bool)
{
    update();
}

QSize DiFootBtn::sizeHint() const
{
    qreal w = Kit::textWidth(shownTitle(), Kit::font(FOOT.title, FOOT.weight)) + 2 * FOOT.pad;
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Small) + FOOT.gap;
    return QSize(qCeil(w), qRound(FOOT.height));
}

QSize DiFootBtn::minimumSizeHint() const
{
    // Leaves out the title on purpose: a layout may squeeze the button down to its two margins, 32
    // in all, and paintEvent elides the text to fit.
    return QSize(qRound(2 * FOOT.pad), qRound(FOOT.height));
}

QRectF DiFootBtn::spinnerBox() const
{
    const QFont f = Kit::font(FOOT.title, FOOT.weight);
    const qreal d = MSpinner::diameter(MSpinner::Size::Small);
    // The title counts for no more than the room left for it, so the spinner never starts inside
    // the margin. With a width of 200 and a spinner of 16, that room is 144: a title of 100 gives
    // a row of 124 starting at 38, one of 180 gives 168 starting at 16.
    const qreal row = d + FOOT.gap + qMin(Kit::textWidth(shownTitle(), f), width() - 2 * FOOT.pad - d - FOOT.gap);
    const QRectF logical((width() - row) / 2, (height() - d) / 2, d, d);
    return Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft);
}

void DiFootBtn::resizeEvent(QResizeEvent *event)
{
    MHandButton::resizeEvent(event);
    spinner->setGeometry(spinnerBox().toAlignedRect());
}

void DiFootBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(opacity());
    const QRectF box(rect());
    if (look == Kind::grey)
        LiftFill::paint(p, box, brightening());
    else
        p.fillPath(Kit::rounded(box, Kit::CAPSULE), fillColor());
    const QFont f = Kit::font(FOOT.title, FOOT.weight);
    QRectF text = box.adjusted(FOOT.pad, 0, -FOOT.pad, 0);
    if (isBusy) {
        const QRectF spin = spinnerBox();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The title takes what lies between the spinner's gap and the far margin. With a width of
        // 200 and the spinner from 38 to 54, it runs from 62 to 184.
        text = rtl ? QRectF(FOOT.pad, 0, spin.left() - FOOT.gap - FOOT.pad, height())
                   : QRectF(spin.right() + FOOT.gap, 0, width() - FOOT.pad - spin.right() - FOOT.gap, height());
        // Needs no brightening, which is 0 while busy.
        p.setPen(labelColor());
        p.setFont(f);
        p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                   Kit::elide(shownTitle(), f, text.width() + 0.5));
        return;
    }
    p.setPen(Kit::brighten(labelColor(), brightening()));
    p.setFont(f);
    // The extra half pixel keeps a title that just fits from being elided over a rounding
    // difference.
    p.drawText(text, Qt::AlignCenter, Kit::elide(shownTitle(), f, text.width() + 0.5));
}

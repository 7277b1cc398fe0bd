/*
 * Runs a compact button that keeps room for its whole label. The setters store state and call
 * refresh, which updates the enabled state, accessible name, spinner and layout before asking for
 * a repaint. sizeHint, spinnerBox and paintEvent each measure the translated title with the same
 * font and gap, and must keep doing so, or the spinner and the text would drift apart.
 */
#include "Mac/DocExtras/LiftBtn.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MSpinner.h"
#include "Mac/DocExtras/LiftFill.h"
#include "Mac/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
struct LiftBtnStyle
{
    qreal gap = 6;
    qreal pad = 16, height = 36, title = 11.9;
    qreal smallPad = 13, smallHeight = 30, smallTitle = 11.05;
    qreal weight = Type::SEMIBOLD;
    qreal brighten = 0.05;
    qreal disabledOpacity = 0.45;
};
const LiftBtnStyle LIFTBTN;
} // namespace

LiftBtn::LiftBtn(const QString &title, bool small, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), isSmall(small), spinner(new MSpinner(MSpinner::Size::Small, this))
{
    setAction(std::move(action));
    // Set once, as the label has the same ink colour in each state.
    spinner->setColor(W::c().ink);
    spinner->hide();
    LiftFill::install(this);
    // Maximum forbids growing past the hint, and minimumSizeHint returns that same hint, so a
    // layout keeps the button at exactly this width.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    refresh();
}

void LiftBtn::setTitle(const QString &title)
{
    if (title == source)
        return;
    source = title;
    refresh();
}

void LiftBtn::setBusy(bool busy)
{
    if (busy == isBusy)
        return;
    isBusy = busy;
    refresh();
}

void LiftBtn::setDisabled(bool disabled)
{
    if (disabled == isDisabled)
        return;
    isDisabled = disabled;
    refresh();
}

void LiftBtn::setMinWidth(std::optional<qreal> width)
{
    // An empty value removes the minimum, and the button falls back to the width of its label.
    least = width;
    refresh();
}

qreal LiftBtn::opacity() const
{
    return isDisabled ? LIFTBTN.disabledOpacity : 1.0;
}

qreal LiftBtn::brightening() const
{
    return hovered() && !isDisabled ? LIFTBTN.brighten : 0.0;
}

QString LiftBtn::shownTitle() const
{
    return I18n::t(source);
}

void LiftBtn::refresh()
{
    setEnabled(!(isBusy || isDisabled));
    setAccessibleName(shownTitle());
    spinner->setVisible(isBusy);
    spinner->setGeometry(spinnerBox().toAlignedRect());
    updateGeometry();
    update();
}

QSize LiftBtn::sizeHint() const
{
    const qreal pad = isSmall ? LIFTBTN.smallPad : LIFTBTN.pad;
    qreal w = Kit::textWidth(shownTitle(), Kit::font(isSmall ? LIFTBTN.smallTitle : LIFTBTN.title, LIFTBTN.weight));
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Small) + LIFTBTN.gap;
    w += 2 * pad;
    // The minimum applies to the finished width, padding included. A small button with a title of
    // 60 needs 86 and is widened to 120 by a minimum of 120; busy with a spinner of 16 it needs
    // 108, so it stays at 120 and does not jump.
    if (least)
        w = qMax(w, *least);
    return QSize(qCeil(w), qRound(isSmall ? LIFTBTN.smallHeight : LIFTBTN.height));
}

QSize LiftBtn::minimumSizeHint() const
{
    return sizeHint();
}

QRectF LiftBtn::spinnerBox() const
{
    // The spinner and the title form one row centred in the button.
    const QFont f = Kit::font(isSmall ? LIFTBTN.smallTitle : LIFTBTN.title, LIFTBTN.weight);
    const qreal d = MSpinner::diameter(MSpinner::Size::Small);
    const qreal row = d + LIFTBTN.gap + Kit::textWidth(shownTitle(), f);
    const qreal x = (width() - row) / 2;
    const QRectF logical(x, (height() - d) / 2, d, d);
    // The place is worked out for left-to-right and flipped across the width for right-to-left.
    return Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft);
}

void LiftBtn::resizeEvent(QResizeEvent *event)
{
    MHandButton::resizeEvent(event);
    spinner->setGeometry(spinnerBox().toAlignedRect());
}

void LiftBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(opacity());
    LiftFill::paint(p, QRectF(rect()), brightening());
    const QFont f = Kit::font(isSmall ? LIFTBTN.smallTitle : LIFTBTN.title, LIFTBTN.weight);
    QRectF text(rect());
    if (isBusy) {
        const QRectF spin = spinnerBox();
        const qreal tw = Kit::textWidth(shownTitle(), f);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The box is exactly as wide as the title, so centring within it keeps the text one gap
        // from the spinner. With a width of 120, a title of 60 and a spinner of 16, the spinner
        // starts at 19 and the text at 41.
        text = QRectF(rtl ? spin.left() - LIFTBTN.gap - tw : spin.right() + LIFTBTN.gap, 0, tw, height());
    }
    p.setPen(Kit::brighten(W::c().ink, brightening()));
    p.setFont(f);
    p.drawText(text, Qt::AlignCenter, Kit::elide(shownTitle(), f, text.width() + 0.5));
}

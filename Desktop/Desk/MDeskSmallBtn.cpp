/*
 * Draws a small button whose leading place holds an icon or, while busy, a spinner, followed by
 * the title. isBusy decides what stands in that place, and sizeHint, leadRect and paintEvent all
 * read it, so the three have to agree on pads and gaps. The spinner is a child widget that is
 * moved to leadRect on each resize and each change of busy; the rest is painted here.
 */
#include "Desktop/Desk/MDeskSmallBtn.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QtMath>

namespace {
struct SmallBtnStyle
{
    int height = 24;
    qreal pad = 9;
    qreal gap = 5;
    qreal icon = 12;
    qreal radius = 6;
    qreal textSize = Type::deskControl.px;
    qreal blueWeight = 600, greyWeight = 500;
};
const SmallBtnStyle SMALLBTN;
} // namespace

MDeskSmallBtn::MDeskSmallBtn(const QString &title, std::optional<IconDef> icon, bool blue, bool busy,
                             std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), source(title), glyph(std::move(icon)), isBlue(blue), run(std::move(action)),
      spin(new MSpinner(MSpinner::Size::Mini, this))
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Kit::speak(this, title);
    spin->hide();
    // The callback may be empty, and the busy flag is tested as well as the disabled state.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!isBusy && run)
            run();
    });
    setBusy(busy);
}

void MDeskSmallBtn::setTitle(const QString &title)
{
    source = title;
    Kit::speak(this, title);
    updateGeometry();
    update();
}

void MDeskSmallBtn::setBusy(bool busy)
{
    // Set first: leadRect, used below for the spinner, picks the spinner's diameter or the icon's
    // size by this flag.
    isBusy = busy;
    setEnabled(!busy);
    spin->setColor(isBlue ? W::c().white : W::c().sub);
    spin->setVisible(busy);
    spin->setGeometry(leadRect().toAlignedRect());
    updateGeometry();
    update();
}

qreal MDeskSmallBtn::titleWeight() const
{
    return isBlue ? SMALLBTN.blueWeight : SMALLBTN.greyWeight;
}

QColor MDeskSmallBtn::inkColor() const
{
    return isBlue ? W::c().white.now() : W::c().ink.now();
}

QColor MDeskSmallBtn::fillColor() const
{
    return isBlue ? W::c().deskBlue : W::c().deskFill;
}

// With an icon and a title 40 wide: 18 for the pads + 12 + 5 + 40 = 75. Without a title the gap
// goes too, leaving 30. The sum is rounded up so that a fraction of a pixel does not shorten the
// title.
QSize MDeskSmallBtn::sizeHint() const
{
    qreal w = 2 * SMALLBTN.pad;
    const bool lead = isBusy || glyph;
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Mini);
    else if (glyph)
        w += SMALLBTN.icon;
    const QString title = I18n::t(source);
    if (!source.isEmpty()) {
        if (lead)
            w += SMALLBTN.gap;
        w += Kit::textWidth(title, Kit::font(SMALLBTN.textSize, titleWeight()));
    }
    return QSize(qCeil(w), SMALLBTN.height);
}

QSize MDeskSmallBtn::minimumSizeHint() const
{
    return sizeHint();
}

int MDeskSmallBtn::busyGrowth()
{
    // For a button with a title and no icon, whose spinner brings its own gap. Where there is an
    // icon, the spinner replaces it and the growth is smaller.
    return qCeil(MSpinner::diameter(MSpinner::Size::Mini) + SMALLBTN.gap);
}

QRectF MDeskSmallBtn::leadRect() const
{
    const qreal d = isBusy ? MSpinner::diameter(MSpinner::Size::Mini) : SMALLBTN.icon;
    // Worked out as if reading left to right, then mirrored for a right-to-left layout.
    const QRectF logical(SMALLBTN.pad, (height() - d) / 2, d, d);
    return Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft);
}

void MDeskSmallBtn::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    spin->setGeometry(leadRect().toAlignedRect());
}

void MDeskSmallBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The enabled state is not read while painting, so a busy button keeps its colours.
    p.fillPath(Kit::rounded(QRectF(rect()), SMALLBTN.radius), fillColor());
    qreal x = SMALLBTN.pad;
    if (isBusy) {
        x += MSpinner::diameter(MSpinner::Size::Mini) + SMALLBTN.gap;
    } else if (glyph) {
        Kit::paintIcon(p, *glyph, leadRect(), isBlue ? W::c().white.now() : W::c().sub.now(), false);
        x += SMALLBTN.icon + SMALLBTN.gap;
    }
    if (source.isEmpty())
        return;
    const QFont f = Kit::font(SMALLBTN.textSize, titleWeight());
    // Squeezed to 60 with an icon, x is 9 + 12 + 5 = 26 and the title gets 60 - 26 - 9 = 25. Below
    // 35 the room turns negative, hence the clamps to 0.
    const qreal room = width() - x - SMALLBTN.pad;
    p.setFont(f);
    p.setPen(inkColor());
    const QRectF box = Kit::mirrored(QRectF(x, 0, qMax<qreal>(0, room), height()), width(), rtl);
    p.drawText(box, Qt::AlignCenter, Kit::elide(I18n::t(source), f, qMax<qreal>(0, room)));
}

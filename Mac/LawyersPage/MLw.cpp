/*
 * Draws the small parts the lawyers' screens share: chips, tracks, play buttons, figure tiles and
 * list rows. Chips and play buttons are painted by free functions that take a painter and a box,
 * and the widgets call the same functions, so both ways of drawing give the same picture. Sizes
 * come from one shared style. Colours are resolved with now() while painting, so a repaint uses
 * the value of that moment.
 */
#include "Mac/LawyersPage/MLw.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/KitIcon.h"
#include "Mac/Components/MAmount.h"
#include "Mac/Components/MHandButton.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct LwStyle
{
    Type::Face chip{10.54, Type::SEMIBOLD};
    int chipPadX = 9;
    int chipPadY = 3;
    int trackHeight = 6;
    int rowGap = 12;
    int rowSide = 18;
    int rowMinHeight = 56;
    Type::Face rowTitle = Type::control;
    Type::Face rowSub{10.54, Type::REGULAR};
    Type::Face rowTag{9.775, Type::SEMIBOLD};
    qreal rowAmount = 14.9;
    int delSize = 26;
    qreal delIcon = 12;
    int play = 32;
    qreal playIcon = 12;
    Type::Face figTitle = Type::footnote;
    qreal figAmount = 22;
    Type::Face figNote = Type::footnote;
    int figPadX = 16;
    int figPadY = 12;
    qreal figRadius = 12;
};

const LwStyle &lwStyle()
{
    static const LwStyle s;
    return s;
}

// A filled rounded box holding one widget.
class Tile : public QWidget
{
public:
    Tile(const Color &fill, qreal radius) : fill(fill), radius(radius) {}

protected:
    // Paints only the background; the child widget in the tile's layout draws itself on top. A
    // capsule radius gives the row's tag, a fixed one the figure tile.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), radius), fill.now());
    }

private:
    Color fill;
    qreal radius;
};

class DeleteButton : public MHandButton
{
public:
    DeleteButton()
    {
        setFixedSize(lwStyle().delSize, lwStyle().delSize);
        setToolTip(I18n::t(QStringLiteral("מחיקה")));
        setAccessibleName(I18n::t(QStringLiteral("מחיקה")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().soft.now());
        p.drawEllipse(QRectF(rect()));
        const qreal s = lwStyle().delIcon;
        // Centres the icon square in the circle: with a side of 26 and an icon of 12 it runs from
        // 7 to 19 both ways.
        const QRectF box(QRectF(rect()).center() - QPointF(s / 2, s / 2), QSizeF(s, s));
        Kit::paintIcon(p, Icons::Close(), box, W::c().danger.now(), false);
    }
};

} // namespace

// Has no default branch, so a compiler can warn when a new tone isn't handled. The plain tone
// leaves the switch and takes the last return. lwToneInk gives the matching text colour, so a new
// tone needs a case in both. The result refers into the palette and is not a copy.
const Color &lwToneFill(MLwTone tone)
{
    const LawyersColors &c = W::lw();
    switch (tone) {
    case MLwTone::ok: return c.okBg;
    case MLwTone::warn: return c.warnBg;
    case MLwTone::late: return c.lateBg;
    case MLwTone::pass: return c.LW_PASS_BG;
    case MLwTone::trust: return c.LW_TRUST_BG;
    case MLwTone::plain: break;
    }
    return c.plainBg;
}

const Color &lwToneInk(MLwTone tone)
{
    const LawyersColors &c = W::lw();
    switch (tone) {
    case MLwTone::ok: return c.okInk;
    case MLwTone::warn: return c.warnInk;
    case MLwTone::late: return c.lateInk;
    case MLwTone::pass: return c.LW_PASS_INK;
    case MLwTone::trust: return c.LW_TRUST_INK;
    case MLwTone::plain: break;
    }
    return c.plainInk;
}

MLwChip::MLwChip(QString text, MLwTone tone, QWidget *parent) : QWidget(parent), label(std::move(text)), look(tone)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reads label, not text, because text has already been moved from.
    setAccessibleName(label);
}

QSize MLwChip::sizeHint() const
{
    return mlwChipSize(label);
}

// Rounds the text's width and height up before adding the padding, so a fraction of a pixel can't
// cut off the last letter. Text 40.2 wide and 13.1 high gives 41 + 18 = 59 by 14 + 6 = 20.
QSize mlwChipSize(const QString &text)
{
    const LwStyle &st = lwStyle();
    const QFont f = Kit::font(st.chip);
    const QFontMetricsF fm(f);
    return QSize(int(std::ceil(Kit::textWidth(text, f))) + 2 * st.chipPadX,
                 int(std::ceil(fm.height())) + 2 * st.chipPadY);
}

// Leaves its font and pen set on the painter, so a caller that goes on drawing has to set its own.
// The box should be at least mlwChipSize for the text to fit between the paddings.
void mlwPaintChip(QPainter &p, const QRectF &box, const QString &text, MLwTone tone)
{
    const LwStyle &st = lwStyle();
    p.fillPath(Kit::rounded(box, Kit::CAPSULE), lwToneFill(tone).now());
    p.setFont(Kit::font(st.chip));
    p.setPen(lwToneInk(tone).now());
    Kit::drawLine(p, box.adjusted(st.chipPadX, 0, -st.chipPadX, 0), Qt::AlignCenter, text);
}

void MLwChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    mlwPaintChip(p, QRectF(rect()), label, look);
}

MLwTrack::MLwTrack(double pct, bool warn, QWidget *parent) : QWidget(parent), fraction(pct), warning(warn)
{
    setFixedHeight(lwStyle().trackHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The fraction runs from 0 to 1, not to 100, and is clamped: 1.3 fills the track and a negative
// value gives no width. At 0.25 a track 200 wide gets 50, lying at 0 to 50, or at 150 to 200 in a
// right-to-left language.
QRectF MLwTrack::fillRect() const
{
    const qreal w = width() * std::clamp(fraction, 0.0, 1.0);
    const QRectF lead(0, 0, w, height());
    return Kit::mirrored(lead, width(), Kit::rtlLang());
}

void MLwTrack::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), W::c().soft.now());
    const QRectF fill = fillRect();
    if (fill.width() > 0)
        p.fillPath(Kit::rounded(fill, Kit::CAPSULE), (warning ? W::lw().LW_WARN : W::lw().LW_TRACK).now());
}

// Lays out one row: the texts take all spare width, then come the figures, the trailing widget and
// the delete button, each only if the spec has it. A tag also turns the title from ink to muted.
// Title, sub and note are shown as given, so the caller translates them.
QWidget *mlwRow(const MLwRowSpec &spec)
{
    const LwStyle &st = lwStyle();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("lwRow"));
    row->setMinimumHeight(st.rowMinHeight);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(st.rowSide, 0, st.rowSide, 0);
    line->setSpacing(st.rowGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setAlignment(Qt::AlignVCenter);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    MText *title = Kit::text(spec.title, st.rowTitle, spec.tag ? W::c().muted : W::c().ink,
                             {.verbatim = true, .lines = 0});
    title->setObjectName(QStringLiteral("lwRowTitle"));
    titleLine->addWidget(title, 1);
    if (spec.tag) {
        auto *tag = new Tile(W::c().soft, Kit::CAPSULE);
        auto *tagBox = new QHBoxLayout(tag);
        tagBox->setContentsMargins(7, 1, 7, 1);
        tagBox->addWidget(Kit::text(*spec.tag, st.rowTag, W::c().muted));
        titleLine->addWidget(tag, 0, Qt::AlignVCenter);
    }
    texts->addLayout(titleLine);
    if (!spec.sub.isEmpty())
        texts->addWidget(Kit::text(spec.sub, st.rowSub, W::c().muted, {.verbatim = true}));
    line->addLayout(texts, 1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(3);
    figures->setAlignment(Qt::AlignVCenter);
    if (spec.amount)
        figures->addWidget(new MAmount(*spec.amount, st.rowAmount, Type::SEMIBOLD, spec.amountColor), 0, Qt::AlignTrailing);
    if (spec.chip)
        figures->addWidget(new MLwChip(spec.chip->text, spec.chip->tone), 0, Qt::AlignTrailing);
    if (spec.note)
        figures->addWidget(Kit::text(*spec.note, st.rowSub, W::c().muted, {.verbatim = true}), 0, Qt::AlignTrailing);
    if (spec.amount || spec.chip || spec.note)
        line->addLayout(figures);
    // The row's layout takes this widget over as a child, so one spec with a trailing widget can
    // serve only one row.
    if (spec.trailing)
        line->addWidget(spec.trailing);
    if (spec.onDelete) {
        auto *del = new DeleteButton;
        del->setObjectName(QStringLiteral("lwDelete"));
        del->setAction(spec.onDelete);
        line->addWidget(del);
    }
    return row;
}

MLwPlay::MLwPlay(bool on, std::function<void()> onClick, QWidget *parent) : MHandButton(parent), running(on)
{
    setFixedSize(lwStyle().play, lwStyle().play);
    setAction(std::move(onClick));
    // Names what a click will do, not the present state: a running clock is announced as stopping
    // it.
    setAccessibleName(I18n::t(on ? QStringLiteral("עצירת השעון") : QStringLiteral("הפעלת השעון")));
    setToolTip(accessibleName());
}

QSize MLwPlay::sizeHint() const
{
    return QSize(lwStyle().play, lwStyle().play);
}

void MLwPlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    mlwPaintPlay(p, QRectF(rect()), running);
}

// Gives code outside this file the button's side, since the style is private here.
int mlwPlaySize()
{
    return lwStyle().play;
}

void mlwPaintPlay(QPainter &p, const QRectF &box, bool running)
{
    const LwStyle &st = lwStyle();
    p.setPen(Qt::NoPen);
    p.setBrush((running ? W::c().danger : W::lw().LW_GREEN).now());
    p.drawEllipse(box);
    p.setBrush(W::c().white.now());
    const QPointF c = box.center();
    const qreal s = st.playIcon;
    if (running) {
        // With an icon size of 12 the stop square starts 4.8 before the centre and is 9.6 wide, so
        // it stays centred.
        p.drawRoundedRect(QRectF(c - QPointF(s / 2.5, s / 2.5), QSizeF(s / 1.25, s / 1.25)), 2, 2);
        return;
    }
    // A play mark points right in every language, as media controls do.
    const QPointF pts[3] = {c + QPointF(-s / 2.6, -s / 2), c + QPointF(-s / 2.6, s / 2), c + QPointF(s / 1.8, 0)};
    // At size 12 the triangle reaches 4.6 to the left and 6.7 to the right of the centre. The
    // shift makes up for its heavier left side.
    p.drawPolygon(pts, 3);
}

// Title and note are shown as given, so callers pass translated text. The expanding width lets
// several tiles in one line share it.
QWidget *mlwFig(const QString &title, const QString &amount, const Color &amountColor,
                const std::optional<QString> &note)
{
    const LwStyle &st = lwStyle();
    auto *tile = new Tile(W::c().card, st.figRadius);
    tile->setObjectName(QStringLiteral("lwFig"));
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(tile);
    col->setContentsMargins(st.figPadX, st.figPadY, st.figPadX, st.figPadY);
    col->setSpacing(2);
    col->addWidget(Kit::text(title, st.figTitle, W::c().muted, {.verbatim = true}));
    col->addWidget(new MAmount(amount, st.figAmount, Type::SEMIBOLD, amountColor), 0, Qt::AlignLeading);
    if (note)
        col->addWidget(Kit::text(*note, st.figNote, W::c().muted, {.verbatim = true}));
    return tile;
}

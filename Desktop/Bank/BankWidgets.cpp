/*
 * Builds and paints small widgets for the bank and report screens, and hands clicks and edits to
 * callbacks given by the caller. Sizes, faces and colours come mainly from two shared style
 * objects, which both the measuring code and the painting code read, so a change there moves the
 * two together. The option row, the segments and the search hint keep their source text and
 * translate it when they measure or paint. A segmented choice does not move its own selection: a
 * click only reports the value, and showing another choice takes a new widget.
 */
#include "Desktop/Bank/BankWidgets.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/Text.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Bank/BankDialog.h"
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MMark.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Desktop/Components/MGreyButton.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMargins>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One table of measures for the widgets above the search field, in logical pixels. Colours are
// held as Color and turned into a concrete one with now() inside a paint, so a repaint picks up
// the current appearance; storing the result of now() here would freeze it. The QMargins values
// run left, top, right, bottom.
struct BankWidgetsStyle
{
    qreal tile = 34;
    qreal tileRadius = 10;
    qreal icon = 18;
    qreal gap = 12;
    qreal padV = 10;
    qreal padH = 4;
    qreal radius = 10;
    qreal lineGap = 1;
    Type::Face title = Type::callout.at(Type::MEDIUM);
    Type::Face sub = Type::fine;
    Type::Face seg = Type::small.at(Type::REGULAR);
    qreal segPad = 8;
    qreal segRadius = 7;
    qreal segTrack = 3;
    qreal segTrackRadius = 9;
    int segShadow = 2; // under the track, the room of its lift's shadow
    Color segOn = W::c().check;
    Type::Face heading = Type::callout;
    Type::Face body = Type::callout;
    Type::Face button = Type::small;
    Color importFill = W::c().cashImportFill;
    Color markTile = W::c().tintGreyWash;
    Color check = W::c().ok;
    Color boxFill = W::c().tableBg;
    QMargins emptyPad{24, 22, 24, 28}; // around the empty page's heading and boxes
    int emptyHeadBelow = 18;
    int emptyBoxesGap = 16;            // between the two boxes
    int boxPad = 16;                   // inside the box that invites the import
    int boxGap = 14;                   // between its head, its line and its button
    int boxHeadGap = 12;               // between the bank's tile and the titles
    int markPad = 8;                   // around the bank's mark in its tile
    QMargins getsPad{16, 12, 16, 12};  // inside the box of what one gets
    int getsLines = 8;
    int tickGap = 6;                   // between a line's tick and its words
    int boxMaxWidth = 540; // the empty screen's boxes, at their widest
    int tileSide = 40;     // a box's icon tile, a square
    int optWidth = 300;    // an option row before its column gives it its width
    int optLeast = 120;    // and at its narrowest
    int searchWidth = 240; // the report's search field before its row gives it its width
    qreal boxMark = 24; // the bank's mark on the box's tile
    qreal boxRadius = 12; // the empty screen's boxes
};

// The object is built on the first call, so the W::c() and Type values in its initialisers are
// read then and not during static initialisation. It is const and shared by all callers.
const BankWidgetsStyle &widgetsStyle()
{
    static const BankWidgetsStyle s;
    return s;
}

// A segment of BankSeg.
class BankSegButton : public QAbstractButton
{
public:
    // The parameter hides the member of the same name and has been moved from by the time the body
    // runs, so the body must read this->label. The chosen state lives in the member on, set once
    // here, and not in Qt's checked state.
    BankSegButton(QString label, bool on) : label(std::move(label)), on(on)
    {
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        PointingHand::apply(this);
        Kit::speak(this, this->label);
        setCheckable(false);
    }
    // Measures in weight 600 even for a segment that is painted in 400, so the chosen and the
    // other segments ask for the width their label would need when chosen. A label 41.6 wide gives
    // 41.6 + 8 * 2 = 57.6, cut to 57; the side padding absorbs the lost fraction.
    QSize sizeHint() const override
    {
        const BankWidgetsStyle &st = widgetsStyle();
        const QFont f = Kit::font(st.seg.px, 600);
        const QFontMetricsF fm(f);
        return QSize(int(fm.horizontalAdvance(I18n::t(label)) + st.segPad * 2),
                     int(fm.height() + st.segPad * 2));
    }
    bool isOn() const { return on; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const BankWidgetsStyle &st = widgetsStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (on)
            p.fillPath(Kit::rounded(QRectF(rect()), st.segRadius), st.segOn.now());
        p.setFont(Kit::font(st.seg.px, on ? 600 : 400));
        p.setPen(on ? W::c().white.now() : W::c().sub.now());
        p.drawText(rect(), Qt::AlignCenter, I18n::t(label));
    }

private:
    QString label;
    bool on;
};

} // namespace

// The option is moved into o before the body runs, so everything below reads o and not the
// parameter.
BankOptRow::BankOptRow(BankOpt opt, QWidget *parent) : QAbstractButton(parent), o(std::move(opt))
{
    // Without a focus policy, a click on the row leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setEnabled(o.enabled);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PointingHand::apply(this, o.enabled);
    Kit::speak(this, o.title);
    // The action may be unset, and calling an empty std::function throws, so it is tested first.
    // The captured this is also the connection's context object, which ends the connection when
    // the row is destroyed.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (o.enabled && o.action)
            o.action();
    });
}

QSize BankOptRow::sizeHint() const
{
    return QSize(widgetsStyle().optWidth, heightForWidth(widgetsStyle().optWidth));
}

// Lets a layout squeeze the row to 120 wide without changing its height. With a chevron, 120 - 84
// = 36 then remain for the text, which is elided to fit.
QSize BankOptRow::minimumSizeHint() const
{
    return QSize(widgetsStyle().optLeast, heightForWidth(widgetsStyle().optWidth));
}

// The width is ignored because both texts stay on one line and are elided instead of wrapped. The
// taller of the text block and the 34 tile decides: a title alone, 19.2 high, gives 34 + 20 = 54,
// while with a sub-line of 14.5 the text is 19.2 + 1 + 14.5 = 34.7 and the row 54.7, rounded up to
// 55 so that no fraction is clipped.
int BankOptRow::heightForWidth(int) const
{
    const BankWidgetsStyle &st = widgetsStyle();
    const QFontMetricsF title(Kit::font(st.title));
    qreal text = title.height();
    if (!isBlank(o.sub))
        text += st.lineGap + QFontMetricsF(Kit::font(st.sub)).height();
    return int(std::ceil(std::max(text, st.tile) + st.padV * 2));
}

// Records the pointer whether or not the option is enabled; paintEvent does the test that keeps
// the tint off a disabled row. So hovered() alone does not mean that the tint shows.
void BankOptRow::enterEvent(QEnterEvent *event)
{
    hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BankOptRow::leaveEvent(QEvent *event)
{
    hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Places everything as for a left-to-right row and passes each rectangle through Kit::mirrored
// with the row's width, so one set of sums serves both directions. The tile comes first, then the
// chevron, which shortens the room left for the text.
void BankOptRow::paintEvent(QPaintEvent *)
{
    const BankWidgetsStyle &st = widgetsStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = Kit::rtlLang();
    if (hover && o.enabled)
        p.fillPath(Kit::rounded(QRectF(rect()), st.radius), W::c().hover.now());
    const qreal w = width();
    const QRectF tile = Kit::mirrored(QRectF(st.padH, (height() - st.tile) / 2, st.tile, st.tile), w, rtl);
    cashLiftPaint(p, tile, st.tileRadius);
    // Centres the icon in its tile: (34 - 18) / 2 = 8 on each side.
    const qreal io = (st.tile - st.icon) / 2;
    Icon{o.icon, st.icon, W::c().sub.now()}.paint(p, tile.topLeft() + QPointF(io, io));

    // The text runs from x to end. In a row 300 wide, x is 4 + 34 + 12 = 50 and end is 296,
    // leaving 246; a chevron takes 18 and a gap of 12 more, leaving 216.
    const qreal x = st.padH + st.tile + st.gap;
    qreal end = w - st.padH;
    if (o.chevron) {
        end -= st.icon;
        const QRectF chev = Kit::mirrored(QRectF(end, (height() - st.icon) / 2, st.icon, st.icon), w, rtl);
        Icon{Icons::ChevronForward(), st.icon, W::c().muted.now()}.paint(p, chev.topLeft());
        end -= st.gap;
    }
    const QFont tf = Kit::font(st.title);
    const QFont sf = Kit::font(st.sub);
    const bool two = !isBlank(o.sub);
    const qreal th = QFontMetricsF(tf).height();
    // Here sh counts the gap above the sub-line as well as its height, so th + sh is the whole
    // block that the next line centres. With a title of 20 and a sub-line of 15, a row of 56
    // starts its text at (56 - 20 - 16) / 2 = 10.
    const qreal sh = two ? QFontMetricsF(sf).height() + st.lineGap : 0;
    qreal y = (height() - th - sh) / 2;
    const Qt::Alignment a = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.setFont(tf);
    p.setPen(W::c().ink.now());
    // In a row narrower than the tile, chevron and paddings, end falls before x; the clamp keeps
    // the width from going negative.
    const QRectF tr = Kit::mirrored(QRectF(x, y, std::max<qreal>(0, end - x), th), w, rtl);
    p.drawText(tr, a, Kit::elide(I18n::t(o.title), tf, tr.width()));
    if (two) {
        y += th + st.lineGap;
        p.setFont(sf);
        p.setPen(W::c().muted.now());
        const QRectF sr = Kit::mirrored(QRectF(x, y, std::max<qreal>(0, end - x), sh), w, rtl);
        p.drawText(sr, a, Kit::elide(rpRtl(I18n::t(o.sub)), sf, sr.width()));
    }
}

// Creates one button per option and marks the one whose value equals selected. If no value
// matches, no segment is marked. Neither chosen nor the buttons change after this, so the owner
// reacts to pick by building a new BankSeg.
BankSeg::BankSeg(QList<std::pair<QString, QString>> opts, QString selected, std::function<void(const QString &)> pick,
                 QWidget *parent)
    : QWidget(parent), options(std::move(opts)), chosen(std::move(selected))
{
    const BankWidgetsStyle &st = widgetsStyle();
    auto *row = new QHBoxLayout(this);
    const int m = int(st.segTrack);
    // The bottom margin is 3 + 2 = 5 against 3 elsewhere: paintEvent ends the track 2 short of the
    // widget's bottom for the shadow, and the extra margin keeps the segments evenly inset within
    // that track.
    row->setContentsMargins(m, m, m, m + st.segShadow);
    row->setSpacing(0);
    // as_const keeps the loop from detaching the list, which could copy it.
    for (const auto &[value, label] : std::as_const(options)) {
        auto *b = new BankSegButton(label, value == chosen);
        // The object name is the key that segment() searches by, so giving these buttons other
        // names would break that lookup.
        b->setObjectName(value);
        row->addWidget(b);
        buttons.append(b);
        // A copy: a structured binding cannot be captured by every compiler here.
        connect(b, &QAbstractButton::clicked, this, [pick, key = value] {
            if (pick)
                pick(key);
        });
    }
}

// Compares values and not labels; if two options share a value, the first one is returned.
QAbstractButton *BankSeg::segment(const QString &value) const
{
    for (QAbstractButton *b : buttons) {
        if (b->objectName() == value)
            return b;
    }
    return nullptr;
}

QSize BankSeg::sizeHint() const
{
    return QWidget::sizeHint();
}

void BankSeg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    cashLiftPaint(p, QRectF(rect()).adjusted(0, 0, 0, -widgetsStyle().segShadow), widgetsStyle().segTrackRadius);
}

// Lays a heading and two boxes side by side inside a scroll area, so that a short window scrolls
// instead of squeezing them. When not editable, no button is made, onBackup is dropped and
// importBtn stays null.
BankEmptyBoxes::BankEmptyBoxes(bool editable, std::function<void()> onBackup, QWidget *parent) : QWidget(parent)
{
    const BankWidgetsStyle &st = widgetsStyle();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the body follow the width of the viewport; otherwise it would keep its own size and
    // the boxes would not stretch or shrink with the page.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *body = new QWidget;
    scroll->setWidget(body);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(st.emptyPad);
    col->setSpacing(0);
    col->addWidget(Kit::text(QStringLiteral("כל התנועות בבנק, במקום אחד"), st.heading, W::c().sub));
    col->addSpacing(st.emptyHeadBelow);
    auto *row = new QHBoxLayout;
    row->setSpacing(st.emptyBoxesGap);
    col->addLayout(row);
    col->addStretch();

    // Wraps a box's content in its raised frame and caps the frame's width. Both boxes have
    // stretch 1 and share the row until they reach the cap: 24 + 540 + 16 + 540 + 24 = 1144 of
    // page width.
    auto box = [](QWidget *content) {
        auto *frame = cashLift(content, widgetsStyle().boxRadius);
        frame->setMaximumWidth(widgetsStyle().boxMaxWidth);
        return frame;
    };
    auto *invite = new QWidget;
    auto *ic = new QVBoxLayout(invite);
    ic->setContentsMargins(st.boxPad, st.boxPad, st.boxPad, st.boxPad);
    ic->setSpacing(st.boxGap);
    auto *head = new QHBoxLayout;
    head->setSpacing(st.boxHeadGap);
    auto *tile = new QWidget;
    // The square of 40 holds the mark of 24 with a margin of 8 on each side, so these three
    // numbers have to change together.
    tile->setFixedSize(widgetsStyle().tileSide, widgetsStyle().tileSide);
    auto *tl = new QVBoxLayout(tile);
    tl->setContentsMargins(st.markPad, st.markPad, st.markPad, st.markPad);
    tl->addWidget(new PoalimMark(st.boxMark));
    head->addWidget(tile);
    auto *titles = new QVBoxLayout;
    titles->addWidget(Kit::text(QStringLiteral("ייבוא גיבוי מבנק הפועלים"), Type::body.at(Type::SEMIBOLD), W::c().ink));
    titles->addWidget(Kit::text(QStringLiteral("שומרים באתר של בנק הפועלים גיבוי של החשבון, ומייבאים אותו כאן"), Type::footnote, W::c().muted, {.lines = 0}));
    head->addLayout(titles, 1);
    ic->addLayout(head);
    ic->addWidget(Kit::text(QStringLiteral("אפשר לרענן בכל פעם: תנועה שכבר נקלטה לא תיכנס פעמיים."), st.body, W::c().sub, {.lines = 0}));
    if (editable) {
        auto *b = new MGreyButton(QStringLiteral("ייבוא גיבוי מבנק הפועלים"), std::move(onBackup));
        b->setWide(true);
        importBtn = b;
        ic->addWidget(b);
    }
    row->addWidget(box(invite), 1, Qt::AlignTop);

    auto *gets = new QWidget;
    auto *gc = new QVBoxLayout(gets);
    gc->setContentsMargins(st.getsPad);
    gc->setSpacing(st.getsLines);
    gc->addWidget(Kit::text(QStringLiteral("מה מקבלים"), Type::body.at(Type::SEMIBOLD), W::c().ink));
    // The list holds plain char literals, which is why each line is decoded with fromUtf8 before
    // use.
    for (const char *line : {"היתרה של כל חשבון, וכל התנועות בטבלה אחת", "כל תנועה מסווגת כעסקית או כפרטית",
                             "כסף שנכנס ועוד אין לו מסמך: חשבונית או קבלה בלחיצה",
                             "תנועה שכבר נקלטה לא נכנסת פעמיים"}) {
        gc->addWidget(MMark::tickedLine(Kit::text(QString::fromUtf8(line), st.body, W::c().ink, {.lines = 0}), true,
                                        st.tickGap));
    }
    row->addWidget(box(gets), 1, Qt::AlignTop);
}

namespace {

struct WashStyle
{
    Color dark = W::c().darkBox;
    qreal fieldHeight = 42;
    int fieldPad = 10;
    qreal fieldRadius = 7;
    qreal hintInset = 2; // the hint's words start where the field's own text does
    qreal focusLine = 2; // the outline while the field has the focus (a hairline otherwise)
    Type::Face field = Type::body;
    Color ring = W::c().stroke;
    Color focusRing = W::c().blue;
};

const WashStyle &washStyle()
{
    static const WashStyle s;
    return s;
}

bool darkLook()
{
    return Theme::shared().dark();
}

} // namespace

// The hairline is a child outside the layout, so it takes no room from the content; paintEvent
// places it.
DarkWash::DarkWash(QWidget *content, qreal radius, QWidget *parent)
    : QWidget(parent), radius(radius), line(new MRowLine(this))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    line->setFixedHeight(KitSizes::hairline);
}

// Reads the appearance afresh on each paint and shows either the hairline or the fill, never both.
// The hairline's visibility and width are also set here, so they catch up with a new appearance or
// size at the next repaint.
void DarkWash::paintEvent(QPaintEvent *)
{
    const bool dark = darkLook();
    line->setVisible(!dark);
    if (!dark) {
        line->setGeometry(0, 0, width(), 1);
        // The content joined this widget after the hairline and so lies above it; raising the
        // hairline keeps the content from covering it.
        line->raise();
        return;
    }
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), radius), washStyle().dark.now());
}

// The line edit does the editing, while this widget paints the hint and the ring around it. The
// callback hangs on textChanged, so it runs for setText as well as for typing, but not when the
// new text equals the old.
ReportSearchField::ReportSearchField(const QString &hint, std::function<void(const QString &)> changed, QWidget *parent)
    : QWidget(parent), hint(hint), edit(new QLineEdit(this))
{
    const WashStyle &st = washStyle();
    edit->setFrame(false);
    edit->setFont(Kit::font(st.field));
    // Turns off the native macOS focus ring, since paintEvent draws one of its own.
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A child is painted over its parent, so the edit needs a transparent background or it would
    // cover the hint.
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    Kit::speak(edit, hint);
    fieldAlign(edit, false, false);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(st.fieldPad, 0, st.fieldPad, 0);
    l->addWidget(edit);
    setFixedHeight(int(st.fieldHeight));
    setCursor(Qt::IBeamCursor);
    // Focus events go to the edit and not to this widget; the filter is how the ring learns of
    // them.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, changed](const QString &text) {
        update();
        if (changed)
            changed(text);
    });
}

QString ReportSearchField::text() const
{
    return edit->text();
}

void ReportSearchField::setText(const QString &text)
{
    edit->setText(text);
}

bool ReportSearchField::focused() const
{
    return edit->hasFocus();
}

// A single space counts as text and hides the hint, the same test as in paintEvent.
bool ReportSearchField::hintShown() const
{
    return edit->text().isEmpty();
}

QSize ReportSearchField::sizeHint() const
{
    return QSize(widgetsStyle().searchWidth, int(washStyle().fieldHeight));
}

void ReportSearchField::paintEvent(QPaintEvent *)
{
    const WashStyle &st = washStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    if (edit->text().isEmpty()) {
        const QFont f = Kit::font(st.field);
        p.setFont(f);
        p.setPen(W::c().muted.now());
        // Follows the edit's own geometry, so the hint moves with the layout: with a padding of 10
        // and an inset of 2, it starts 12 from the field's edge.
        const QRectF area = QRectF(edit->geometry()).adjusted(st.hintInset, 0, -st.hintInset, 0);
        const bool rtl = Kit::rtlLang();
        p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignAbsolute makes left and right literal. Without it Qt would swap them under the
        // right-to-left direction set above, and the hint would land on the wrong side.
        p.drawText(area, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                   Kit::elide(I18n::t(hint), f, area.width()));
    }
    const bool on = focused();
    Kit::strokeRounded(p, QRectF(rect()), st.fieldRadius, on ? st.focusLine : 1, on ? st.focusRing.now() : st.ring.now(), true);
}

// Reached by a press on the padding, outside the edit, and passes the focus on to it.
void ReportSearchField::mousePressEvent(QMouseEvent *event)
{
    edit->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// Only schedules a repaint; the base class's result is returned, so the edit still handles its own
// focus events.
bool ReportSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

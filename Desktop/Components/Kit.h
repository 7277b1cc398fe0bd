#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/TypeScale.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class MText;
class QKeyEvent;
class QLayout;
class QMenu;
class QWidget;

// Drawing helpers shared by the controls of the view kit: fonts, mirroring,
// rounded shapes, shadows, the spinner and a handful of system-like symbols, and
// the one way views make a label (with the texts that follow the language,
// KitLang.h). (The shadow effect and the fade have files of their own.)
namespace Kit {

// What a label is beyond its text, face and colour.
struct TextLook
{
    bool verbatim = false;     // shown as given, not translated
    int lines = 1;             // 1: one line cut at its end; 0: wrapped; n: at most n lines
    QWidget *parent = nullptr;
};

// A label (MText) of the source text, translated when painted unless verbatim:
//
//     box->addWidget(Kit::text(QStringLiteral("יתרה"), Type::deskSmall, W::c().muted));
//     auto *amount = Kit::text(money(sum, u"ILS"), st.amount, W::c().ink, {.verbatim = true});
//     auto *hint = Kit::text(QStringLiteral("…"), {st.hintPx, Type::REGULAR}, W::c().muted, {.lines = 0, .parent = this});
MText *text(const QString &source, const Type::Face &face, const Color &color, const TextLook &look = {});
// A line that says what went wrong (a refusal, a read that failed, a warning under
// a field): in the danger colour, and told to a reader as it shows, as a line only
// drawn in red is not heard.
MText *errorText(const QString &source, const Type::Face &face, const TextLook &look = {});
// A label of words put together of translated pieces (a count, a template filled
// in), shown as made and made again whenever the language changes (MText::compose;
// the look's verbatim is implied). A composition that joins texts returns a
// QString in so many words (`[]() -> QString { … }`): a joined text the string
// builder makes refers to pieces that are gone once the lambda returns.
//
//     auto *count = Kit::composed([n] { return I18n::plural(n, QStringLiteral("{0} לקוח"), QStringLiteral("{0} לקוחות")); }, Type::caption, W::c().muted);
MText *composed(std::function<QString()> make, const Type::Face &face, const Color &color, const TextLook &look = {});

// Rubik at a face of the type scale (Type::body, Type::caption…).
QFont font(const Type::Face &face);
// Rubik at a pixel size and numeric weight (RubikFont::ctFont); for a size kept
// in a control's style struct.
QFont font(qreal px, qreal weight);
// Gives every widget that sets no font of its own the interface's body face, as the
// program's start does: a line edit lays out its first text in it as it is made.
void useInterfaceFont();
// A page view's font from its nominal size (nominal × 0.85).
QFont pageFont(qreal nominal, qreal weight);

// The interface reads right to left (the language in force is Hebrew or Arabic).
bool rtlLang();

// A rectangle given from the leading edge of a box outerWidth wide, in visual
// coordinates: unchanged left to right, mirrored right to left.
QRectF mirrored(const QRectF &logical, qreal outerWidth, bool rtl);
qreal mirroredX(qreal logicalX, qreal width, qreal outerWidth, bool rtl);

// Antialiasing for the life of the object.
class HighQuality
{
public:
    explicit HighQuality(QPainter &p);
    ~HighQuality();
    HighQuality(const HighQuality &) = delete;
    HighQuality &operator=(const HighQuality &) = delete;

private:
    QPainter &painter;
    QPainter::RenderHints before;
};

// A radius that draws a capsule: a rounded rectangle's radius never exceeds
// half its shorter side.
inline constexpr qreal CAPSULE = 999;

// A rounded rectangle; the radius never exceeds half the shorter side, so
// CAPSULE draws a capsule.
QPainterPath rounded(const QRectF &r, qreal radius);
// The same shape stroked with a line centred on the edge (inside = false) or
// lying just inside it (inside = true).
void strokeRounded(QPainter &p, const QRectF &r, qreal radius, qreal width, const QColor &color,
                   bool inside);

// Adds `amount` (0 changes nothing, 1 gives white) to each colour component.
QColor brighten(const QColor &c, qreal amount);

// Text cut at its end to fit `width`, on one line.
QString elide(const QString &text, const QFont &font, qreal width);
qreal textWidth(const QString &text, const QFont &font);

// A text whose digits all take the width of the widest digit, laid out left to
// right whatever the interface direction (amounts, figures). A text holding
// Hebrew or Arabic letters is drawn as it reads instead.
qreal tabularWidth(const QString &text, const QFont &font);
// The direction a text reads in on its own, as the bidirectional algorithm finds
// a paragraph's: that of its first strong letter outside isolates (a name
// isolated in a sentence does not turn the sentence around it), letters beyond
// the Basic Multilingual Plane read whole (an emoji first is no letter). One
// with none (digits, signs, pictures) takes `fallback`.
Qt::LayoutDirection ownDirection(QStringView text, Qt::LayoutDirection fallback);
// One line of text in a box in the painter's font, pen and direction, drawn as
// QPainter::drawText(box, flags, text) draws it (the alignments, the forced
// directions, the clip to the box when the text overflows it), but shaped once
// per font, direction and text: a redrawn screen shapes none of its texts again.
// Without a forced direction the text reads in its own (ownDirection, the
// painter's where it has no letter), placed by the painter's: a Latin name in a
// right-to-left table keeps its signs where it wrote them.
void drawLine(QPainter &p, const QRectF &box, int flags, const QString &text);
void drawTabular(QPainter &p, qreal x, const QRectF &line, const QString &text, const QFont &font);
// Runs of tabular text of their own pixel sizes (a money figure whose sign or
// agorot are small), side by side left to right at one weight: their width, and
// drawn on one baseline, that of a run of `mainPx` centred in `height`.
qreal runsWidth(const QList<std::pair<QString, qreal>> &runs, qreal weight);
void drawRuns(QPainter &p, const QList<std::pair<QString, qreal>> &runs, qreal mainPx, qreal weight, qreal height);

// One shadow: colour (alpha included; a palette colour, resolved when drawn),
// blur radius and offset.
struct Shadow
{
    Color color;
    qreal blur = 0;
    QPointF offset;
};

// A blurred copy of a rounded shape, drawn under it. The images are cached by
// size, each no larger than its blur and corners need, whatever the shape's size.
void paintShadow(QPainter &p, const QRectF &shape, qreal radius, const Shadow &shadow);
// The bytes of the shadow images kept.
qsizetype shadowsHeld();
// The pieces behind it: the box blur that stands for a blur radius, and a
// shadow image (the colour over a blurred alpha mask).
int shadowBoxRadius(qreal blur);
QImage shadowImage(const QImage &alphaMask, const QColor &color, int radius);

// The platform-like indeterminate spinner: twelve spokes fading round a circle.
// phase runs 0…1 for one turn.
void paintSpinner(QPainter &p, const QRectF &box, const QColor &color, qreal phase);

// The few system symbols the desk controls draw, as plain vector shapes.
enum class Symbol {
    Magnifier,      // "magnifyingglass"
    ClearCircle,    // "xmark.circle.fill"
    CheckSquareFill, // "checkmark.square.fill"
    Square,         // "square"
    ChevronBack,    // "chevron.backward" (points to the leading side)
    ChevronForward, // "chevron.forward"
    ChevronUp,      // "chevron.up"
    ChevronDown,    // "chevron.down"
    Check,          // "checkmark"
    ArrowBack,      // "arrow.backward" (points to the leading side)
    ArrowForward,   // "arrow.forward"
};
// Draws the symbol centred in box at a nominal point size; bold thickens the
// line. Backward and forward follow rtl.
void paintSymbol(QPainter &p, Symbol symbol, const QRectF &box, qreal size, const QColor &color,
                 bool bold, bool rtl);
// A link's arrow, drawn apart from its words so that a reader hears the words
// alone: the room it takes beside words of `textSize` (the arrow and its gap),
// and its painting across `width` × `height` (logical places: a back arrow before
// the words, pointing to the leading side; an onwards one right after the first
// `textWide` of them, pointing to the trailing side). Gives the words' box.
qreal linkArrowRoom(qreal textSize);
QRectF paintLinkArrow(QPainter &p, qreal width, qreal height, qreal textSize, bool back, qreal textWide,
                      const QColor &ink, bool rtl);

// Keeps a layer over the whole of its parent, now and after every resize of the parent.
void coverParent(QWidget *layer);
// The first control under `within` that Tab reaches, in Tab's own order (the
// reading order of MTabOrder); none when it shows none.
QWidget *firstStop(QWidget *within);
// Marks a part of a page that the keyboard's landing passes by: an offer above the
// page's own work, the steps over a form (whose Return would leave it). Tab still
// reaches it.
void passOnLanding(QWidget *part);
// Where the keyboard lands in `within` when a page opens or a part of it goes: its
// first control that Tab reaches (firstStop) outside the parts under it marked
// passOnLanding; none while only those show one.
QWidget *landingStop(QWidget *within);
// When the focus is in `going` (about to be hidden or to go), gives it to `stays`,
// and once the events in flight are handled, to the first control in `stays` that
// Tab reaches outside the parts a landing passes by (landingStop): hidden with the focus, `going` would send it to the window's next
// control, which may be at the window's other end. Nothing when the focus is
// elsewhere or `stays` is not shown.
void handFocus(QWidget *going, QWidget *stays);
// For a modal layer drawn in the window that is not a scrim layer (which does this
// itself): the control that has the focus as it opens. Gone (dispose, discard) with
// the focus inside it, the layer gives the focus back there, drawn with the focus
// ring when the keyboard had brought it there.
void rememberOpener(QWidget *layer);
// A modal layer going with the focus inside gives it back to the control it was
// opened from (a scrim layer's own, or rememberOpener's); false when it cannot.
bool giveFocusToOpener(QWidget *layer);
// Takes a widget out of sight at once and deletes it once the events in flight, which
// may still name it, are handled. Null is fine. The focus in it stays in its parent's
// region: once what replaces it is there, the parent's first control that takes Tab
// has it (also for discard()).
void dispose(QWidget *widget);
// Takes a widget out of sight and out of the tree at once, so that nothing finds it
// any more (a press may still be running in it), and deletes it once the events in
// flight are handled. Null is fine. MPage::setContent does this to the content it
// replaces.
void discard(QWidget *widget);
// Opens a menu just under `anchor`, at its leading edge. A pop-up takes the screen
// point of its top-left corner whatever its direction: right to left, the menu's
// right edge goes under the anchor's, so a menu wider than the anchor grows away
// from the fields beside it.
void popUnder(QMenu *menu, const QWidget *anchor);
// The keys that open the focused control's context menu from the keyboard: the
// menu key and Shift+F10.
bool menuKey(const QKeyEvent *event);
// A menu opened from the keyboard starts on its first item that works: the item
// taken is told to a reader as the focus, as each item the arrows reach after it
// is (the platform's bridge tells nothing of a pop-up's opening, and a menu
// that starts on no item leaves the reader silent on the row it left). Call it
// once the menu shows; a menu opened by a click starts on none.
void startAtFirst(QMenu *menu);
// Empties a layout and the layouts inside it, disposing of their widgets.
void clearLayout(QLayout *layout);
// A widget whose vertical layout has no margins and this spacing, for a column of
// boxes or lines.
QWidget *column(int spacing);
// Lets `filter` see the whole application's events while `on`, for an object that
// follows what happens beyond its own widgets for a while (the pointer over a row's
// children, a key anywhere, the page under a toast). `watching` holds whether it
// does: the same answer twice changes nothing.
void watchApp(QObject *filter, bool &watching, bool on);

} // namespace Kit

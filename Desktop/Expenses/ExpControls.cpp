/*
 * Draws the raised surface, the four kinds of button and the choice row of the expense screens,
 * and catches Escape for a view. An ExpButton keeps its state in a few flags; each setter changes
 * one and calls restyle(), which sets up the child widgets again, while paintEvent() draws only
 * the background behind them. ExpEscape works apart from these: it follows its view's show and
 * hide events and listens to the application's keys in between.
 */
#include "Desktop/Expenses/ExpControls.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ExpControlsStyle
{
    // soft button: regular / small
    qreal softHeight = 36, softHeightSmall = 30;
    int softPad = 16, softPadSmall = 13;
    qreal softIcon = 17, softIconSmall = 15;
    qreal softText = 11.9, softTextSmall = 11.05;
    int softGap = 7;
    qreal softDisabled = 0.45;
    qreal softHoverLift = 0.05;
    // toolbar button
    qreal deskHeight = 24, deskRadius = 6, deskIcon = 12, deskText = 12;
    int deskPad = 9, deskGap = 5;
    // note button and link
    qreal noteHeight = 30, noteText = 11.39, linkText = 11.22, noteDisabled = 0.55;
    int notePad = 14, noteGap = 6, linkPadV = 4;
    // pick row
    qreal pickName = 13.6, pickDesc = 11.73;
    int pickPadV = 13, pickPadH = 4, pickGap = 2;
    // The style is built once, but these stay Color values that are resolved with now() while
    // painting, so a change of appearance is followed.
    Color noteFill = W::c().expNoteFill;
    Color pickHover = W::c().tintGreyWash;
    Color shadowNear = W::c().shadowNear;
    Color shadowFar = W::c().shadowFar;
    qreal shadowFarBlur = 3;
    QPointF shadowFarDrop{0, 2};
};

const ExpControlsStyle &EXP_CONTROLS()
{
    static const ExpControlsStyle STYLE;
    return STYLE;
}

} // namespace

// The fill comes after both shadows because it has to cover the parts that fall inside the shape.
// The painter's state is saved and restored, so callers keep their own settings.
void expLift(QPainter &p, const QRectF &rect, qreal radius, const Color &dark)
{
    const ExpControlsStyle &st = EXP_CONTROLS();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (Theme::shared().dark()) {
        p.fillPath(Kit::rounded(rect, radius), dark.now());
    } else {
        Kit::paintShadow(p, rect, radius, Kit::Shadow{st.shadowFar, st.shadowFarBlur, st.shadowFarDrop});
        Kit::paintShadow(p, rect, radius, Kit::Shadow{st.shadowNear, 1, QPointF(0, 1)});
        p.fillPath(Kit::rounded(rect, radius), W::c().white.now());
    }
    p.restore();
}

// A 100 by 36 control gives a box 98 wide and 33 high starting at (1, 1). The 2 left at the bottom
// is the far shadow's drop; a widget can't paint outside its rectangle, so a larger box would have
// its shadow cut off.
QRectF expLiftBox(const QRect &rect)
{
    return QRectF(rect).adjusted(1, 1, -1, -EXP_CONTROLS().shadowFarDrop.y());
}

ExpButton::ExpButton(Kind kind, const QString &title, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), kind(kind)
{
    setAction(std::move(action));
    row = new QHBoxLayout(this);
    row->setSpacing(0);
    // The spinner's size is fixed here by the kind; setSmall() later doesn't change it.
    spinner = new MSpinner(kind == Kind::Soft ? MSpinner::Size::Small : MSpinner::Size::Mini, this);
    // The plus is only a starting picture. restyle() keeps the glyph hidden until an icon is set,
    // and always hides it for notes and links.
    glyph = new MIcon(Icons::Plus(), EXP_CONTROLS().softIconSmall, W::c().ink, false, this);
    text = new MText(title, this);
    // The children let the mouse through, so hovering and clicking on the text or icon still reach
    // the button.
    for (QWidget *w : {static_cast<QWidget *>(spinner), static_cast<QWidget *>(glyph), static_cast<QWidget *>(text)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (kind == Kind::Link) {
        row->addWidget(text);
        row->addWidget(spinner); // the link's spinner follows its text
    } else {
        row->addWidget(spinner);
        row->addWidget(glyph);
        row->addWidget(text);
    }
    // Notes and links have no line limit, so a long title can wrap; the other two kinds stay on
    // one line.
    text->setMaxLines(kind == Kind::Note || kind == Kind::Link ? 0 : 1);
    restyle();
}

void ExpButton::setTitle(const QString &title)
{
    // A fixed-width button takes its width from the size hint, so the layout must be told when the
    // title changes.
    text->setText(title);
    updateGeometry();
}

QString ExpButton::title() const
{
    return text->text();
}

void ExpButton::setIcon(std::optional<IconDef> value)
{
    icon = std::move(value);
    restyle();
}

void ExpButton::setBusy(bool busy)
{
    isBusy = busy;
    restyle();
}

void ExpButton::setDisabled(bool disabled)
{
    isDisabled = disabled;
    restyle();
}

void ExpButton::setWide(bool wide)
{
    isWide = wide;
    restyle();
}

void ExpButton::setSmall(bool small)
{
    isSmall = small;
    restyle();
}

void ExpButton::setBlue(bool blue)
{
    isBlue = blue;
    restyle();
}

// Being busy doesn't dim the button, and desk buttons and links keep full opacity even when
// disabled.
qreal ExpButton::opacity() const
{
    if (!isDisabled)
        return 1;
    if (kind == Kind::Soft)
        return EXP_CONTROLS().softDisabled;
    if (kind == Kind::Note)
        return EXP_CONTROLS().noteDisabled;
    return 1;
}

bool ExpButton::spinnerShown() const
{
    // Asks for the spinner's own hidden flag, not isVisible(), which would be false while the
    // button itself isn't on screen yet.
    return !spinner->isHidden();
}

// Derives the whole look from the flags and can be run any number of times. A new flag that
// affects the look needs its effect here and a restyle() call in its setter.
void ExpButton::restyle()
{
    const ExpControlsStyle &st = EXP_CONTROLS();
    // Clicks are refused while busy or disabled (a desk button or link only busy).
    setEnabled(!isBusy && !(isDisabled && (kind == Kind::Soft || kind == Kind::Note)));
    spinner->setVisible(isBusy);
    switch (kind) {
    case Kind::Soft: {
        const int pad = isSmall ? st.softPadSmall : st.softPad;
        row->setContentsMargins(pad, 0, pad, 0);
        row->setSpacing(st.softGap);
        // Unlike the desk button, a busy soft button keeps its icon next to the spinner.
        glyph->setVisible(icon.has_value());
        glyph->setIconSize(isSmall ? st.softIconSmall : st.softIcon);
        glyph->setTint(W::c().ink);
        text->setFont(isSmall ? st.softTextSmall : st.softText, 600);
        text->setColor(W::c().ink);
        setFixedHeight(int(isSmall ? st.softHeightSmall : st.softHeight));
        setSizePolicy(isWide ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->setAlignment(isWide ? Qt::AlignCenter : Qt::AlignVCenter);
        break;
    }
    case Kind::Desk:
        row->setContentsMargins(st.deskPad, 0, st.deskPad, 0);
        row->setSpacing(st.deskGap);
        glyph->setVisible(icon.has_value() && !isBusy); // the spinner takes the icon's place
        glyph->setIconSize(st.deskIcon);
        glyph->setTint(W::c().sub);
        text->setFont(st.deskText, 500);
        text->setColor(W::c().ink);
        setFixedHeight(int(st.deskHeight));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        break;
    case Kind::Note:
        row->setContentsMargins(st.notePad, 0, st.notePad, 0);
        row->setSpacing(st.noteGap);
        glyph->setVisible(false);
        text->setFont(st.noteText, 600);
        text->setColor(isBlue ? W::c().white : W::c().ink);
        // A minimum rather than a fixed height, because a wrapped title may need more than 30.
        setMinimumHeight(int(st.noteHeight));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        break;
    case Kind::Link:
        row->setContentsMargins(0, st.linkPadV, 0, st.linkPadV);
        row->setSpacing(st.noteGap);
        glyph->setVisible(false);
        text->setFont(st.linkText, 600);
        text->setColor(isBusy ? W::c().muted : W::c().accent);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        break;
    }
    // Without an icon the glyph keeps its last picture, which does no harm since every kind hides
    // it then.
    if (icon)
        glyph->setIcon(*icon);
    // Both calls are needed: a change such as setBlue() may alter the background without altering
    // the size.
    updateGeometry();
    update();
}

QSize ExpButton::sizeHint() const
{
    // Takes the larger of the base hint and the row's own. Soft buttons then have the height
    // forced back to 36, or 30 when small, so the content can't stretch the pill.
    QSize hint = MHandButton::sizeHint().expandedTo(layout()->sizeHint());
    if (kind == Kind::Soft)
        hint.setHeight(int(isSmall ? EXP_CONTROLS().softHeightSmall : EXP_CONTROLS().softHeight));
    return hint;
}

void ExpButton::paintEvent(QPaintEvent *)
{
    const ExpControlsStyle &st = EXP_CONTROLS();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity());
    const QRectF box = expLiftBox(rect());
    switch (kind) {
    case Kind::Soft: {
        // Hover lightens the surface only in the dark appearance; in the light one expLift()
        // paints white and ignores the colour it is given.
        const bool lit = hovered() && !isDisabled && Theme::shared().dark();
        const Color surface = lit ? Color(Kit::brighten(W::c().soft.dark(), st.softHoverLift)) : W::c().soft;
        // Half the box height as radius gives the pill: a 36-high button has a box of 33 and a
        // radius of 16.5.
        expLift(p, box, box.height() / 2, surface);
        break;
    }
    case Kind::Desk:
        expLift(p, box, st.deskRadius, W::c().deskFill);
        break;
    case Kind::Note:
        // Notes cast no shadow, so they fill the whole rectangle instead of the inset box.
        p.fillPath(Kit::rounded(QRectF(rect()), height() / 2.0), (isBlue ? W::c().blue : st.noteFill).now());
        break;
    case Kind::Link: {
        // Underlined in the text's own colour.
        const QRect t = text->geometry();
        p.setPen(QPen(text->color().now(), 1));
        // Placed relative to the middle of the text: a pixel size of 11 puts the line about 6.8
        // below it.
        const qreal y = t.center().y() + text->textFont().pixelSize() * 0.62;
        p.drawLine(QPointF(t.left(), y), QPointF(t.right(), y));
        break;
    }
    }
}

void ExpButton::hoverUpdated(bool)
{
    update();
}

void ExpButton::changeEvent(QEvent *event)
{
    MHandButton::changeEvent(event);
    // restyle() calls setEnabled(), which raises a different event, so this can't loop.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

ExpPickRow::ExpPickRow(const QString &name, std::optional<QString> desc, std::function<void()> action,
                       QWidget *parent)
    : MRowButton(0, EXP_CONTROLS().pickHover, parent)
{
    const ExpControlsStyle &st = EXP_CONTROLS();
    setAction(std::move(action));
    auto *label = new QWidget;
    auto *col = new QVBoxLayout(label);
    col->setContentsMargins(st.pickPadH, st.pickPadV, st.pickPadH, st.pickPadV);
    col->setSpacing(st.pickGap);
    auto *title = new MText(name, label);
    title->setVerbatim(true);
    title->setMaxLines(0);
    title->setFont(st.pickName, 600);
    title->setColor(W::c().ink);
    col->addWidget(title);
    // Only a missing description drops the second line; an empty string would still add one.
    if (desc) {
        auto *sub = new MText(*desc, label);
        sub->setMaxLines(0);
        sub->setFont(st.pickDesc, 400);
        sub->setColor(W::c().muted);
        col->addWidget(sub);
    }
    setLabel(label);
}

ExpEscape::ExpEscape(QWidget *view, std::function<void()> action)
    : QObject(view), view(view), action(std::move(action))
{
    view->installEventFilter(this);
    // The view may already be showing, in which case no Show event would come to start the watch.
    setWatching(view->isVisible());
}

ExpEscape::~ExpEscape()
{
    // Qt drops the filter on the view when this object is destroyed; the application-wide watch is
    // ended here.
    setWatching(false);
}

void ExpEscape::setWatching(bool on)
{
    // Nothing else here writes `watching`, so installed() and the key filter depend on this call
    // to keep it right.
    Kit::watchApp(this, watching, on);
}

bool ExpEscape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // Returning false afterwards lets the view handle its own show or hide event.
        setWatching(event->type() == QEvent::Show);
        return false;
    }
    if (!watching || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Only these four modifiers count, so others, such as the keypad flag, don't stop Escape.
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key->key() != Qt::Key_Escape || held != Qt::NoModifier)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep a shortcut from taking the key; the press that follows is ours.
        event->accept();
        return true;
    }
    // A held key is swallowed without running the action again, so one long press can't close
    // several things in turn.
    if (key->isAutoRepeat())
        return true;
    // The action may delete this object, for example by closing the sheet that owns it. Running a
    // local copy keeps the function alive through the call, and no member may be touched after it.
    const std::function<void()> run = action;
    if (run)
        run();
    return true;
}

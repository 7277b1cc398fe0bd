/*
 * Builds and paints the shared pieces of the home cards from one style table, and runs the card
 * search from key press to head row. The search state is a CardSearch held twice, in the head and
 * in the open field. The field changes its copy through cardSearchTyped and cardSearchKey and
 * emits stateChanged; the head then copies it back and emits changed for its owner. Opening or
 * closing the search goes through rebuildEnd(), which deletes and remakes whatever stands at the
 * end of the row. The row count travels the other way, from setFound() on the head down to the
 * field.
 */
#include "Desktop/Home/HomeKit.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/HomeStyle.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Docs/RowActs/RowActsHover.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

const HomeStyle &LOBBY()
{
    // Built at the first call, which is when the table's defaults read W::c(). Painting code
    // resolves the stored colours with now() each time it draws.
    static const HomeStyle style;
    return style;
}

// ---- The pieces standing on the page ----

void standOnPage(QWidget *piece)
{
    // Qt does not clear an opaque widget before its paint event, so the piece must paint each of
    // its pixels itself; a gap would show leftover pixels.
    piece->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Fills four squares, one at each corner of r, with the page colour. Their side is the radius
// rounded up, but never more than the shorter side of r, so the squares stay inside a small piece.
void paintPageCorners(QPainter &p, const QRect &r, qreal radius)
{
    // Beyond these squares the rounded shape covers every pixel whole.
    const int side = qMin(qCeil(radius), qMin(r.width(), r.height()));
    const QColor page = W::c().bg.now();
    p.fillRect(QRect(r.left(), r.top(), side, side), page);
    // QRect::right() is the last pixel inside, hence the + 1: with left 0, width 100 and side 12,
    // right() is 99 and the square starts at 88, covering 88 to 99.
    p.fillRect(QRect(r.right() + 1 - side, r.top(), side, side), page);
    p.fillRect(QRect(r.left(), r.bottom() + 1 - side, side, side), page);
    p.fillRect(QRect(r.right() + 1 - side, r.bottom() + 1 - side, side, side), page);
}

MHomeCard::MHomeCard(qreal padding, QWidget *parent) : MCard(padding, parent)
{
    standOnPage(this);
}

void MHomeCard::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before the base class paints, as a widget takes one
        // active painter at a time. The corners go first so that the card is drawn over them.
        QPainter p(this);
        paintPageCorners(p, rect(), cornerRadius());
    }
    MCard::paintEvent(event);
}

// ---- MSampleChip ----

MSampleChip::MSampleChip(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Measures the same translated word in the same font that paintEvent draws. The width rounds up so
// the text is not cut: a word of 30.2 with 8 on each side gives 46.2, so 47. The Fixed policy
// makes this hint the chip's actual size.
QSize MSampleChip::sizeHint() const
{
    const HomeStyle &st = LOBBY();
    const qreal w = Kit::textWidth(I18n::t(QStringLiteral("דוגמה")), Kit::font(st.chip));
    return QSize(qCeil(w + 2 * st.chipSide), qRound(st.chipHeight));
}

void MSampleChip::paintEvent(QPaintEvent *)
{
    const HomeStyle &st = LOBBY();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), st.chipRadius), st.chipFill.now());
    p.setPen(st.chipInk.now());
    p.setFont(Kit::font(st.chip));
    Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, I18n::t(QStringLiteral("דוגמה")));
}

// ---- MHomeEmpty ----

MText *homeEmpty(const QString &text)
{
    const HomeStyle &st = LOBBY();
    auto *line = Kit::text(text, st.empty, W::c().muted, {.lines = 0});
    line->setContentsMargins(int(st.emptyPad), int(st.emptyPad), int(st.emptyPad), int(st.emptyPad));
    return line;
}

// ---- MQRow ----

MQRow::MQRow(const QString &name, const std::optional<QString> &detail, bool picked, std::function<void()> action,
             QWidget *trailing, QWidget *parent)
    : MRowButton(0, LOBBY().rowFill, parent)
{
    const HomeStyle &st = LOBBY();
    setPicked(picked);
    setAction(std::move(action));
    auto *label = new QWidget;
    auto *row = new QHBoxLayout(label);
    row->setContentsMargins(int(st.rowPadH), int(st.rowPadV), int(st.rowPadH), int(st.rowPadV));
    row->setSpacing(int(st.rowSpacing));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(int(st.rowLines));
    nameLine = new MText(name);
    nameLine->setVerbatim(true);
    nameLine->setFont(st.rowName);
    nameLine->setFixedHeight(int(st.rowNameHeight));
    nameLine->setColor(W::c().ink);
    lines->addWidget(nameLine);
    if (detail) {
        auto *more = new MText(*detail);
        detailLine = more;
        more->setVerbatim(true);
        more->setFont(st.rowDetail);
        more->setColor(W::c().muted);
        more->setFixedHeight(int(st.rowDetailHeight));
        lines->addWidget(more);
    }
    lines->setAlignment(Qt::AlignVCenter);
    row->addLayout(lines, 1);
    // May be null. The pointer is kept because setRowActs() needs the column again later.
    trailingColumn = trailing;
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    // The minimum is 39 + 2 * 9 = 57. A name, the gap and a detail take 20 + 2 + 17 = 39, so a row
    // without a detail stands as tall as one with it.
    label->setMinimumHeight(int(st.rowMin + 2 * st.rowPadV));
    setLabel(label);
    // The row's content spans the row, so that the trailing column of every row
    // of a card stands at the card's far edge rather than after each name.
    layout()->setAlignment(label, Qt::AlignVCenter);
    // A long page scrolls; its rows never squeeze.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto light = [this](bool on) { nameLine->setColor(on ? W::c().green : W::c().ink); };
    // setPicked() ran before the connection below exists, so a row made already picked gets its
    // colour from this direct call.
    light(highlight());
    connect(this, &MRowButton::highlightChanged, this, light);
}

void MQRow::setRowActs(const QString &id, qreal endPad, std::function<RowActs()> acts)
{
    RowActsHover::attach(this, id, 0, endPad, std::move(acts));
    // The casts give the braced list a single element type. A row without a detail or a trailing
    // column has null there, which the loop skips.
    for (QWidget *piece : {static_cast<QWidget *>(nameLine), static_cast<QWidget *>(detailLine), trailingColumn}) {
        if (piece)
            RowActsHover::under(piece, this);
    }
}

// ---- MHomeSearch ----

MHomeSearch::MHomeSearch(const CardSearch &state, const QString &hint, QWidget *parent)
    : QLineEdit(parent), s(state), sweep(new QVariantAnimation(this))
{
    const HomeStyle &st = LOBBY();
    setFrame(false);
    setFont(Kit::font(st.searchText));
    Kit::placeholder(this, hint);
    setText(s.q);
    setFixedHeight(int(st.searchHeight));
    setTextMargins(int(st.searchSide), 0, int(st.searchSide), 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = palette();
    // The underline is painted before QLineEdit draws itself; a filled base would cover it.
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    // textEdited fires for the user's typing but not for setText(), so writing the query back from
    // code does not come round to cardSearchTyped again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        cardSearchTyped(s, text);
        Q_EMIT stateChanged();
    });
    sweep->setDuration(st.revealMs);
    sweep->setEasingCurve(QEasingCurve::BezierSpline);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
    sweep->setEasingCurve(curve);
    sweep->setStartValue(0.0);
    sweep->setEndValue(1.0);
    connect(sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        reveal = v.toDouble();
        clipToReveal();
        update();
    });
    // Reveal is still 0 here, so the field starts wholly masked until showEvent starts the sweep.
    clipToReveal();
}

void MHomeSearch::clipToReveal()
{
    // The mask clips the field's own drawing (and its clicks) to the revealed
    // part; a widget cannot draw itself from inside its own paint.
    if (reveal >= 1) {
        clearMask();
        return;
    }
    // The revealed part grows from the leading edge: at width 200 and reveal 0.25, w is 50, and
    // the region starts at 0 left to right or at 150 right to left.
    const int w = qRound(width() * reveal);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // An empty region would clear the mask: nothing revealed is a region outside.
    setMask(w <= 0 ? QRegion(-1, -1, 1, 1) : QRegion(rtl ? width() - w : 0, 0, w, height()));
}

void MHomeSearch::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The mask is computed from the width and height, so a resize during the sweep has to compute
    // it again.
    clipToReveal();
}

MHomeSearch::~MHomeSearch() = default;

void MHomeSearch::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // The sweep and the taking of focus happen at the first show; hiding and showing the same
    // field again repeats neither.
    if (drawn)
        return;
    drawn = true;
    sweep->start();
    // With this as the context object, the timer does nothing if the field is deleted before the
    // delay ends.
    QTimer::singleShot(LOBBY().focusDelayMs, this, [this] { setFocus(Qt::OtherFocusReason); });
}

// Maps four actions to CardKey and lets cardSearchKey decide. A key outside the map, or one it
// reports as not handled, goes on to QLineEdit, so ordinary editing still works.
void MHomeSearch::keyPressEvent(QKeyEvent *event)
{
    std::optional<CardKey> key;
    switch (event->key()) {
    case Qt::Key_Down:
        key = CardKey::down;
        break;
    case Qt::Key_Up:
        key = CardKey::up;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = CardKey::enter;
        break;
    case Qt::Key_Escape:
        key = CardKey::escape;
        break;
    default:
        break;
    }
    if (!key) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // cardSearchKey changes s in place; this copy is what shows afterwards whether anything
    // changed.
    const CardSearch before = s;
    const CardKeyResult r = cardSearchKey(s, *key, count);
    if (!r.handled) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // setText() moves the cursor to the end, so it is called just when the key changed the query.
    if (s.q != text())
        setText(s.q);
    // Sent before picked, so the head already holds the new state when the pick runs.
    if (!(s == before))
        Q_EMIT stateChanged();
    if (r.pick)
        Q_EMIT picked(*r.pick);
}

void MHomeSearch::paintEvent(QPaintEvent *event)
{
    // Mid-sweep the mask (clipToReveal) keeps both to the revealed part.
    const HomeStyle &st = LOBBY();
    {
        QPainter p(this);
        // The line fills the bottom of the field: at height 34 and thickness 1.5 it starts at
        // 32.5.
        p.fillRect(QRectF(0, height() - st.underline, width(), st.underline), st.underlineColor.now());
    }
    QLineEdit::paintEvent(event);
}

// ---- MCardTitle ----

namespace {

// A hand button that draws nothing itself: its children are its look.
class HomePlainButton : public MHandButton
{
protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

// The spec is moved into the member, so the body reads spec and not made. Its icon must be set,
// because it is dereferenced for the tile.
MCardTitle::MCardTitle(Spec made, const CardSearch &search, QWidget *parent)
    : QWidget(parent), spec(std::move(made)), s(search)
{
    const HomeStyle &st = LOBBY();
    setFixedHeight(int(st.headHeight));
    row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(st.headSpacing));
    row->addWidget(new TitleTile(*spec.icon, spec.bottom, spec.top, st.tileSize, st.tileRadius));
    auto *title = new HomePlainButton;
    auto *titleText = new MText(spec.title, title);
    titleText->setFont(st.headTitle);
    titleText->setColor(W::c().ink);
    // Clicks and hovering pass through the text to the button beneath it.
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *titleBox = new QHBoxLayout(title);
    titleBox->setContentsMargins(0, 0, 0, 0);
    titleBox->addWidget(titleText);
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Kit::speak(title, spec.title);
    title->setAction(spec.open);
    connect(title, &MHandButton::hoverChanged, titleText,
            [titleText](bool on) { titleText->setColor(on ? W::c().green : W::c().ink); });
    row->addWidget(title);
    chipView = new MSampleChip;
    chipView->setVisible(spec.chip && !s.open);
    row->addWidget(chipView);
    toggler = new HomePlainButton;
    // The side is 18 + 2 * 5 = 28, and the slack makes the button 29 wide by 28 high.
    const int side = int(st.toggleIcon + 2 * st.togglePad);
    toggler->setFixedSize(side + st.toggleSlack, side);
    toggler->setAction([this] {
        // Closing replaces the whole state, so the query is dropped too and the next opening
        // starts afresh.
        if (s.open)
            s = CardSearch{};
        else
            s.open = true;
        // The row is rebuilt before changed is sent, so a listener that asks for field() gets the
        // new one, or null after closing.
        rebuildEnd();
        Q_EMIT changed();
    });
    row->addWidget(toggler);
    rebuildEnd();
}

void MCardTitle::setFound(qint64 n)
{
    // Remembered even while no field exists, since rebuildEnd() hands it to the next one.
    found = n;
    if (edit)
        edit->setFound(n);
}

void MCardTitle::setChip(bool chip)
{
    // Stored as well as applied: while the search is open the chip stays hidden, and rebuildEnd()
    // brings it back from this value on closing.
    spec.chip = chip;
    chipView->setVisible(chip && !s.open);
}

namespace {

// The toggle draws the search or close icon itself.
class ToggleIcon : public QWidget
{
public:
    ToggleIcon(bool open, QWidget *parent) : QWidget(parent), open(open)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const HomeStyle &st = LOBBY();
        QPainter p(this);
        Kit::HighQuality hq(p);
        // The spare pixel of width falls on the leading side: the icon spans 6 to 24 left to right
        // and 5 to 23 right to left.
        const QRectF box(st.togglePad + (layoutDirection() == Qt::RightToLeft ? 0 : 1), st.togglePad, st.toggleIcon,
                         st.toggleIcon);
        Kit::paintIcon(p, open ? Icons::Close() : Icons::Search(), box, st.toggleTint.now(), false);
    }

private:
    bool open;
};

} // namespace

// Brings the toggle, the chip and the end of the row in line with s.open. It deletes the current
// field, so it must not run directly from one of that field's own signals.
void MCardTitle::rebuildEnd()
{
    for (QWidget *old : toggler->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete old;
    auto *icon = new ToggleIcon(s.open, toggler);
    icon->resize(toggler->size());
    // A child added to a parent that is already visible stays hidden until shown. The toggler has
    // no layout either, hence the explicit resize.
    icon->show();
    const QString tip = I18n::t(s.open ? QStringLiteral("סגירת החיפוש") : spec.label);
    toggler->setToolTip(tip);
    toggler->setAccessibleName(tip);
    chipView->setVisible(spec.chip && !s.open);
    // These are QPointers: they become null once their widget is deleted, and deleting null does
    // nothing, so repeated rebuilds are fine.
    delete edit;
    delete button;
    if (spacer) {
        row->removeWidget(spacer);
        delete spacer;
    }
    if (s.open) {
        edit = new MHomeSearch(s, spec.hint);
        edit->setFound(found);
        row->addWidget(edit, 1);
        connect(edit, &MHomeSearch::stateChanged, this, [this] {
            s = edit->state();
            // The field is still inside its key handler when this arrives. The zero timer puts off
            // the rebuild, and with it the field's deletion, until control is back in the event
            // loop.
            if (!s.open) {
                // Escape on an empty query closed the search.
                QTimer::singleShot(0, this, [this] { rebuildEnd(); });
            }
            Q_EMIT changed();
        });
        connect(edit, &MHomeSearch::picked, this, [this](qint64 i) {
            if (spec.pick)
                spec.pick(i);
        });
        // While open, the field takes the stretch itself, so neither the spacer nor the action
        // button is made and actionButton() returns null.
        return;
    }
    spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(spacer, 1);
    if (spec.button) {
        button = new MBtn(*spec.button, MBtnKind::blue, spec.action);
        button->setSmall(true);
        // The action keeps its whole text ("New document" is longer than its
        // Hebrew); the spacer before it is what gives way.
        button->setSizePolicy(QSizePolicy::Fixed, button->sizePolicy().verticalPolicy());
        row->addWidget(button);
    }
}

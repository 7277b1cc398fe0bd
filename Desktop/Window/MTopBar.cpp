/*
 * Shows the active tab's title, sub-line, arrows and actions, and runs the search field with its
 * drop-down lists. Router signals lead to follow() for titles and arrows and to followActs() for
 * the action buttons, while retranslate() renews fixed texts, measured widths and the field's
 * colours. For the search, the field's focus and text decide in followDrop() which list is open,
 * and placeDrop() positions it. eventFilter() sees the field's keys first and turns them into
 * sendMove() or escape(); Return goes to submit().
 */
#include "Desktop/Window/MTopBar.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitLogical.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/Desk.h"
#include "Desktop/Search/MNavFound.h"
#include "Desktop/Search/MRecentFound.h"
#include "Desktop/Search/MSearch.h"
#include "Shared/Icon.h"

#include <QEvent>
#include <QKeySequence>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct TopBarStyle
{
    QSize arrow{28, 26};
    qreal arrowRadius = 6;
    qreal arrowSymbol = 14;
    qreal disabledFade = 0.45;
    qreal radius = 7; // the new button, row-action hovers, the search box
    int newHeight = 28;
    qreal newPad = 11; // at each side of the new button
    qreal plus = 9; // the plus sign's side
    qreal plusLine = 2;
    qreal plusGap = 5; // between the plus and "new"
    Type::Face newText = Type::deskBody.at(Type::SEMIBOLD);
    int actHeight = 40;
    int actMinWidth = 46;
    qreal actPad = 6; // at each side of an action's label
    qreal actIcon = 16;
    qreal actGap = 2; // between an action's icon and label
    Type::Face actText = Type::deskMini;
    qreal searchInset = 1;
    qreal searchFocus = 2; // the focus ring
    qreal glassPad = 8; // before the magnifier
    qreal glass = 12; // the magnifier, and the clear mark
    Color newFill = W::c().deskBlue;
    Color newInk = W::c().white;
    Color searchFill = W::c().deskFill;
    Color searchRing = W::c().deskBlue;
    Color glassInk = W::c().muted;
    int lead = 12; // before the arrows
    int gap = 10; // between the bar's groups
    int arrowGap = 2;
    int titleGap = 1; // between the title and its sub-line
    int actsRoom = 12; // after the titles, before the actions
    int actsGap = 2; // between the actions
    int searchGap = 6; // between the magnifier, the text and the clear mark
    int searchTrail = 8; // after the clear mark
    QSize search{200, 28}; // the search field: magnifier, text, clear button
    QSize clear{14, 14}; // the search's clear button
};
const TopBarStyle TOPBAR;

// The search text's leading room: the magnifier with its pad and gap.
int searchLead()
{
    // With the present sizes this is qRound(8 + 12) + 6 = 26.
    return qRound(TOPBAR.glassPad + TOPBAR.glass) + TOPBAR.searchGap;
}

// Shared by navShown(), recentShown() and submit(), so that a query of spaces counts as empty in
// all three.
QString trimmedQuery(const QString &text)
{
    return text.trimmed();
}

// A back or forward arrow: 28 × 26, dimmed and without hover fill when disabled.
MPaintButton *arrow(bool forward, const QString &help, std::function<void()> action, QWidget *parent)
{
    auto *b = new MPaintButton(
        TOPBAR.arrow,
        [forward, parent](QPainter &p, const QRectF &box, bool hover) {
            // The button does not exist yet when this painter is made, so it is found through the
            // device. The cast holds only while the QPainter was opened on the widget itself; the
            // same goes for the new button below.
            auto *self = static_cast<QWidget *>(p.device());
            const bool enabled = self->isEnabled();
            if (enabled && hover)
                p.fillPath(Kit::rounded(box, TOPBAR.arrowRadius), W::c().hover.now());
            const QColor ink = enabled ? W::c().sub.now() : W::c().muted.faded(TOPBAR.disabledFade).now();
            const bool rtl = self->layoutDirection() == Qt::RightToLeft;
            Kit::paintSymbol(p, forward ? Kit::Symbol::ChevronForward : Kit::Symbol::ChevronBack, box,
                             TOPBAR.arrowSymbol, ink, true, rtl);
            Q_UNUSED(parent);
        },
        std::move(action), parent);
    Kit::tip(b, help);
    return b;
}

} // namespace

MTopBar::MTopBar(AppModel &model, MRouter &r, QWidget *parent) : QWidget(parent), app(model), router(r)
{
    setFixedHeight(HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(TOPBAR.lead, 0, Desk::topBarTrailing(), 0);
    row->setSpacing(TOPBAR.gap);

    auto *arrows = new QHBoxLayout;
    arrows->setSpacing(TOPBAR.arrowGap);
    backBtn = arrow(false, QStringLiteral("חזרה"), [this] { router.back(); }, this);
    forwardBtn = arrow(true, QStringLiteral("קדימה"), [this] { router.forward(); }, this);
    arrows->addWidget(backBtn);
    arrows->addWidget(forwardBtn);
    row->addLayout(arrows);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(TOPBAR.titleGap);
    title = new MText(QString(), this);
    title->setVerbatim(true);
    title->setFont(Type::deskHead);
    title->setColor(W::c().ink);
    sub = new MText(QString(), this);
    sub->setVerbatim(true);
    sub->setFont(Type::deskSmall);
    sub->setColor(W::c().muted);
    titles->addStretch(1);
    titles->addWidget(title);
    titles->addWidget(sub);
    titles->addStretch(1);
    // The stretch gives the titles the spare width, which pushes the actions, the search and the
    // new button to the trailing end.
    row->addLayout(titles, 1);
    row->addSpacing(TOPBAR.actsRoom);

    actsRow = new QWidget(this);
    actsBox = new QHBoxLayout(actsRow);
    actsBox->setContentsMargins(0, 0, 0, 0);
    actsBox->setSpacing(TOPBAR.actsGap);
    row->addWidget(actsRow);

    // The search field: magnifier, text, clear button.
    search = new QWidget(this);
    search->setFixedSize(TOPBAR.search);
    // The search box is a plain widget: its fill, focus ring and magnifier are painted in
    // eventFilter(), which also resets its margins when the reading direction changes.
    search->installEventFilter(this);
    auto *searchBox = new QHBoxLayout(search);
    searchBox->setContentsMargins(searchLead(), 0, TOPBAR.searchTrail, 0);
    searchLayout = searchBox;
    searchBox->setSpacing(TOPBAR.searchGap);
    field = new QLineEdit(search);
    field->setFrame(false);
    field->setFont(Kit::font(Type::deskBody));
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // The placeholder on the reading side with the caret beside it.
    fieldAlign(field, false, false);
    // Lets the bar see focus changes and the Escape, Up and Down keys before the line edit handles
    // them.
    field->installEventFilter(this);
    searchBox->addWidget(field, 1);
    clear = new MPaintButton(
        TOPBAR.clear,
        [](QPainter &p, const QRectF &box, bool) {
            Kit::paintSymbol(p, Kit::Symbol::ClearCircle, box, TOPBAR.glass, TOPBAR.glassInk.now(), false, false);
        },
        [this] { field->clear(); }, search);
    searchBox->addWidget(clear);
    row->addWidget(search);

    // The square size is only a start; retranslate() sets the width from the translated label.
    newBtn = new MPaintButton(
        QSize(TOPBAR.newHeight, TOPBAR.newHeight),
        [](QPainter &p, const QRectF &box, bool) {
            const TopBarStyle &st = TOPBAR;
            p.fillPath(Kit::rounded(box, st.radius), st.newFill.now());
            const QFont font = Kit::font(st.newText);
            const QString text = I18n::t(QStringLiteral("חדש"));
            const qreal tw = Kit::textWidth(text, font);
            const qreal total = st.plus + st.plusGap + tw;
            // Plus and label are centred as one group. With a label 25 wide the group is 9 + 5 +
            // 25 = 39, so in a box 61 wide x is 11 and the label starts at 25. From right to left
            // the plus moves to 61 - 11 - 9 = 41 and the label to 41 - 5 - 25 = 11.
            qreal x = box.center().x() - total / 2;
            const qreal cy = box.center().y();
            p.setPen(QPen(st.newInk.now(), st.plusLine, Qt::SolidLine, Qt::RoundCap));
            auto *self = static_cast<QWidget *>(p.device());
            const bool rtl = self->layoutDirection() == Qt::RightToLeft;
            const qreal plusX = rtl ? box.right() - (x - box.left()) - st.plus : x;
            const qreal half = st.plus / 2;
            p.drawLine(QPointF(plusX, cy), QPointF(plusX + st.plus, cy));
            p.drawLine(QPointF(plusX + half, cy - half), QPointF(plusX + half, cy + half));
            p.setFont(font);
            const qreal textX = rtl ? plusX - st.plusGap - tw : x + st.plus + st.plusGap;
            p.drawText(QRectF(textX, box.top(), tw + 1, box.height()), Qt::AlignVCenter, text);
        },
        [this] { router.go(MScreen::Kind::wclient); }, this);
    row->addWidget(newBtn);

    // Runs for typing and also for text set or cleared by code, so the clear button, escape() and
    // a pick from the recent list need no update of their own.
    connect(field, &QLineEdit::textChanged, this, [this] {
        clear->setVisible(!field->text().isEmpty());
        followDrop(true);
    });
    connect(field, &QLineEdit::returnPressed, this, &MTopBar::submit);
    connect(&router, &MRouter::focusSearchChanged, this, [this] { field->setFocus(Qt::ShortcutFocusReason); });
    connect(&router, &MRouter::tabsChanged, this, &MTopBar::follow);
    connect(&router, &MRouter::activeChanged, this, &MTopBar::follow);
    connect(&router, &MRouter::titlesChanged, this, &MTopBar::follow);
    connect(&router, &MRouter::subsChanged, this, &MTopBar::follow);
    connect(&router, &MRouter::actsChanged, this, &MTopBar::followActs);
    connect(&router, &MRouter::activeChanged, this, &MTopBar::followActs);
    // The field's palette holds resolved colours, so a theme change has to set them again;
    // retranslate() does that along with the texts.
    connect(&Theme::shared(), &Theme::changed, this, &MTopBar::retranslate);
    // No text change has been signalled yet, so the clear button is hidden by hand. The calls
    // below likewise fill in the first state, since the signals report only later changes.
    clear->setVisible(false);
    placeSearch();
    retranslate();
    follow();
    followActs();
}

const MTab &MTopBar::activeTab() const
{
    return router.current();
}

QString MTopBar::titleText() const
{
    return title->text();
}

std::optional<QString> MTopBar::subText() const
{
    // Asks whether the sub-line would show within the bar, so the answer does not depend on the
    // window being on screen.
    if (!sub->isVisibleTo(this))
        return std::nullopt;
    return sub->text();
}

QString MTopBar::query() const
{
    return field->text();
}

bool MTopBar::navShown() const
{
    // Needs two characters after trimming: " a " counts as one and opens nothing. As recentShown()
    // needs an empty query, the two can never both hold.
    return field->hasFocus() && trimmedQuery(field->text()).size() > 1;
}

// No value means that no list is open or that the open one has no highlighted row; submit() then
// searches for the text instead.
std::optional<int> MTopBar::navAt() const
{
    if (nav)
        return nav->at();
    if (recentList)
        return recentList->at();
    return std::nullopt;
}

MNavFound *MTopBar::navList() const
{
    return nav.data();
}

MRecentFound *MTopBar::recentPanel() const
{
    return recentList.data();
}

MFoundList *MTopBar::dropList() const
{
    if (nav)
        return nav;
    return recentList;
}

// Brings the open list in line with the field's focus and text: closes what is no longer wanted,
// then opens what is. Since navShown() and recentShown() exclude each other, at most one list is
// left. textChanged is false for focus changes, which leave the highlight alone.
void MTopBar::followDrop(bool textChanged)
{
    const bool wantNav = navShown();
    const bool wantRecent = recentShown();
    if (!wantNav && nav) {
        nav->hide();
        // Deleted later rather than at once, because this can run inside the list's own signal:
        // closeRequested calls escape(), which drops the focus and so comes back here.
        nav->deleteLater();
        nav = nullptr;
    }
    if (!wantRecent && recentList) {
        recentList->hide();
        recentList->deleteLater();
        recentList = nullptr;
        recentN = 0;
    }
    // The lists are children of the window, not of the bar, because a child is clipped to its
    // parent and the bar has a fixed height.
    QWidget *host = window();
    if (wantNav && !nav) {
        nav = new MNavFound(app, router, host);
        connect(nav, &MNavFound::closeRequested, this, &MTopBar::escape);
    }
    if (wantRecent && !recentList) {
        recentList = new MRecentFound(app, router, host);
        // The count is read once here and then kept by countChanged; eventFilter() uses it to
        // decide whether the arrow keys have a row to go to.
        recentN = recentList->count();
        connect(recentList, &MRecentFound::countChanged, this, [this](int n) { recentN = n; });
        connect(recentList, &MRecentFound::closeRequested, this, &MTopBar::escape);
        // Setting the text runs followDrop() again, so with two or more characters the recent list
        // gives way to the found list.
        connect(recentList, &MRecentFound::searchRequested, this, [this](const QString &q) { field->setText(q); });
    }
    if (nav) {
        // A change of the text takes the highlight away.
        if (textChanged)
            nav->setAt(std::nullopt);
        nav->setQuery(field->text());
    }
    placeDrop();
}

void MTopBar::placeDrop()
{
    MFoundList *list = dropList();
    if (!list)
        return;
    list->setLayoutDirection(Kit::rtlLang() ? Qt::RightToLeft : Qt::LeftToRight);
    // Must come before the width is read below, as the position is worked out from the far edge.
    list->adjustSize();
    QWidget *host = list->parentWidget();
    const QRect box(search->mapTo(host, QPoint(0, 0)), search->size());
    const int margin = list->layout() ? list->layout()->contentsMargins().left() : 0;
    // The list's far edge lines up with the field's far edge, so it opens over the
    // screen rather than past the window's edge.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The list's margin may reach past the field so that its content lines up. QRect::right() is
    // one less than the true edge, hence the + 1. For a field from 700 to 900, a margin of 10 and
    // a list 320 wide, x is 899 + 1 + 10 - 320 = 590, and the content ends at 900.
    int x = rtl ? box.left() - margin : box.right() + 1 + margin - list->width();
    // The inner max keeps the upper bound from going below 0 when the list is wider than the
    // window; std::clamp requires ordered bounds.
    x = std::clamp(x, 0, std::max(0, host->width() - list->width()));
    // DROP_GAP counts from the top of the search box, not from its bottom.
    list->move(x, box.top() + DROP_GAP - margin);
    list->raise();
}

void MTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The open list belongs to the window and is in no layout of the bar, so it has to be moved by
    // hand.
    placeDrop();
}

bool MTopBar::recentShown() const
{
    return field->hasFocus() && trimmedQuery(field->text()).isEmpty();
}

void MTopBar::follow()
{
    const MTab &tab = activeTab();
    // The stack includes the screen on show, so going back needs at least two entries.
    backBtn->setEnabled(tab.stack.size() > 1);
    forwardBtn->setEnabled(!tab.ahead.isEmpty());
    backBtn->update();
    forwardBtn->update();
    // A title published for the tab wins over the top screen's own. Looking up the entry, not just
    // its value, lets a published empty title count as well.
    const auto published = router.titles().constFind(tab.id);
    title->setText(I18n::t(published != router.titles().constEnd() ? *published : tab.top().title()));
    const QString subtitle = router.subs().value(tab.id);
    sub->setText(subtitle);
    // Hidden when empty, so that the stretches above and below centre the title alone.
    sub->setVisible(!subtitle.isEmpty());
}

void MTopBar::retranslate()
{
    // Texts and the widths measured from them, made again in the language in force.
    search->setToolTip(I18n::t(QStringLiteral("חיפוש כללי")) + QStringLiteral(" (")
                       + Kit::keysText(QKeySequence(Qt::CTRL | Qt::Key_F)) + u')');
    Kit::placeholder(field, QStringLiteral("חיפוש"));
    // Reads back the placeholder, so it has to follow the line that sets it.
    field->setAccessibleName(field->placeholderText());
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, W::c().ink.now());
    pal.setColor(QPalette::PlaceholderText, W::c().muted.now());
    field->setPalette(pal);
    const TopBarStyle &st = TOPBAR;
    const qreal tw = Kit::textWidth(I18n::t(QStringLiteral("חדש")), Kit::font(st.newText));
    // Rounded up so that the label keeps its full width: one of 25.3 gives ceil(11 + 9 + 5 + 25.3
    // + 11) = 62. The button's painter centres the group in this width.
    newBtn->setFixedSize(int(std::ceil(st.newPad + st.plus + st.plusGap + tw + st.newPad)), st.newHeight);
    newBtn->setToolTip(I18n::t(QStringLiteral("מסמך או לקוח חדש")) + QStringLiteral(" (")
                       + Kit::keysText(QKeySequence(Qt::CTRL | Qt::Key_N)) + u')');
    Kit::tip(backBtn, QStringLiteral("חזרה"));
    Kit::tip(forwardBtn, QStringLiteral("קדימה"));
}

void MTopBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        follow();
        // Action labels are translated and measured when their buttons are made, so a new language
        // needs new buttons.
        followActs();
    }
}

void MTopBar::followActs()
{
    const MTab &tab = activeTab();
    const RowActs list = router.acts().value(tab.id);
    QStringList ids;
    for (const RowAct &a : list)
        ids.append(a.id);
    const QString key = tab.id.toString() + u'|' + ids.join(u',');
    // The same ids rebuild the buttons all the same: the actions carry new code.
    for (MPaintButton *b : std::as_const(acts))
        Kit::dispose(b);
    acts.clear();
    actsKey = key;
    // Actions past MAX_ACTS get no button.
    for (qsizetype i = 0; i < list.size() && i < MAX_ACTS; ++i) {
        const RowAct act = list[i];
        const TopBarStyle &st = TOPBAR;
        const QFont font = Kit::font(st.actText);
        const QString label = I18n::t(act.label);
        // The label's width is rounded up and padded by 12 in all: 50.2 gives 51 + 12 = 63, while
        // 30 gives 42 and is raised to the minimum of 46.
        const int wide = std::max(st.actMinWidth, int(std::ceil(Kit::textWidth(label, font))) + int(2 * st.actPad));
        auto *b = new MPaintButton(
            QSize(wide, st.actHeight),
            [act, label, font](QPainter &p, const QRectF &box, bool hover) {
                const TopBarStyle &st = TOPBAR;
                if (hover)
                    p.fillPath(Kit::rounded(box, st.radius), W::c().hover.now());
                const QColor ink = act.danger ? W::c().danger.now() : W::c().sub.now();
                // Centres icon, gap and label as one block. With a font height of 14 the block is
                // 32 high; in a button of 40 the icon starts at 4 and the label at 22.
                const qreal top = box.center().y() - (st.actIcon + st.actGap + QFontMetricsF(font).height()) / 2;
                Icon{act.icon, st.actIcon, ink, false}.paint(p, QPointF(box.center().x() - st.actIcon / 2, top));
                p.setFont(font);
                p.setPen(ink);
                const qreal room = box.width() - 2 * st.actPad;
                const QRectF line(box.left() + st.actPad, top + (st.actIcon + st.actGap), room,
                                  QFontMetricsF(font).height());
                p.drawText(line, Qt::AlignCenter, Kit::elide(label, font, room));
            },
            act.run, actsRow);
        // Its words are drawn, and cut short when long: a reader and the tooltip say them whole.
        b->setAccessibleName(label);
        b->setToolTip(label);
        b->setAccessibleDescription(act.about);
        actsBox->addWidget(b);
        acts.append(b);
    }
    // A hidden row takes no space in the bar's layout, so a tab without actions leaves no gap for
    // them.
    actsRow->setVisible(!acts.isEmpty());
}

void MTopBar::submit()
{
    // With a row highlighted, Return belongs to the list, which is told so by a step of 0.
    if (navAt()) {
        sendMove(0);
        return;
    }
    const QString text = trimmedQuery(field->text());
    if (text.isEmpty())
        return;
    MSearch::keep(app, std::nullopt, text);
    // One character is enough here, although the found list opens only from two.
    router.go(MScreen::search(text));
    // Losing the focus closes any open list through eventFilter() and followDrop(); the text stays
    // in the field.
    field->clearFocus();
}

void MTopBar::sendMove(int step)
{
    // The growing number sets two equal steps in a row apart.
    move = NavMove{move.n + 1, step};
    // The list may close and go while it takes the move.
    if (nav)
        nav->move(step);
    else if (recentList)
        recentList->move(step);
}

// Reached from the Escape key and from either list's closeRequested. Dropping the focus closes the
// list; the change of text that follows runs followDrop() again, which finds no focus and opens
// nothing.
void MTopBar::escape()
{
    // Leaving first, so that the empty field opens no recent list on its way out.
    field->clearFocus();
    field->clear();
}

bool MTopBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field) {
        if (event->type() == QEvent::FocusOut) {
            search->update();
            // Qt has already moved the focus when it sends this event, so hasFocus() gives the new
            // state to followDrop() and to the repaint of the ring.
            followDrop(false);
        } else if (event->type() == QEvent::FocusIn) {
            search->update();
            followDrop(false);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // An empty recent list has no row to move to, so the arrow keys are then left to the
            // line edit.
            const bool canMove = navShown() || (recentShown() && recentN >= 1);
            if (key->key() == Qt::Key_Escape) {
                escape();
                return true;
            }
            if (key->key() == Qt::Key_Down && canMove) {
                sendMove(1);
                return true;
            }
            // Up works only once a row is highlighted; the first move into a list is made with
            // Down.
            if (key->key() == Qt::Key_Up && canMove && navAt()) {
                sendMove(-1);
                return true;
            }
        }
    } else if (watched == search && event->type() == QEvent::LayoutDirectionChange) {
        placeSearch();
    } else if (watched == search && event->type() == QEvent::Paint) {
        QPainter p(search);
        Kit::HighQuality hq(p);
        const TopBarStyle &st = TOPBAR;
        const qreal in = st.searchInset;
        const QRectF box = QRectF(search->rect()).adjusted(in, in, -in, -in);
        p.fillPath(Kit::rounded(box, st.radius), st.searchFill.now());
        if (field->hasFocus())
            Kit::strokeRounded(p, box, st.radius, st.searchFocus, st.searchRing.now(), true);
        const bool rtl = search->layoutDirection() == Qt::RightToLeft;
        // The magnifier spans 8 to 20, ahead of the text at 26; from right to left it spans 180 to
        // 192 of the 200.
        const QRectF glass = Kit::mirrored(QRectF(st.glassPad, 0, st.glass, search->height()), search->width(), rtl);
        Kit::paintSymbol(p, Kit::Symbol::Magnifier, glass, st.glass, st.glassInk.now(), false, rtl);
        // Stops the plain widget's own painting. The line edit and the clear button are children
        // and paint themselves on top.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MTopBar::placeSearch()
{
    // The magnifier's room on the leading side: layout margins do not follow the
    // reading direction by themselves.
    const bool rtl = search->layoutDirection() == Qt::RightToLeft;
    const int lead = searchLead();
    const int trail = TOPBAR.searchTrail;
    // Gives left 26 and right 8, or left 8 and right 26 from right to left.
    searchLayout->setContentsMargins(rtl ? trail : lead, 0, rtl ? lead : trail, 0);
}

void MTopBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().deskBar.now());
    p.fillRect(QRectF(0, height() - 1, width(), 1), W::c().deskLine.now());
}

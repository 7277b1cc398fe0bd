/*
 * Draws the list of received papers and keeps the floating pick menu, the confirmation and the
 * expense editor in step with one ReceivedModel. Clicks, keys and sheet callbacks only call the
 * model; its changed signal, the pick's onChanged and a language change all lead to schedule(),
 * then to one render() from the event loop. render() builds the page content anew through
 * content(), group() and row(), and follow() then brings the parts outside the page in line with
 * the model. Those parts outlive a redraw, so follow() remembers which question and which paper
 * they were made for.
 */
#include "Desktop/Received/MReceived.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/expenses/ExpMailLogic.h"
#include "Core/ui/received/ReceivedModel.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpMailChip.h"
#include "Desktop/Expenses/ExpMailThumb.h"
#include "Desktop/Expenses/ExpPickViews.h"
#include "Desktop/Expenses/MMailboxSheet.h"
#include "Desktop/Expenses/MWhatsAppSheet.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLineF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

// The style is built on the first call and then shared by reference, so callers may keep the
// reference, as the lambdas in content() do.
const MReceivedStyle &M_RECEIVED()
{
    static const MReceivedStyle style;
    return style;
}

namespace {

// The received message's card: the list card colour under rounded corners.
class ReceivedCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const MReceivedStyle &st = M_RECEIVED();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is asked for at each paint and not stored in the widget, so a repaint is
        // enough to show a new value.
        p.setBrush(st.listCard.now());
        p.drawRoundedRect(QRectF(rect()), st.cardRadius, st.cardRadius);
    }
};

// One paper's row: hover, a long press, a click; its background follows the pick.
// Tab reaches it and Return or Space does what a click does; a reader hears the
// words it shows.
class ReceivedRow : public MHandButton
{
public:
    // The two mouse handlers below do not call the base class, so clicked comes from the keyboard
    // and a mouse click runs onClick just once.
    ReceivedRow(bool picked, bool dim, QWidget *parent = nullptr) : MHandButton(parent), isPicked(picked)
    {
        const MReceivedStyle &st = M_RECEIVED();
        setFixedHeight(st.rowHeight);
        // The mouse's click is the release below, after no long press; the keys' is this.
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (onClick)
                onClick();
        });
        // The timer has two uses: running out means a long press, and still running at the release
        // means the press can count as a click.
        press.setSingleShot(true);
        press.setInterval(st.longPressMs);
        QObject::connect(&press, &QTimer::timeout, this, [this] {
            // Set before the callback, so the release that follows a long press is not taken for a
            // click as well.
            held = true;
            if (onLongPress)
                onLongPress();
        });
        if (dim) {
            // The effect fades the whole row with its child widgets, and the row owns it once it
            // is set.
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(st.dimmed);
            setGraphicsEffect(fade);
        }
    }

    // Any of these callbacks may be left empty; each is checked before it is called.
    std::function<void()> onClick;
    std::function<void()> onLongPress;
    std::function<void(bool)> onHover;
    // True while some paper of the list is picked, not just this one; the hover background is then
    // left out.
    bool anyPicked = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The picked background wins over hover, so a picked row looks the same with the mouse on
        // it.
        if (isPicked)
            p.fillRect(rect(), M_RECEIVED().picked.now());
        else if (hovered && !anyPicked)
            p.fillRect(rect(), W::c().hover.now());
    }
    void enterEvent(QEnterEvent *) override { setHover(true); }
    void leaveEvent(QEvent *) override { setHover(false); }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        held = false;
        start = e->position();
        press.start();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // Moving too far from the start stops the timer, which rules out the long press and the
        // click together, since the release asks for a running timer. Coming back to the start
        // does not revive the press.
        if (press.isActive() && QLineF(start, e->position()).length() > M_RECEIVED().longPressSlop)
            press.stop();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // Read before stop(), after which isActive() would be false for every release.
        const bool wasPressing = press.isActive();
        press.stop();
        // A click needs a release inside the row, before the long press time is up and without a
        // drag. A release with no left press before it finds the timer idle and does nothing.
        if (!held && wasPressing && rect().contains(e->position().toPoint()) && onClick)
            onClick();
    }

private:
    void setHover(bool on)
    {
        // A repeated enter or leave is dropped here, so onHover hears real changes only.
        if (hovered == on)
            return;
        hovered = on;
        if (onHover)
            onHover(on);
        update();
    }

    bool isPicked;
    bool hovered = false;
    bool held = false;
    QPointF start;
    QTimer press;
};

// Puts a count into the {0} of a text: 3 in "{0} עמודים" gives "3 עמודים".
QString arg(const QString &text, qint64 n)
{
    return I18n::t(text, {QString::number(n)});
}

// The title of a WhatsApp message: "וואטסאפ מ" and the sender, with a "-" in
// Hebrew before a title that does not start with a Hebrew letter.
QString whatsAppTitle(const QString &title)
{
    QString joined = QStringLiteral("וואטסאפ מ");
    // The empty check guards at(0), which needs at least one character.
    if (I18n::lang() == u"he" && !title.isEmpty()) {
        const char16_t first = title.at(0).unicode();
        // The range is Unicode's Hebrew block. In Hebrew, "דואר" gives "וואטסאפ מדואר", while
        // "Shop" gives "וואטסאפ מ-Shop"; a title that starts with a digit gets the "-" too.
        if (first < 0x0590 || first > 0x05FF)
            joined += u'-';
    }
    return I18n::t(joined + title);
}

} // namespace

// Signals are connected and a first drawing is made before state->start(), so the page has content
// at once and no change made by the start is missed.
MReceived::MReceived(AppModel &a, MRouter &router, QWidget *parent)
    : QWidget(parent), app(a), state(std::make_shared<ReceivedModel>(a))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::received).title(), this);
    page->setShowNew(true);
    page->setBack(true);
    box->addWidget(page);

    // The header's ways in: the intake mailbox and the WhatsApp box.
    auto *ways = new QWidget;
    auto *waysRow = new QHBoxLayout(ways);
    waysRow->setContentsMargins(0, 0, 0, 0);
    auto *mail = new MBtn(QStringLiteral("חשבוניות במייל"), MBtnKind::grey, [this] { openMailbox(); });
    mail->setSmall(true);
    mail->setIcon(Icons::Mail());
    waysRow->addWidget(mail);
    auto *wa = new MBtn(QStringLiteral("וואטסאפ"), MBtnKind::grey, [this] { openWhatsApp(); });
    wa->setSmall(true);
    wa->setIcon(Icons::WhatsApp());
    waysRow->addWidget(wa);
    page->setTrailing(ways);

    ExpPick &pick = state->pick();
    ReceivedModel *m = state.get();
    // The menu is a child of this widget and not of the page content, so it stays through every
    // redraw; follow() shows it while something is picked.
    menu = new ExpPickMenu([m] { m->menuDelete(); }, [m] { m->menuOk(); }, [m] { m->menuJoin(); }, this);
    menu->hide();

    // Without a focus policy this widget could not take the keyboard, and Escape in
    // keyPressEvent() relies on that.
    setFocusPolicy(Qt::StrongFocus);
    connect(state.get(), &ReceivedModel::changed, this, &MReceived::schedule);
    connect(&pick, &ExpPick::onChanged, this, &MReceived::schedule);
    connect(&app, &AppModel::langChanged, this, &MReceived::schedule);
    render();
    state->start();
}

// The model is stopped and cut off first, so nothing it signals can schedule a drawing during the
// teardown. The editor is deleted here because its callbacks hold a plain pointer to the model,
// and child widgets would otherwise go only after the members, state among them.
MReceived::~MReceived()
{
    state->stop();
    disconnect(state.get(), nullptr, this, nullptr);
    disconnect(&state->pick(), nullptr, this, nullptr);
    delete sheet.data();
}

// Null when no question is on show; follow() makes and deletes the sheet, so callers should not
// keep the pointer.
ExpAskSheet *MReceived::askSheet() const
{
    return ask;
}

// Null when no paper is open. The pointer is good until follow() sees another paper, or none,
// opened.
MExpenseSheet *MReceived::editor() const
{
    return sheet;
}

// The mailbox and WhatsApp sheets share the one intakeSheet pointer, so while either is up both
// header buttons do nothing.
void MReceived::openMailbox()
{
    if (intakeSheet)
        return;
    QPointer<MReceived> self(this);
    // The callback checks self because it may run after this widget is gone. deleteLater() keeps
    // the sheet alive until control is back in the event loop, so the sheet can close itself from
    // its own code.
    intakeSheet = new MMailboxSheet(app, [self] {
        if (self && self->intakeSheet)
            self->intakeSheet->deleteLater();
    }, this);
    intakeSheet->show();
}

// Works as openMailbox() does, on the same pointer, so the two sheets are not up together.
void MReceived::openWhatsApp()
{
    if (intakeSheet)
        return;
    QPointer<MReceived> self(this);
    intakeSheet = new MWhatsAppSheet(app, [self] {
        if (self && self->intakeSheet)
            self->intakeSheet->deleteLater();
    }, this);
    intakeSheet->show();
}

void MReceived::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves the pick, unless a question or the editor is on show (they
    // answer it themselves).
    const ReceivedModel &m = *state;
    if (event->key() == Qt::Key_Escape && !m.pick().on().isEmpty() && m.asking().isEmpty() && !m.open()) {
        state->pick().setOn({});
        event->accept();
        return;
    }
    // Other keys, and Escape with nothing to leave, go on to QWidget's own handling.
    QWidget::keyPressEvent(event);
}

void MReceived::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout holds the menu, so its place has to be worked out again at each new size.
    placeMenu();
}

// Centres the menu on the bottom edge: a menu 300 wide in a window 1000 wide starts at x = 350.
// The size is settled first because both coordinates use it, and raise() keeps the menu above the
// page.
void MReceived::placeMenu()
{
    menu->adjustSize();
    menu->move((width() - menu->width()) / 2, height() - menu->height());
    menu->raise();
}

void MReceived::schedule()
{
    // Drawn anew from the event loop: a change often comes from a click on a row
    // that the new drawing replaces.
    if (scheduled)
        return;
    // Further changes before the timer fires find this set and add nothing, so five changes in one
    // turn give one drawing.
    scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before render(), so a change raised while drawing schedules another one and is
        // not lost.
        scheduled = false;
        render();
    });
}

void MReceived::render()
{
    // The map points at row widgets that the new content replaces, so it is emptied before row()
    // fills it again.
    rows.clear();
    page->setContent(content());
    follow();
}

// Sheets are remade only when the question or the opened paper's id differs from the last one
// seen. An ordinary redraw therefore leaves an open editor, and what was typed in it, alone.
void MReceived::follow()
{
    const ReceivedModel &m = *state;
    const bool picking = !m.pick().on().isEmpty();
    menu->setVisible(picking);
    if (picking) {
        const QHash<QString, DocState> st = m.states();
        bool anyReady = false;
        // One ready paper among those picked is enough to turn the OK button on. contains()
        // matters because value() would answer a default DocState for a paper that has none.
        for (const MailItem &i : m.picked())
            anyReady = anyReady || (st.contains(i.id) && st.value(i.id) == DocState::ready);
        menu->setOkOn(anyReady);
        // Joining needs at least two papers.
        menu->setJoinOn(m.pick().on().size() > 1);
        placeMenu();
    }

    // The confirmation, made for the question on show.
    if (m.asking() != askedFor) {
        // Deleting at once is fine here: a click in the sheet reaches this code through
        // schedule(), after its handler has returned. With no sheet the pointer is null and delete
        // does nothing.
        delete ask.data();
        askedFor = m.asking();
        if (!askedFor.isEmpty()) {
            const QList<MailItem> picked = m.picked();
            const qint64 n = picked.size();
            ReceivedModel *model = state.get();
            // The answers only tell the model; the sheet itself goes when asking() changes and
            // follow() runs again.
            const auto yes = [model] { model->confirm(); };
            const auto no = [model] { model->setAsking(QString()); };
            if (askedFor == u"del") {
                // A single paper gets its own singular title and body; other counts go through the
                // plural title and the plural body.
                ask = n == 1 ? new ExpAskSheet(QStringLiteral("למחוק חשבונית אחת מהרשימה?"),
                                               I18n::t(QStringLiteral("היא לא נשמרה כהוצאה, ותימחק מהרשימה.")),
                                               QStringLiteral("מחיקה"), true, yes, no, this)
                             : new ExpAskSheet(I18n::plural(n, QStringLiteral("למחוק חשבונית אחת מהרשימה?"),
                                                            QStringLiteral("למחוק {0} חשבוניות מהרשימה?")),
                                               I18n::t(QStringLiteral("הן לא נשמרו כהוצאות, ויימחקו מהרשימה.")),
                                               QStringLiteral("מחיקה"), true, yes, no, this);
            } else {
                // The question names the pages of the joined document, added over the picked
                // papers: papers of 2 and 3 pages make 5.
                qint64 pages = 0;
                for (const MailItem &i : picked)
                    pages += expMailPages(i);
                ask = new ExpAskSheet(arg(QStringLiteral("איחוד {0} למסמך אחד?"), n),
                                      I18n::plural(pages, QStringLiteral("עמוד אחד, לפי הסדר שבחרתם. אי אפשר להפריד אחר כך."),
                                                   QStringLiteral("{0} עמודים, לפי הסדר שבחרתם. אי אפשר להפריד אחר כך.")),
                                      QStringLiteral("איחוד"), false, yes, no, this);
            }
            ask->show();
            ask->raise();
        }
    }

    // The editor, made for the paper opened.
    const QString openId = m.open() ? m.open()->id : QString();
    // Compared by id, so new data for the same paper does not replace its editor. An empty id
    // means nothing is open, and the old editor is then just deleted.
    if (openId != sheetFor) {
        delete sheet.data();
        sheetFor = openId;
        if (m.open()) {
            // A copy, so the editor's parameters do not depend on the model's own item staying
            // put.
            const MailItem item = *m.open();
            const bool saved = item.state == u"saved";
            MExpenseSheet::Params p;
            // A saved paper opens as its expense; one still waiting opens as the received item.
            if (saved)
                p.expense = item.expense;
            else
                p.item = item;
            // The place among the papers, when the model has one: the pair 2 and 5 reads "2 מתוך
            // 5".
            if (const auto place = m.openPlace())
                p.count = I18n::t(QStringLiteral("{0} מתוך {1}"),
                                  {QString::number(place->first), QString::number(place->second)});
            ReceivedModel *model = state.get();
            // Both endings go to editorDone(), which is told whether the expense was saved.
            p.onClose = [model] { model->editorDone(false); };
            p.onSaved = [model] { model->editorDone(true); };
            sheet = new MExpenseSheet(app, std::move(p), this);
        }
    }
}

// Picks one of four views: the error, loading, the empty text or the list. Missing groups mean
// nothing has loaded yet, unlike an empty list. The error is shown only while there are no groups,
// so a list already loaded stays on the page.
QWidget *MReceived::content()
{
    const MReceivedStyle &st = M_RECEIVED();
    const ReceivedModel &m = *state;
    if (!m.groups()) {
        if (m.error()) {
            ReceivedModel *model = state.get();
            return new MError(*m.error(), [model] { model->bumpReload(); });
        }
        return new MLoading;
    }
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    if (m.groups()->isEmpty()) {
        col->addSpacing(st.emptyTop);
        auto *empty = new MText(QStringLiteral("אין כרגע חשבוניות שהתקבלו שצריך לעבור עליהן"));
        empty->setColor(W::c().sub);
        empty->setAlign(MText::Align::Center);
        empty->setMaxLines(0);
        col->addWidget(empty);
        col->addStretch();
        return body;
    }
    col->setSpacing(st.gap);
    const bool picking = !m.pick().on().isEmpty();
    const QList<MailItem> waiting = m.waiting();
    const QList<MailItem> ready = m.ready();
    // While papers are picked, the pick bar takes the place of the approve-all button.
    if (picking) {
        auto *bar = new ExpPickBar(state->pick());
        bar->setAll(m.choosable());
        bar->setContentsMargins(st.tickInset, 0, st.tickInset, 0);
        // During a save the button stays even if no ready paper is left, to show that work is
        // going on.
        col->addWidget(bar);
    } else if (!ready.isEmpty() || m.saving()) {
        ReceivedModel *model = state.get();
        auto *all = new MBtn(arg(QStringLiteral("אשר הכול ({0})"), ready.size()), MBtnKind::blue,
                             [model, ready] { model->save(ready, 0); });
        all->setWide(true);
        all->setBusy(m.saving());
        all->setDisabled(m.saving());
        col->addWidget(all);
    }
    // Read once and passed down, so all rows of one drawing show the same set of states.
    const QHash<QString, DocState> states = m.states();
    for (const MailGroup &g : *m.groups())
        col->addWidget(group(g, states));
    auto inset = [&st](QWidget *w) {
        auto *holder = new QWidget;
        auto *h = new QHBoxLayout(holder);
        h->setContentsMargins(st.inset, 0, st.inset, 0);
        h->addWidget(w);
        return holder;
    };
    // The hint is shown only where picking several makes sense: at least two papers waiting and no
    // pick begun.
    if (!picking && waiting.size() >= 2) {
        auto *hint = new MText(QStringLiteral("לחיצה ארוכה על שורה כדי לבחור כמה"));
        hint->setFont(st.small);
        hint->setColor(W::c().muted);
        col->addWidget(inset(hint));
    }
    if (!m.listErr().isEmpty()) {
        auto *err = new MText(m.listErr());
        err->setColor(W::c().danger);
        err->setMaxLines(0);
        KitAccess::markMessage(err); // told to a reader as it shows
        col->addWidget(inset(err));
    }
    if (picking)
        col->addSpacing(st.pickRoom);
    col->addStretch();
    return body;
}

// Builds one message: a heading line with icon, title and time, then a card holding its papers.
QWidget *MReceived::group(const MailGroup &g, const QHash<QString, DocState> &states)
{
    const MReceivedStyle &st = M_RECEIVED();
    auto *block = new QWidget;
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.cardTop);

    auto *head = new QWidget;
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(st.inset, 0, st.inset, 0);
    line->setSpacing(st.headGap);
    // Any channel other than these two gets the mail icon.
    const IconDef &icon = g.channel == u"whatsapp" ? Icons::WhatsApp()
                          : g.channel == u"share"  ? Icons::Share()
                                                   : Icons::Mail();
    line->addWidget(new MIcon(icon, st.headIcon, W::c().sub), 0, Qt::AlignVCenter);
    // A message without a subject is titled by its sender.
    const QString title = g.subject.isEmpty() ? g.from : g.subject;
    auto *name = new MText(g.channel == u"whatsapp" ? whatsAppTitle(title) : title);
    name->setVerbatim(true);
    name->setFont(st.head);
    name->setColor(W::c().ink);
    line->addWidget(name, 0, Qt::AlignVCenter);
    const QString when = mailWhen(g.receivedAt, israelToday());
    if (!when.isEmpty()) {
        auto *at = new MText(QStringLiteral("· ") + when);
        at->setVerbatim(true);
        at->setFont(st.when);
        at->setColor(W::c().sub);
        line->addWidget(at, 0, Qt::AlignVCenter);
    }
    line->addStretch();
    col->addWidget(head);

    auto *card = new ReceivedCard;
    auto *rowsBox = new QVBoxLayout(card);
    rowsBox->setContentsMargins(0, 0, 0, 0);
    rowsBox->setSpacing(0);
    for (qsizetype i = 0; i < g.items.size(); ++i) {
        // Lines go between rows only: three papers get two lines, and a single paper none.
        if (i > 0) {
            auto *sep = new QWidget;
            auto *h = new QHBoxLayout(sep);
            h->setContentsMargins(st.inset, 0, st.inset, 0);
            h->addWidget(new MRowLine);
            rowsBox->addWidget(sep);
        }
        rowsBox->addWidget(row(g.items[i], states));
    }
    col->addWidget(card);
    return block;
}

// Builds one paper's row from the model as it is now. The picked number and the flags are fixed
// into the widget, so a change to them shows through a new drawing, not by updating the row.
QWidget *MReceived::row(const MailItem &item, const QHash<QString, DocState> &states)
{
    const MReceivedStyle &st = M_RECEIVED();
    const ReceivedModel &m = *state;
    // A paper without a state of its own shows as unread.
    const auto found = states.constFind(item.id);
    // Kept apart from the state itself: the chip shows unread in both cases, but the "fill in
    // yourselves" text below is only for a paper known to be unread.
    const bool known = found != states.cend();
    const DocState s = known ? *found : DocState::unread;
    const bool can = m.can(item);
    const bool picking = !m.pick().on().isEmpty();
    const int number = m.pick().number(item.id);
    const bool saved = item.state == u"saved";

    // A number of 1 or more means the paper is picked. While picking, papers that cannot be picked
    // are dimmed.
    auto *r = new ReceivedRow(number >= 1, picking && !can);
    r->anyPicked = picking;
    rows.insert(item.id, r);
    auto *line = new QHBoxLayout(r);
    line->setContentsMargins(st.inset, 0, st.inset, 0);
    line->setSpacing(st.rowGap);

    auto *tick = new ExpTick;
    // Without a pick going on, the tick of a paper not picked waits for the mouse; onHover below
    // brings it out.
    tick->set(number, can && picking, false);
    line->addWidget(tick, 0, Qt::AlignVCenter);
    line->addWidget(new ExpMailThumb(app, item), 0, Qt::AlignVCenter);

    // The summary: a saved expense, else the reading.
    QString supplier, date, reference;
    // A saved paper that carries no expense falls through to its reading, and with neither the
    // three texts stay empty.
    if (saved && item.expense) {
        supplier = item.expense->supplierName;
        date = item.expense->date;
        reference = item.expense->reference;
    } else if (item.doc) {
        supplier = item.doc->read.supplierName;
        date = item.doc->read.date;
        reference = item.doc->read.reference;
    }
    QString name = supplier;
    // With no supplier the file's name stands in, or an empty name if there is no file either.
    if (isBlank(name))
        name = item.file ? item.file->name : QString();
    QString sub;
    if (known && s == DocState::unread) {
        sub = I18n::t(QStringLiteral("מלאו בעצמכם"));
    } else {
        QStringList parts;
        if (!date.isEmpty())
            parts.append(heDateShort(date));
        const qint64 pages = expMailPages(item);
        // The page count pushes out the reference: a paper of 3 pages shows its date and "3
        // עמודים", while one of a single page shows its date and reference. Empty parts are left
        // out, so no stray dot appears.
        if (pages >= 2)
            parts.append(arg(QStringLiteral("{0} עמודים"), pages));
        else if (!reference.isEmpty())
            parts.append(reference);
        sub = parts.join(QStringLiteral(" · "));
    }

    auto *textCol = new QVBoxLayout;
    textCol->setSpacing(st.nameGap);
    auto *nameText = new MText(name);
    nameText->setVerbatim(true);
    nameText->setFont(st.name);
    nameText->setColor(W::c().ink);
    textCol->addWidget(nameText);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(st.chipGap);
    if (saved)
        chips->addWidget(new ExpMailTag(QStringLiteral("נשמרה")));
    else
        chips->addWidget(new ExpMailChip(s,
                                         item.doc && item.doc->read.missingPage.has_value()));
    if (!sub.isEmpty()) {
        auto *subText = new MText(sub);
        subText->setVerbatim(true);
        subText->setFont(st.small);
        subText->setColor(W::c().muted);
        chips->addWidget(subText, 1);
    } else {
        // Takes up the width the text would have filled, so the chip is not stretched or moved.
        chips->addStretch();
    }
    textCol->addLayout(chips);
    line->addLayout(textCol, 1);

    // A paper without an amount gets no amount column, and a zero VAT leaves just the total.
    if (const std::optional<ExpMailAmount> amount = expMailAmount(item)) {
        auto *amountCol = new QVBoxLayout;
        amountCol->setSpacing(st.amountGap);
        amountCol->addWidget(new AgorotAmount(money(amount->total, u"ILS"), st.amountSize, 400), 0, Qt::AlignTrailing);
        if (!amount->vat.isZero()) {
            const QString vat = money(amount->vat, u"ILS");
            // Outside Hebrew a longer wording, with the amount already in it, goes through the
            // translation as one text.
            auto *vatText = new MText(I18n::lang() == u"he" ? QStringLiteral("מע״מ ") + vat
                                                             : I18n::t(QStringLiteral("שורת הוצאה: מע״מ ") + vat));
            vatText->setVerbatim(true);
            vatText->setFont(st.small);
            vatText->setColor(W::c().muted);
            amountCol->addWidget(vatText, 0, Qt::AlignTrailing);
        }
        line->addLayout(amountCol);
    }

    ReceivedModel *model = state.get();
    QPointer<ExpTick> tickRef(tick);
    // Hover shows the tick of a paper that can be picked, and leaving hides it again unless a pick
    // is going on. The guarded pointer covers a hover change that comes while the row is being
    // taken down.
    r->onHover = [tickRef, can, picking, number](bool on) {
        if (tickRef)
            tickRef->set(number, can && (picking || on), can && on);
    };
    // The item is held by copy, so the click still has its paper if the model's list changes
    // before the row is redrawn.
    r->onClick = [model, item] { model->click(item); };
    r->onLongPress = [model, item] { model->longPress(item); };
    // The tick reports to tickClick(), apart from the row's own click(). With the model as
    // context, the connection ends when either the tick or the model goes.
    connect(tick, &ExpTick::clicked, model, [model, item] { model->tickClick(item); });
    return r;
}

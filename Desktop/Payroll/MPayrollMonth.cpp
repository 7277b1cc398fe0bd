/*
 * Draws one payroll month and lets the user fill it in: the summary files, the amounts read from
 * them, and the state of the payslips and of form 102. The data lives in PayrollStore as an open
 * edit, a saved month, or both, and the edit's amounts win when there are both. Store signals pass
 * through later() to redraw(), which compares shape() with what was last drawn and then either
 * refreshes the group totals or has build() make the whole body again. Input goes the other way,
 * into store calls whose signals bring the page round again. Since a rebuild replaces the widgets,
 * what must outlive one sits in members or in the store, and callbacks that answer late hold
 * guarded pointers or copies.
 */
#include "Desktop/Payroll/MPayrollMonth.h"

#include "Core/data/I18n.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/payroll/PayrollRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Payroll/MPayrollTick.h"
#include "Desktop/Payroll/PayrollAsk.h"
#include "Desktop/Payroll/PayrollFilePick.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The sizes and type faces of this page, in one place so that the cards and rows built by separate
// methods stay aligned.
struct MonthStyle
{
    qreal cardPad = 22;
    qreal errorPad = 30;
    int columnGap = 16;
    int summaryGap = 8;
    int readGap = 10;
    int statusGap = 4;
    int groupTop = 6;
    Type::Face note = Type::caption;
    Type::Face small = Type::compact;
    Type::Face groupTitle = Type::control.at(Type::REGULAR);
    Type::Face groupTotal = Type::control.at(Type::SEMIBOLD);
    Type::Face fileName = Type::callout;
    Type::Face badge = Type::compact.at(Type::SEMIBOLD);
    int badgeSide = 6;
    qreal removeCircle = 26;
    qreal removeIcon = 12;
    int badgeV = 2;
    int paidTop = 4;      // over the paid mark's button
    int buttonGap = 10;
    int fileGap = 8;      // between a file's name, its badge and its links
};
const MonthStyle PR_MONTH;

// The permission looked for by mayEdit(), which decides whether the upload, removal, reminder and
// 102 controls are drawn.
const QString MONTH_EDIT_RIGHT = QStringLiteral("payroll.edit");

// Makes a parentless widget with a vertical layout; the layout it is added to takes ownership.
// Callers cast its layout() to QVBoxLayout with static_cast to reach stretches and nested layouts,
// so the layout type here must not change.
QWidget *column(int gap)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    return w;
}

// The trailing stretch takes up the spare width, so a button in a full-width card keeps its own
// size. The layout has no parent until the caller adds it to another one.
QHBoxLayout *natural(QWidget *w)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(w);
    row->addStretch(1);
    return row;
}

// The remove control of a file row: a soft circle with a cross.
class RemoveDot : public MHandButton
{
public:
    explicit RemoveDot(std::function<void()> action)
    {
        setAction(std::move(action));
        setFixedSize(int(PR_MONTH.removeCircle), int(PR_MONTH.removeCircle));
        Kit::tip(this, QStringLiteral("הסרה"));
        Kit::speak(this, QStringLiteral("הסרה"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(hovered() ? W::c().hover : W::c().soft));
        p.drawEllipse(QRectF(rect()));
        const qreal s = PR_MONTH.removeIcon;
        // Centres the cross in the circle: with a side of 26 and an icon of 12, it starts (26 -
        // 12) / 2 = 7 from the left and from the top.
        Kit::paintIcon(p, Icons::Close(), QRectF((width() - s) / 2, (height() - s) / 2, s, s), QColor(W::c().sub), false);
    }
};

// The "חדש" badge of a file uploaded in this edit.
class NewBadge : public QWidget
{
public:
    NewBadge()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(PR_MONTH.badgeSide, PR_MONTH.badgeV, PR_MONTH.badgeSide, PR_MONTH.badgeV);
        row->addWidget(Kit::text(QStringLiteral("חדש"), PR_MONTH.badge, W::c().accent));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // A corner radius of half the height gives round ends whatever height the text face leads
        // to.
        p.fillPath(Kit::rounded(QRectF(rect()), height() / 2.0), QColor(W::c().tintBlueWash));
    }
};

} // namespace

// The key is the text carried by the screen and is empty when the screen has none; showEvent()
// loads the month by it.
MPayrollMonth::MPayrollMonth(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), store(AppStores::of(app).feature<PayrollStore>()), key(screen.text().value_or(QString()))
{
    setObjectName(QStringLiteral("MPayrollMonth"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::payrollMonth).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    // All four signals go to later() and not straight to redraw(), so a store call that raises
    // several of them costs one redraw.
    connect(&store, &PayrollStore::editChanged, this, &MPayrollMonth::later);
    connect(&store, &PayrollStore::monthChanged, this, &MPayrollMonth::later);
    connect(&store, &PayrollStore::savingChanged, this, &MPayrollMonth::later);
    connect(&app, &AppModel::meChanged, this, &MPayrollMonth::later);
    // An edit may already be open in the store, for instance after an upload made elsewhere. Its
    // month is put into the typed text, and its key is noted so that redraw() does not take it for
    // a new edit. An edit with a locked month has no month field, so there is nothing to fill.
    if (store.edit() && !store.edit()->monthLocked) {
        typed = PayrollRules::shownOf(store.edit()->month);
        editKey = store.edit()->key;
    }
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { later(); });
}

MPayrollMonth::~MPayrollMonth()
{
    // The task started by picked() holds the model, a guarded pointer and copied strings, never a
    // raw pointer to this page. Any other task put into this scope should keep to the same rule.
    tasks.release();
}

// Finds a field by the object name that readCard() and addAmount() give it, such as "field:month";
// null when that field is not drawn, as in the view of a saved month.
MFloatField *MPayrollMonth::field(const QString &k) const
{
    return findChild<MFloatField *>(u"field:" + k);
}

// False as well while no user is loaded. The answer is part of shape(), so a change in permissions
// redraws the controls that depend on it.
bool MPayrollMonth::mayEdit() const
{
    return app.me() && app.me()->permissions.contains(MONTH_EDIT_RIGHT);
}

void MPayrollMonth::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The month field is set back to the edit's own month at each showing, so text left half typed
    // from an earlier visit does not stay beside a different stored month.
    if (store.edit() && !store.edit()->monthLocked) {
        typed = PayrollRules::shownOf(store.edit()->month);
        editKey = store.edit()->key;
        later();
    }
    // The answers may arrive after the page or the router is gone, hence the guarded pointers.
    // Going back needs just the router, so that callback does not depend on this page.
    const QPointer<MPayrollMonth> self(this);
    const QPointer<MRouter> to(&router);
    store.loadMonth(
        key,
        [to] {
            if (to)
                to->back();
        },
        [self](const QString &message) {
            if (!self)
                return;
            // The message is drawn by build() when there is neither an edit nor a month; otherwise
            // the content stays in view.
            self->error = message;
            self->later();
        });
}

// Store changes arrive while a field is being typed into: the form is looked at
// again from the event loop, never under the field's own key press.
void MPayrollMonth::later()
{
    // One redraw is enough for any number of calls made before the event loop runs, because
    // redraw() reads the store's state at that time and not at the time of the signal.
    if (pending)
        return;
    pending = true;
    // With this page as the timer's context, a redraw still waiting when the page is destroyed is
    // dropped.
    QTimer::singleShot(0, this, [this] {
        // Cleared before redraw(), so that a change raised during the drawing can queue another
        // pass.
        pending = false;
        redraw();
    });
}

// Writes down as one string what decides which widgets exist and which fixed texts they show.
// Equal strings mean that the body can stay. Anything new that build() draws from the store must
// be added here, or the page will go on showing the old state. The amounts of an edit are mostly
// left out on purpose: typing them must not rebuild the form, and updateTotals() covers their
// sums.
QString MPayrollMonth::shape() const
{
    QStringList parts;
    // An unset flag still adds "-", so the parts keep their places and two different flags cannot
    // produce the same string.
    const auto flag = [&](bool on, char mark) { parts.append(on ? QString(QLatin1Char(mark)) : QStringLiteral("-")); };
    flag(mayEdit(), 'E');
    flag(store.saving(), 'S');
    parts.append(error.value_or(QStringLiteral("~")));
    if (const auto &e = store.edit()) {
        // The head count is included because the card's heading shows it, and updateTotals() does
        // not touch that heading. Typing in that field therefore rebuilds the form, and build()
        // puts the cursor back.
        parts << QStringLiteral("edit") << e->key << e->miss.join(u',') << e->kind << e->readError
              << e->amounts.value(QStringLiteral("employees"));
        flag(e->monthLocked, 'L');
        flag(e->month.isEmpty(), '0');
        flag(e->existing, 'X');
        flag(e->remind, 'R');
        // An unsure field counts by its name while it is empty and as an empty part once filled.
        // Typing its first character changes the shape and takes the hint away; the second
        // character changes nothing here.
        for (const QString &k : e->unsure)
            parts.append(e->amounts.value(k).isEmpty() ? k : QString());
        for (const PayrollCheck &c : e->checks)
            parts << c.field << c.text;
        for (const PayrollFile &f : e->uploads)
            parts << f.id << f.name << f.kind;
    }
    if (const auto &m = store.month()) {
        parts << QStringLiteral("month") << m->id << m->month << m->paid102At << m->due102.toString()
              << m->amounts.value(QStringLiteral("employees"));
        flag(m->remind102, 'R');
        for (const PayrollFile &f : m->files)
            parts << f.id << f.name << f.kind;
        for (const PayrollCheck &c : m->checks)
            parts << c.field << c.text;
        // A saved month shows group sums and not single amounts, so the sums are enough to notice
        // a change in its figures.
        for (const PayrollFields::Group &g : PayrollFields::GROUPS())
            parts.append(g.sum(m->amounts).toString());
    }
    // The separator is a control character, so that ordinary text in names and messages does not
    // run into the neighbouring parts.
    return parts.join(QChar(0x1f));
}

void MPayrollMonth::redraw()
{
    const auto &edit = store.edit();
    // The typed text is replaced just when the edit's key changes. While the key stays the same
    // the user's own text is kept, even when it does not yet make a full month.
    if (edit && !edit->monthLocked && edit->key != editKey) {
        // A new edit (an upload): the month field shows what was read.
        typed = PayrollRules::shownOf(edit->month);
        editKey = edit->key;
    }
    const QString titleKey = edit ? edit->month : store.month() ? store.month()->month : key;
    // Set before the shape is compared, because the title follows the edit's month at once while
    // the shape notes just whether that month is empty.
    page->setTitle(PayrollRules::title(titleKey));
    const QString now = shape();
    // The check for content makes the first call build the body whatever the shape is.
    if (now == shown && page->content()) {
        updateTotals();
        return;
    }
    shown = now;
    build();
}

// Replaces the whole body. The focus has to be read before setContent() and given back after it,
// since the widgets that held it are replaced in between.
void MPayrollMonth::build()
{
    // Keep the place being typed at across the rebuild, and the keyboard on the
    // status line whose tick box it pressed (the line drawn anew with its answer).
    QString focusName;
    QString tickName;
    int cursor = 0;
    if (auto *line = qobject_cast<QLineEdit *>(window()->focusWidget())) {
        // The keyboard is on the inner line edit while the name is on the MFloatField around it,
        // so the search climbs through the parents until it meets a "field:" name.
        for (QWidget *w = line; w && w != this; w = w->parentWidget()) {
            if (w->objectName().startsWith(u"field:")) {
                focusName = w->objectName();
                cursor = line->cursorPosition();
                break;
            }
        }
    }
    for (auto *tick : findChildren<MPayrollTick *>())
        if (tick->tickBox()->hasFocus() && !tick->objectName().isEmpty())
            tickName = tick->objectName();
    // These entries belong to the body being replaced; readCard() fills the list again with the
    // new labels.
    totals.clear();
    auto *w = column(PR_MONTH.columnGap);
    w->setObjectName(QStringLiteral("payrollMonthBody"));
    const auto &edit = store.edit();
    const auto &month = store.month();
    // With nothing to show yet, the card holds the load error if there is one and the loading mark
    // otherwise.
    if (!edit && !month) {
        auto *card = new MCard(PR_MONTH.errorPad);
        if (error)
            card->addWidget(Kit::text(*error, PR_MONTH.note, W::c().ink, {.verbatim = true, .lines = 0}));
        else
            card->addWidget(new MLoading);
        w->layout()->addWidget(card);
    } else {
        w->layout()->addWidget(content(edit, month));
    }
    static_cast<QVBoxLayout *>(w->layout())->addStretch(1);
    page->setContent(w);
    if (!focusName.isEmpty()) {
        // The new field carries the old one's name, so the name leads to its replacement. If the
        // new body has no such field, the focus is left alone.
        if (auto *f = findChild<MFloatField *>(focusName)) {
            f->edit()->setFocus();
            f->edit()->setCursorPosition(cursor);
        }
    }
    if (!tickName.isEmpty()) {
        // The line may have come back without a box that the keyboard can reach, so its focus
        // policy is asked first.
        if (auto *tick = findChild<MPayrollTick *>(tickName); tick && tick->tickBox()->focusPolicy() & Qt::TabFocus)
            tick->tickBox()->setFocus(Qt::OtherFocusReason);
    }
    // The amounts opened in place for editing: the button pressed is gone with the
    // page drawn anew, and the user came to type the first amount.
    if (toAmounts && edit) {
        toAmounts = false;
        // Read-only fields are passed over: while a save is running all of them are read-only, and
        // then no field takes the focus.
        for (MFloatField *f : findChildren<MFloatField *>())
            if (f->objectName().startsWith(u"field:") && !f->edit()->isReadOnly()) {
                f->edit()->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
}

QWidget *MPayrollMonth::content(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month)
{
    QList<PayrollFile> files;
    if (edit)
        files = edit->uploads;
    // The saved month's files join the list when there is no edit, or when the edit is tied to its
    // month. With such an edit, one new upload and two saved files give three files, the new one
    // first. An edit with a free month lists its own uploads alone.
    if (month && (!edit || edit->monthLocked))
        files += month->files;
    auto *w = column(PR_MONTH.columnGap);
    w->layout()->addWidget(summaryCard(edit, files));
    w->layout()->addWidget(readCard(edit, month));
    w->layout()->addWidget(statusCard(edit, month, files));
    if (QWidget *b = bottom(edit, month))
        w->layout()->addWidget(b);
    return w;
}

// Lists the summary files out of the mixed list, then the warnings of the edit, then the upload
// button.
QWidget *MPayrollMonth::summaryCard(const std::optional<PayrollEdit> &edit, const QList<PayrollFile> &files)
{
    auto *card = new MCard(PR_MONTH.cardPad);
    card->setObjectName(QStringLiteral("summaryCard"));
    card->addWidget(new MCardHead(QStringLiteral("הסיכום מתוכנת השכר")));
    auto *list = column(PR_MONTH.summaryGap);
    bool any = false;
    for (const PayrollFile &f : files) {
        if (f.kind != u"summary")
            continue;
        any = true;
        // A file is new when its id is among the edit's uploads. This decides between the badge
        // and the download link in fileRow(), and how removeAsked() removes it.
        const bool isNew = edit && std::any_of(edit->uploads.cbegin(), edit->uploads.cend(),
                                               [&](const PayrollFile &u) { return u.id == f.id; });
        list->layout()->addWidget(fileRow(f, isNew));
    }
    // The list is still empty here, so the hint becomes its first line.
    if (!any)
        static_cast<QVBoxLayout *>(list->layout())
            ->insertWidget(0, Kit::text(QStringLiteral("מעלים את דוח הסיכום החודשי (PDF, צילום או אקסל) מתוכנת השכר או ממי שמכין לכם תלושים."),
                                        PR_MONTH.note, W::c().sub, {.lines = 0}));
    if (edit && !edit->readError.isEmpty())
        list->layout()->addWidget(Kit::text(edit->readError, PR_MONTH.note, W::c().warn, {.lines = 0}));
    if (edit && edit->kind == u"payslips")
        list->layout()->addWidget(Kit::text(QStringLiteral("זה נראה כמו תלושים ולא כמו דוח הסיכום של החודש. אפשר למלא את הסכומים ביד מהסיכום, ולצרף את הקובץ כתלושים."),
                                            PR_MONTH.note, W::c().warn, {.lines = 0}));
    if (edit && edit->existing)
        list->layout()->addWidget(Kit::text(QStringLiteral("השכר של החודש הזה כבר נרשם. השמירה תחליף אותו."), PR_MONTH.note,
                                            W::c().sub, {.lines = 0}));
    if (mayEdit()) {
        auto *btn = new MBtn(any ? QStringLiteral("העלאת דוח אחר") : QStringLiteral("העלאת דוח הסיכום"), MBtnKind::grey,
                             [this] { picked(QStringLiteral("summary")); });
        btn->setObjectName(QStringLiteral("uploadSummary"));
        static_cast<QVBoxLayout *>(list->layout())->addLayout(natural(btn));
    }
    card->addWidget(list);
    return card;
}

// Has two forms. With an edit it draws the fields to fill in, and for a saved month just the group
// totals with their checks. Amounts and checks are both taken from the edit first, then from the
// month, and are empty when there is neither.
QWidget *MPayrollMonth::readCard(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month)
{
    const PayrollFields::Amounts amounts = edit ? edit->amounts : month ? month->amounts : PayrollFields::Amounts();
    const QList<PayrollCheck> checks = edit ? edit->checks : month ? month->checks : QList<PayrollCheck>();
    auto *card = new MCard(PR_MONTH.cardPad);
    card->setObjectName(QStringLiteral("readCard"));
    auto *head = new QHBoxLayout;
    head->addWidget(new MCardHead(QStringLiteral("מה נקלט")), 1);
    const QString employees = amounts.value(QStringLiteral("employees"));
    if (!employees.isEmpty())
        head->addWidget(Kit::composed([employees] { return PayrollRules::employeesText(employees); }, PR_MONTH.small,
                                      W::c().sub));
    card->contentLayout()->addLayout(head);
    auto *list = column(PR_MONTH.readGap);
    if (edit && !edit->monthLocked) {
        auto *f = new MFloatField(QStringLiteral("חודש השכר (10/2026)"), W::c().card);
        f->setObjectName(QStringLiteral("field:month"));
        f->setLtr(true);
        // Filled before the signal is connected, so that the form's own filling is not taken for
        // typing and sent to the store.
        f->setText(typed);
        f->edit()->setReadOnly(store.saving());
        connect(f, &MFloatField::textChanged, this, &MPayrollMonth::monthTyped);
        list->layout()->addWidget(f);
        if (edit->month.isEmpty())
            list->layout()->addWidget(Kit::text(QStringLiteral("לא נקרא בבירור, מלאו מהדוח"), PR_MONTH.small, W::c().warn));
    }
    checksOf(list->layout(), QStringLiteral("month"), checks);
    const QList<PayrollFields::Group> &groups = PayrollFields::GROUPS();
    for (int g = 0; g < groups.size(); ++g) {
        const PayrollFields::Group &group = groups[g];
        // During an edit, a group marked selfRow gets no title and total line, as its field stands
        // for itself. In the view of a saved month it does get one, because no fields are drawn
        // there.
        if (!(edit && group.selfRow)) {
            auto *line = new QHBoxLayout;
            line->setContentsMargins(0, PR_MONTH.groupTop, 0, 0);
            line->addWidget(Kit::text(group.title, PR_MONTH.groupTitle, W::c().ink));
            line->addStretch(1);
            MText *total = Kit::text(PayrollRules::prMoney(group.sum(amounts)), PR_MONTH.groupTotal, W::c().ink,
                                     {.verbatim = true});
            total->setObjectName(u"total:" + QString::number(g));
            line->addWidget(total);
            // Keeps the label together with its group's index, so that updateTotals() can sum the
            // right group even though some groups have no label.
            totals.append({QPointer<MText>(total), g});
            static_cast<QVBoxLayout *>(list->layout())->addLayout(line);
        }
        // Without fields to hang them on, the checks of a group's fields go under its total.
        if (!edit) {
            for (const QString &k : group.fields)
                checksOf(list->layout(), k, checks);
            continue;
        }
        if (group.note)
            list->layout()->addWidget(Kit::text(*group.note, PR_MONTH.note, W::c().muted, {.lines = 0}));
        for (const QString &k : group.fields)
            addAmount(list->layout(), *edit, k);
    }
    card->addWidget(list);
    return card;
}

// Draws one amount with its hints. The store gets the text as typed, through setAmount(), and its
// signal leads to updateTotals() or to a rebuild.
void MPayrollMonth::addAmount(QLayout *into, const PayrollEdit &edit, const QString &k)
{
    // A key without a label shows the key itself.
    const QString label = PayrollFields::LABEL().value(k, k);
    auto *f = new MFloatField(label, W::c().card);
    f->setObjectName(u"field:" + k);
    // The head count is the one field that is not money.
    f->setAmount(k != u"employees");
    f->setLtr(true);
    f->setText(edit.amounts.value(k));
    f->edit()->setReadOnly(store.saving());
    connect(f, &MFloatField::textChanged, this, [this, k](const QString &t) { store.setAmount(k, t); });
    into->addWidget(f);
    // A missing value takes precedence over an unsure one, so a field gets at most one of the two
    // hints. The unsure hint goes once the field has text, which is the same condition that
    // shape() uses.
    if (edit.miss.contains(k))
        into->addWidget(Kit::text(QStringLiteral("חסר. מלאו מהדוח, גם אפס."), PR_MONTH.small, W::c().danger));
    else if (edit.unsure.contains(k) && edit.amounts.value(k).isEmpty())
        into->addWidget(Kit::text(QStringLiteral("לא נקרא בבירור, מלאו מהדוח"), PR_MONTH.small, W::c().warn));
    checksOf(into, k, edit.checks);
}

void MPayrollMonth::checksOf(QLayout *into, const QString &field, const QList<PayrollCheck> &checks)
{
    for (const PayrollCheck &c : checks) {
        if (c.field == field)
            into->addWidget(Kit::text(c.text, PR_MONTH.small, W::c().warn, {.verbatim = true, .lines = 0}));
    }
}

// Changes the sums in place while the user types, leaving the fields and the cursor alone. It must
// choose its amounts in the same order as readCard(), edit first and then month.
void MPayrollMonth::updateTotals()
{
    const auto &edit = store.edit();
    const auto &month = store.month();
    const PayrollFields::Amounts amounts = edit ? edit->amounts : month ? month->amounts : PayrollFields::Amounts();
    for (const auto &[label, g] : totals) {
        // The guarded pointer is null if the label has been deleted since it was noted.
        if (label)
            label->setText(PayrollRules::prMoney(PayrollFields::GROUPS()[g].sum(amounts)));
    }
}

QWidget *MPayrollMonth::statusCard(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month,
                                   const QList<PayrollFile> &files)
{
    auto *card = new MCard(PR_MONTH.cardPad);
    card->setObjectName(QStringLiteral("statusCard"));
    auto *list = column(PR_MONTH.statusGap);
    auto *booked = new MPayrollTick(true, QStringLiteral("נרשם כהוצאות שכר לחודש"), {});
    booked->setObjectName(QStringLiteral("bookedLine"));
    list->layout()->addWidget(booked);
    QList<PayrollFile> slips;
    for (const PayrollFile &f : files) {
        if (f.kind == u"payslips")
            slips.append(f);
    }
    // The button is made before the line because the line takes it in; it stays null for a user
    // who may not edit.
    MBtn *more = nullptr;
    if (mayEdit()) {
        more = new MBtn(slips.isEmpty() ? QStringLiteral("צירוף תלושים") : QStringLiteral("עוד תלושים"), MBtnKind::grey,
                        [this] { picked(QStringLiteral("payslips")); });
        more->setSmall(true);
        more->setObjectName(QStringLiteral("addPayslips"));
    }
    auto *slipLine = new MPayrollTick(!slips.isEmpty(), slips.isEmpty() ? QStringLiteral("התלושים") : QStringLiteral("התלושים מצורפים"),
                                 {}, more);
    slipLine->setObjectName(QStringLiteral("payslipsLine"));
    list->layout()->addWidget(slipLine);
    for (const PayrollFile &f : slips) {
        const bool isNew = edit && std::any_of(edit->uploads.cbegin(), edit->uploads.cend(),
                                               [&](const PayrollFile &u) { return u.id == f.id; });
        list->layout()->addWidget(fileRow(f, isNew));
    }
    // The paid line is for a saved month. An open edit goes to the other branch, even if the month
    // behind it is marked as paid, and shows its own reminder.
    if (!edit && month && !month->paid102At.isEmpty()) {
        MBtn *undo = nullptr;
        if (mayEdit()) {
            undo = new MBtn(QStringLiteral("ביטול"), MBtnKind::grey, [this] { store.set102(false, std::nullopt); });
            undo->setSmall(true);
            undo->setObjectName(QStringLiteral("unpaid102"));
        }
        auto *paid = new MPayrollTick(true, QStringLiteral("ה-102 שולם"), {}, undo);
        paid->setObjectName(QStringLiteral("paid102Line"));
        list->layout()->addWidget(paid);
    } else {
        // During an edit this is the edit's own choice; otherwise it is the saved month's, and
        // false without a month.
        const bool on = edit ? edit->remind : month && month->remind102;
        // Stays empty for a user who may not edit, and the line is then drawn without an action.
        std::function<void()> click;
        if (mayEdit()) {
            // In an edit the click changes the edit's reminder through flipRemind(). On a saved
            // month it calls set102() with the opposite of the state drawn and with nullopt in the
            // place of the paid mark. The captured state stays current because remind102 is part
            // of shape(), so a change draws the line again with a new action.
            if (edit)
                click = [this] { store.flipRemind(); };
            else
                click = [this, on] { store.set102(std::nullopt, !on); };
        }
        auto *remind = new MPayrollTick(on, QStringLiteral("תזכורת לתשלום ה-102 עד ה-15"), click);
        remind->setObjectName(QStringLiteral("remindLine"));
        list->layout()->addWidget(remind);
        // The paid mark is offered on a saved month with an amount due; with nothing due there is
        // no button.
        if (!edit && month && month->due102 > Decimal() && mayEdit()) {
            auto *mark = new MBtn(QStringLiteral("סימון שה-102 שולם"), MBtnKind::grey,
                                  [this] { store.set102(true, std::nullopt); });
            mark->setSmall(true);
            mark->setObjectName(QStringLiteral("paid102"));
            auto *row = natural(mark);
            row->setContentsMargins(0, PR_MONTH.paidTop, 0, 0);
            static_cast<QVBoxLayout *>(list->layout())->addLayout(row);
        }
    }
    card->addWidget(list);
    return card;
}

// Returns the save button during an edit, the edit and delete buttons for a saved month, or null
// when there is nothing to offer; content() then adds no row.
QWidget *MPayrollMonth::bottom(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month)
{
    if (edit) {
        auto *save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { saveAsked(false, false); });
        save->setObjectName(QStringLiteral("savePayroll"));
        save->setWide(true);
        // The saving state is part of shape(), so the button is drawn again when a save starts and
        // when it ends.
        save->setBusy(store.saving());
        return save;
    }
    if (!month || !mayEdit())
        return nullptr;
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PR_MONTH.buttonGap);
    auto *edit2 = new MBtn(QStringLiteral("עריכת הסכומים"), MBtnKind::grey, [this] {
        // Leaves word for build() to put the keyboard on the first amount once the edit is drawn;
        // this button will be gone by then.
        toAmounts = true;
        store.editSaved();
    });
    edit2->setObjectName(QStringLiteral("editAmounts"));
    row->addWidget(edit2);
    // The parameter refers to the store's own value, which may change before the click, so the
    // button keeps a copy.
    const PayrollMonth m = *month;
    auto *del = new MBtn(QStringLiteral("מחיקת החודש"), MBtnKind::danger, [this, m] { deleteAsked(m); });
    del->setObjectName(QStringLiteral("deleteMonth"));
    row->addWidget(del);
    row->addStretch(1);
    return w;
}

// A new upload shows the badge in place of the download link. A file without an id gets neither a
// link nor a remove control, as both actions need the id. The name shown here comes from
// shownName(), while download() starts from the full one.
QWidget *MPayrollMonth::fileRow(const PayrollFile &file, bool isNew)
{
    auto *w = new QWidget;
    w->setObjectName(u"file:" + file.id);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PR_MONTH.fileGap);
    const QString name = PayrollRules::shownName(file.name);
    row->addWidget(Kit::text(name, PR_MONTH.fileName, W::c().ink, {.verbatim = true}), 1);
    // The rows' buttons say the same words: a reader hears which file each acts on.
    if (isNew) {
        row->addWidget(new NewBadge);
    } else if (!file.id.isEmpty()) {
        auto *get = new MBtn(QStringLiteral("הורדה"), MBtnKind::link, [this, file] { download(file); });
        get->setSmall(true);
        get->setObjectName(QStringLiteral("download"));
        get->setAccessibleDescription(name);
        row->addWidget(get);
    }
    if (mayEdit() && !file.id.isEmpty()) {
        auto *dot = new RemoveDot([this, file, isNew] { removeAsked(file, isNew); });
        dot->setObjectName(QStringLiteral("removeFile"));
        dot->setAccessibleDescription(name);
        row->addWidget(dot);
    }
    return w;
}

// Splits the text into the form to show and the month to store. The shown form is kept in the
// typed member, so a rebuild during typing puts the same text back.
void MPayrollMonth::monthTyped(const QString &text)
{
    const PayrollRules::Typed t = PayrollRules::typed(text);
    typed = t.shown;
    if (auto *f = field(QStringLiteral("month")); f && f->text() != t.shown) {
        const QString shownNow = t.shown;
        // The field is corrected from the event loop, outside its own change signal. The field is
        // the timer's context, so the correction is dropped if a rebuild deletes the field first.
        QTimer::singleShot(0, f, [f, shownNow] { f->setText(shownNow); });
    }
    store.setEditMonth(t.month);
}

void MPayrollMonth::picked(const QString &kind)
{
    // Noted before the file panel opens, so that payslips go to the edit or month that was open
    // when the button was pressed. With an edit open its key is passed and the saved month is
    // empty; without one it is the reverse.
    const QString editKeyNow = store.edit() ? store.edit()->key : QString();
    const QString savedNow = !store.edit() && store.month() ? store.month()->month : QString();
    AppModel *model = &app;
    const QPointer<MPayrollMonth> self(this);
    // The captures belong to the lambda and not to the coroutine's frame, so this relies on the
    // scope keeping the lambda alive until the task ends.
    tasks.start([model, self, kind, editKeyNow, savedNow]() -> Task<void> {
        auto picking = PayrollFilePick::pick(self, *model);
        std::optional<PayrollFilePick::Ready> ready = co_await std::move(picking);
        // Nothing was picked, so nothing is uploaded and the store stays as it was.
        if (!ready)
            co_return;
        // The store is reached through the model and not through the page, so the upload does not
        // depend on the page still being there after the wait.
        PayrollStore &s = AppStores::of(*model).feature<PayrollStore>();
        if (kind == u"summary")
            s.uploadSummary(ready->bytes, ready->name);
        else
            s.uploadPayslips(ready->bytes, ready->name, editKeyNow, savedNow);
    });
}

// The button starts with both flags false. If the store refuses, refused() asks the user and calls
// this again with the flags from the refusal: one with replace set leads to a second call with
// (true, false).
void MPayrollMonth::saveAsked(bool replace, bool otherBusiness)
{
    const QPointer<MPayrollMonth> self(this);
    store.save(replace, otherBusiness, [self](const PayrollStore::Refused &r) {
        if (self)
            QTimer::singleShot(0, self, [self, r] {
                if (self)
                    self->refused(r);
            });
    });
}

void MPayrollMonth::refused(const PayrollStore::Refused &r)
{
    // The refusal can name its own confirm button; an empty name falls back to the word for
    // saving.
    const PayrollAsk::Question q{r.message, QString(),
                                 I18n::t(r.button.isEmpty() ? QStringLiteral("שמירה") : r.button),
                                 I18n::t(QStringLiteral("ביטול"))};
    // The flags come wholly from this refusal and are not added to those of the earlier call, so a
    // later refusal has to carry everything that the next try needs.
    PayrollAsk::confirm(this, q, [this, replace = r.replace, other = r.otherBusiness] { saveAsked(replace, other); });
}

// Asks first and deletes after a yes. The month's key is copied into the answer, so the month
// deleted is the one named in the question, whatever the store holds by then.
void MPayrollMonth::deleteAsked(const PayrollMonth &m)
{
    const PayrollAsk::Question q{I18n::t(u"למחוק את השכר של " + PayrollRules::monthName(m.month) + u"?"),
                                 I18n::t(QStringLiteral("ההוצאות של החודש והקבצים שצורפו יימחקו.")),
                                 I18n::t(QStringLiteral("מחיקה")), I18n::t(QStringLiteral("ביטול"))};
    PayrollAsk::confirm(this, q, [this, month = m.month] {
        // The store may answer after this page is gone, so the way back holds the router alone,
        // behind a guarded pointer.
        const QPointer<MRouter> to(&router);
        store.deleteMonth(month, [to] {
            if (to)
                to->back();
        });
    });
}

void MPayrollMonth::removeAsked(const PayrollFile &file, bool isNew)
{
    // A new upload is dropped from the edit at once. A file of a saved month is asked about first,
    // because agreeing deletes it from that month.
    if (isNew) {
        store.dropUpload(file.id);
        return;
    }
    // The month is settled before the question, so that the question and the removal speak of the
    // same one. The page's own key stands in when the store has no month.
    const QString month = store.month() ? store.month()->month : key;
    const PayrollAsk::Question q{I18n::t(u"להסיר את " + file.name + u" מ" + PayrollRules::monthName(month) + u"?"),
                                 I18n::t(QStringLiteral("הקובץ יימחק מהחודש. הסכומים וההוצאות לא משתנים.")),
                                 I18n::t(QStringLiteral("הסרה")), I18n::t(QStringLiteral("ביטול"))};
    PayrollAsk::confirm(this, q, [this, id = file.id, month] { store.removeSaved(id, month); });
}

void MPayrollMonth::download(const PayrollFile &file)
{
    // The stored name goes through safeFileName() before it is used for saving, with
    // "payroll-file" passed as the fallback.
    const QString name = safeFileName(file.name, u"payroll-file");
    // The saver is made now, while the page is there, and moves with the callback; the callback
    // itself holds no pointer to the page for when the bytes arrive.
    store.download(file.id, [name, save = FilePanels::saver(this)](const QByteArray &bytes) { save(bytes, name); });
}

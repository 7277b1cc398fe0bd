/*
 * Shows the office's register of client trust money as one page fed by RegisterModel. Each show of
 * the page starts a load, and the model's changed signal leads to redraw(), which shows a loading
 * view, an error with a retry, or the register. redraw() compares a key built from the book with
 * the key last drawn: a different key rebuilds the whole content, an equal one only updates the
 * check card in place. Buttons and fields call the model, and their results come back through the
 * same signal. The long lists get a function that describes a row by its index instead of
 * ready-made rows.
 */
#include "Desktop/Cases/MCaseTrust.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/cases/RegisterRules.h"
#include "Core/data/records/TrustBook.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MMark.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Cases/MCaseRowList.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct RegisterStyle
{
    int gap = 16; // between the register's cards and sections
    qreal pad = 22;
    qreal emptyPad = 18;
    qreal total = 15.4;
    int titleAbove = 4;   // over a section's title
    int sheetTop = 10;    // over the account sheet's fields
    int sheetGap = 12;    // between its fields, down and across
    int labelGap = 6;     // between a field's label and the field
    int buttonsGap = 9;   // between a sheet's stacked buttons
    int accountLines = 4; // between the account card's lines
    int checkGap = 10;    // between the check card's parts, and between its fields
    int tickGap = 5;      // between a check line's tick and its words
    qreal accountSheet = 460; // the account sheet's width
};

const RegisterStyle &registerStyle()
{
    static const RegisterStyle s;
    return s;
}

// Margins are zero because the cards and sheets around these columns bring their own padding; the
// gap alone separates the parts.
QVBoxLayout *regColumn(QWidget *w, int gap)
{
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    return box;
}

MText *sectionTitle(const QString &title)
{
    auto *t = Kit::text(title, Type::caption.at(Type::SEMIBOLD), W::c().sub);
    t->setContentsMargins(0, registerStyle().titleAbove, 0, 0);
    return t;
}

// The office's trust bank account: the bank, the branch and the account number,
// filled from the register's account when the sheet opens; what is typed stays
// while a save runs and after it fails.
class AccountSheet : public MSheet
{
public:
    // The account is read only for the starting values, and without one all three inputs start
    // empty. Later changes reach the sheet through sync() alone.
    AccountSheet(RegisterModel &model, const std::optional<TrustAccount> &a, std::function<void()> onClose,
                 QWidget *layer)
        : MSheet(QStringLiteral("חשבון הנאמנות"), registerStyle().accountSheet, onClose, layer), model(model)
    {
        setObjectName(QStringLiteral("accountSheet"));
        auto *body = new QWidget;
        const RegisterStyle &st = registerStyle();
        QVBoxLayout *col = regColumn(body, st.sheetGap);
        col->setContentsMargins(0, st.sheetTop, 0, 0);
        auto *bankBlock = new QWidget;
        QVBoxLayout *bankCol = regColumn(bankBlock, st.labelGap);
        bankCol->addWidget(Kit::text(QStringLiteral("הבנק"), Type::caption, W::c().sub));
        bank = new MSelect(std::nullopt, accountBankOptions());
        bank->setObjectName(QStringLiteral("accountBank"));
        Kit::speak(bank, QStringLiteral("הבנק")); // the caption above it
        bank->setValue(a ? a->bank : QString());
        bankCol->addWidget(bank);
        col->addWidget(bankBlock);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(st.sheetGap);
        branch = new MField(QStringLiteral("סניף"));
        branch->setObjectName(QStringLiteral("accountBranch"));
        branch->setLtr(true);
        branch->setText(a ? a->branch : QString());
        line->addWidget(branch, 1, Qt::AlignBottom);
        account = new MField(QStringLiteral("מספר חשבון"));
        account->setObjectName(QStringLiteral("accountNumber"));
        account->setLtr(true);
        account->setText(a ? a->account : QString());
        line->addWidget(account, 1, Qt::AlignBottom);
        col->addWidget(row);
        col->addWidget(Kit::text(
            QStringLiteral("החשבון בבנק שבו מוחזקים כספי הלקוחות. הוא מופיע בדף חשבון הפיקדון ובאישור ההפקדה."),
            Type::footnote, W::c().muted, {.lines = 0}));
        error = Kit::errorText(QString(), Type::caption, {.verbatim = true, .lines = 0});
        error->setObjectName(QStringLiteral("accountError"));
        error->hide();
        col->addWidget(error);
        addContent(body);
        auto *actions = new QWidget;
        QVBoxLayout *buttons = regColumn(actions, st.buttonsGap);
        // The constructor's parameter hides the member of the same name and is not captured, hence
        // this->model. onClose is handed to the model with the values instead of being called
        // here, so the click alone does not close the sheet and a failed save has a place to show
        // its error.
        save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this, onClose] {
            this->model.saveAccount(bank->value(), branch->text(), account->text(), onClose);
        });
        save->setObjectName(QStringLiteral("accountSave"));
        save->setWide(true);
        buttons->addWidget(save);
        auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
        cancel->setObjectName(QStringLiteral("accountCancel"));
        cancel->setWide(true);
        buttons->addWidget(cancel);
        setActions(actions);
    }

    // Called from redraw() at each change of the model. It does not touch the bank, branch or
    // number inputs, which is what keeps the typing. fit() comes last because showing or hiding
    // the error changes the height the body needs.
    void sync()
    {
        save->setBusy(model.accountBusy());
        error->setText(model.accountError().value_or(QString()));
        error->setVisible(model.accountError().has_value());
        fit();
    }

private:
    RegisterModel &model;
    MSelect *bank;
    MField *branch;
    MField *account;
    MText *error;
    MBtn *save;
};

} // namespace

MCaseTrust::MCaseTrust(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new RegisterModel(app))
{
    setObjectName(QStringLiteral("MCaseTrust"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::caseTrust).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    connect(m.get(), &RegisterModel::changed, this, &MCaseTrust::redraw);
    // Gives the page its first content without waiting for a signal; with no book yet that is the
    // loading view or the error.
    redraw();
}

MCaseTrust::~MCaseTrust()
{
    // Members are destroyed in reverse order, so drawnFor and accountSheet go before the model. A
    // signal sent while the model is torn down would run redraw() on members that no longer exist,
    // since the connection itself lasts until the QObject base is destroyed.
    m->disconnect(this);
}

void MCaseTrust::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loads at every show, not just the first, so coming back to the page refreshes the register.
    // The content already drawn stays up until the model reports a change.
    m->load();
}

MSheet *MCaseTrust::accountShown() const
{
    return accountSheet.data();
}

void MCaseTrust::openAccount()
{
    // One sheet at a time: a second request while it is open leaves the sheet and what was typed
    // in it as they are.
    if (accountSheet)
        return;
    // Without a loaded book the sheet opens empty, just as for an office that has no account yet.
    const std::optional<TrustAccount> a = m->book() ? m->book()->account : std::nullopt;
    auto *sheet = new AccountSheet(*m, a, [this] {
        Kit::dispose(accountSheet.data());
        // Cleared by hand so that openAccount() can build a new sheet at once, even if the old
        // widget is destroyed later.
        accountSheet = nullptr;
    }, this);
    accountSheet = sheet;
    sheet->show();
}

void MCaseTrust::redraw()
{
    // openAccount() is the only place that sets this pointer and it stores an AccountSheet, so the
    // cast holds. This runs before the return below, so the sheet gets its busy and error state
    // even when there is no book.
    if (auto *sheet = static_cast<AccountSheet *>(accountSheet.data()))
        sheet->sync();
    const auto &b = m->book();
    if (!b) {
        // With the key cleared, the next book is drawn even if it equals the last one shown.
        // checkBody is dropped because its card leaves with the content replaced below.
        drawnFor.clear();
        checkBody = nullptr;
        // The two branches are different classes, so one is cast to QWidget to give the expression
        // a common type.
        page->setContent(m->error() ? static_cast<QWidget *>(new MError(*m->error(), [this] { m->load(); }))
                                    : new MLoading);
        return;
    }
    // The whole page is drawn again when the register changes; typing a balance
    // only moves the card's lines.
    QString key = QString::number(b->rows.size()) + u'|' + QString::number(b->byCase.size()) + u'|'
                  + registerAccountLine(b->account) + u'|' + (m->checked() ? u'C' : u'-');
    // With 12 rows, 3 cases and a checked register the key starts as 12|3|, then the account line,
    // then |C. The check adds its month, end day and total, and once marked also the bank's day
    // and balance, so marking a month swaps the input form for the finished line. The balance
    // being typed is left out.
    if (b->check)
        key += b->check->month + b->check->until + b->check->casesTotal.toString()
               + (b->check->marked ? b->check->marked->asOf + b->check->marked->bankBalance.toString() : QString());
    // Counts alone would miss money that moves between cases: 500 taken from one and added to
    // another leaves the number of cases and the overall total the same, but changes two of these
    // parts.
    for (const TrustByCase &c : b->byCase)
        key += c.caseId + c.total.toString();
    if (key != drawnFor) {
        drawnFor = key;
        // Reset before content() runs, because checkCard() sets it only for a month that is not
        // marked yet. In the other cases it stays null and syncCheck() has nothing to do.
        checkBody = nullptr;
        page->setContent(content(*b));
    }
    // Runs after a rebuild too: checkCard() leaves the difference and error lines blank and relies
    // on this call to fill or hide them.
    syncCheck();
}

QWidget *MCaseTrust::content(const TrustBook &b)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("registerBody"));
    QVBoxLayout *col = regColumn(w, registerStyle().gap);
    col->addWidget(accountCard(b));
    // The check is dereferenced without a test of its own, so registerShowsCheck() may return true
    // only for a book that has one.
    if (registerShowsCheck(b))
        col->addWidget(checkCard(*b.check));
    if (!b.byCase.isEmpty())
        col->addWidget(byCase(b));
    col->addWidget(sectionTitle(QStringLiteral("כל התנועות")));
    col->addWidget(movements(b));
    col->addWidget(Kit::text(QStringLiteral("כל ההפקדות והמשיכות בכל התיקים. רישום בלבד, מחוץ להכנסות ולמע״מ."),
                             Type::footnote, W::c().muted, {.lines = 0}));
    auto *csv = new MBtn(QStringLiteral("הורדת הקובץ לרואה החשבון"), MBtnKind::grey,
                         [this] { m->csv(FilePanels::saver(this)); });
    csv->setObjectName(QStringLiteral("registerCsv"));
    csv->setSmall(true);
    col->addWidget(csv, 0, Qt::AlignLeading);
    // Takes up the spare height, so that a short register stays at the top instead of being spread
    // over the page.
    col->addStretch(1);
    return w;
}

QWidget *MCaseTrust::accountCard(const TrustBook &b)
{
    auto *card = new MCard(registerStyle().pad);
    card->setObjectName(QStringLiteral("accountCard"));
    card->contentLayout()->setSpacing(registerStyle().accountLines);
    auto *head = new QWidget;
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(Kit::text(QStringLiteral("חשבון הנאמנות"), Type::body.at(Type::HEAVY), W::c().ink), 1);
    // Users without the right get no button at all. For the others its label depends on whether
    // there is an account to edit or one to add.
    if (m->mayAccount()) {
        auto *edit = new MBtn(b.account ? QStringLiteral("עריכה") : QStringLiteral("הוספה"), MBtnKind::link,
                              [this] { openAccount(); });
        edit->setObjectName(QStringLiteral("accountEdit"));
        edit->setSmall(true);
        line->addWidget(edit);
    }
    card->addWidget(head);
    // The same line is part of the key in redraw(), so a saved change that alters this text also
    // redraws the card.
    auto *account = Kit::text(registerAccountLine(b.account), Type::caption, W::c().muted, {.verbatim = true});
    account->setObjectName(QStringLiteral("accountLine"));
    card->addWidget(account);
    return card;
}

QWidget *MCaseTrust::checkCard(const TrustCheck &c)
{
    auto *card = new MCard(registerStyle().pad);
    card->setObjectName(QStringLiteral("checkCard"));
    card->contentLayout()->setSpacing(registerStyle().checkGap);
    card->addWidget(Kit::text(lwFill(QStringLiteral("התאמה ל{0}"), checkMonthLabel(c)), Type::body.at(Type::HEAVY),
                              W::c().ink, {.verbatim = true}));
    auto *total = new QWidget;
    auto *line = new QHBoxLayout(total);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(Kit::text(QStringLiteral("סה״כ בפיקדונות לפי התיקים"), Type::callout, W::c().sub), 1);
    line->addWidget(new MAmount(lwAmount(c.casesTotal), registerStyle().total, Type::BOLD, W::c().ink));
    card->addWidget(total);
    // A marked month is final here: it shows the recorded balance and day, has no inputs, and
    // returns with checkBody still null.
    if (checkMarked(c)) {
        auto *done = Kit::text(lwFill(QStringLiteral("הותאם: היתרה בבנק ב-{0}, {1}"), checkDay(c.marked->asOf),
                                      checkIsolated(lwAmount(c.marked->bankBalance))),
                               Type::caption.at(Type::SEMIBOLD), W::c().ok, {.verbatim = true, .lines = 0});
        done->setObjectName(QStringLiteral("checkMarked"));
        card->addWidget(MMark::tickedLine(done, true, registerStyle().tickGap));
        return card;
    }
    // syncCheck() finds the parts below by their object names, so a name changed here must be
    // changed there as well.
    checkBody = new QWidget;
    QVBoxLayout *col = regColumn(checkBody, registerStyle().checkGap);
    auto *bal = new MField(lwFill(QStringLiteral("היתרה בבנק ב-{0}"), checkDay(c.until)));
    bal->setObjectName(QStringLiteral("checkBal"));
    bal->setAmount(true);
    bal->setLtr(true);
    bal->setText(m->bal());
    // Connected after the starting text is set, so restoring the model's balance is not sent back
    // to the model as typing. From here each edit goes to setBal().
    connect(bal, &MField::textChanged, this, [this](const QString &t) { m->setBal(t); });
    col->addWidget(bal);
    auto *diff = Kit::text(QString(), Type::caption.at(Type::SEMIBOLD), W::c().ok, {.verbatim = true, .lines = 0});
    diff->setObjectName(QStringLiteral("checkDiff"));
    // The tick after a difference of nothing, drawn apart from the line's words.
    QWidget *diffLine = MMark::tickedLine(diff, false, registerStyle().tickGap);
    diffLine->setObjectName(QStringLiteral("checkDiffLine"));
    col->addWidget(diffLine);
    // Built for every open month; syncCheck() decides whether it shows.
    auto *mark = new MBtn(lwFill(QStringLiteral("סימון {0} כמותאם"), checkMonthName(c)), MBtnKind::blue,
                          [this] { m->mark(); });
    mark->setObjectName(QStringLiteral("checkMark"));
    mark->setWide(true);
    col->addWidget(mark);
    auto *error = Kit::errorText(QString(), Type::caption, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("checkError"));
    col->addWidget(error);
    card->addWidget(checkBody);
    return card;
}

void MCaseTrust::syncCheck()
{
    // checkBody alone is not enough: the values come from the book's check, which must be there
    // before it is dereferenced.
    if (!checkBody || !m->book() || !m->book()->check)
        return;
    const TrustCheck &c = *m->book()->check;
    // Has no value when the balance yields no difference; the line, its tick and the mark button
    // are then all hidden. A difference of zero shows the line in the ok colour with its tick,
    // while one of 100 shows it in the danger colour without the tick and keeps the button hidden.
    const auto difference = checkDifference(c, m->bal());
    // While the user types, this returns the text the field has just sent. If the two ever differ,
    // the model's text wins.
    if (auto *bal = checkBody->findChild<MField *>(QStringLiteral("checkBal")))
        bal->setText(m->bal());
    if (auto *diff = checkBody->findChild<MText *>(QStringLiteral("checkDiff"))) {
        diff->setVisible(difference.has_value());
        // The tick has no name of its own, so it is looked up by type inside its line. checkCard()
        // creates that line together with the difference text, so it exists whenever the text was
        // found.
        if (auto *tick = checkBody->findChild<QWidget *>(QStringLiteral("checkDiffLine"))->findChild<MMark *>())
            tick->setVisible(difference && difference->isZero());
        if (difference) {
            diff->setText(checkDifferenceLine(*difference));
            diff->setColor(difference->isZero() ? W::c().ok : W::c().danger);
        }
    }
    if (auto *mark = checkBody->findChild<MBtn *>(QStringLiteral("checkMark"))) {
        // Needs a difference of exactly zero and the right to mark; a zero difference alone still
        // leaves the button hidden.
        mark->setVisible(difference && difference->isZero() && m->mayMark());
        mark->setBusy(m->busy());
    }
    if (auto *error = checkBody->findChild<MText *>(QStringLiteral("checkError"))) {
        error->setText(m->chkError().value_or(QString()));
        error->setVisible(m->chkError().has_value());
    }
}

QWidget *MCaseTrust::byCase(const TrustBook &b)
{
    auto *w = new QWidget;
    QVBoxLayout *col = regColumn(w, registerStyle().gap);
    col->addWidget(sectionTitle(QStringLiteral("לפי תיק")));
    // No padding and no spacing, so the rows reach the card's edges and the list alone sets the
    // distance between them.
    auto *card = new MCard(0);
    card->setObjectName(QStringLiteral("byCaseCard"));
    card->contentLayout()->setSpacing(0);
    auto *list = new MCaseRowList;
    list->setObjectName(QStringLiteral("byCaseList"));
    // The rows are drawn from the register's own list as they come into sight.
    const bool checked = m->checked();
    // The function runs after this method has returned, so it holds its own list instead of a
    // reference to the book. The checked flag is a snapshot, but it is part of the key in
    // redraw(), so a change of it builds new rows.
    list->setRows(b.byCase.size(), [cases = b.byCase, checked](qsizetype i) {
        const TrustByCase &c = cases.at(i);
        MCaseRowSpec spec;
        spec.title = c.clientName;
        spec.sub = registerSmall(c, checked);
        spec.amount = lwAmount(c.total);
        spec.amountColor = W::c().ink;
        return spec;
    });
    list->setAction([this, cases = b.byCase](qsizetype i) {
        const QString id = cases.at(i).caseId;
        // The open item is cleared and the tab is chosen before the router moves, so the case
        // screen finds both in place when it opens.
        AppStores::of(app).cases().shared().setOne(std::nullopt);
        AppStores::of(app).cases().shared().setTab(QStringLiteral("trust"));
        router.go(MScreen::lcase(id));
    });
    card->addWidget(list);
    col->addWidget(card);
    return w;
}

QWidget *MCaseTrust::movements(const TrustBook &b)
{
    // An empty register gets a padded card with a sentence in place of a list without rows.
    if (b.rows.isEmpty()) {
        auto *card = new MCard(registerStyle().emptyPad);
        card->setObjectName(QStringLiteral("movesCard"));
        card->addWidget(Kit::text(QStringLiteral("עוד אין תנועות פיקדון"), Type::caption, W::c().muted));
        return card;
    }
    auto *card = new MCard(0);
    card->setObjectName(QStringLiteral("movesCard"));
    card->contentLayout()->setSpacing(0);
    auto *list = new MCaseRowList;
    list->setObjectName(QStringLiteral("movesList"));
    // Newest first, each row drawn from the register's own list (shared, not
    // copied) when it comes into sight: a large register shows at once.
    list->setRows(b.rows.size(), [rows = b.rows](qsizetype i) {
        // The register's order is turned round by index, without building a reversed list: of 5
        // rows, index 0 reads row 4 and index 4 reads row 0.
        const RegisterRow &r = rows.at(rows.size() - 1 - i);
        MCaseRowSpec spec;
        spec.title = registerTitle(r);
        spec.sub = registerSub(r);
        spec.amount = registerAmount(r);
        // Pending is tested first, so a deposit still pending is muted and takes the ok colour
        // only once it no longer is. Other movements that are not incoming use plain ink.
        spec.amountColor = r.pending ? W::c().muted : registerIn(r) ? W::c().ok : W::c().ink;
        spec.note = registerNote(r);
        return spec;
    });
    card->addWidget(list);
    return card;
}

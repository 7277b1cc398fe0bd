/*
 * Shows one bank transaction and what can be done about its document: link, unlink, mark as
 * handled, or start a new receipt or expense. The shown state lives in a few members (inputs,
 * suggestions, face, detailsOn, making), and the setters end in rebuild(), which builds the whole
 * content anew from them. Suggestions arrive later from work->suggest and trigger another rebuild,
 * so the views must cope with not having them yet. Changes to the transaction go through the bank
 * model, and the updated record reaches the window through setTx. Callbacks that leave for another
 * screen call onClose first and then the router.
 */
#include "Desktop/Bank/BankTxWindow.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/bank/BankRules.h"
#include "Core/ui/bank/BankTxModel.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Bank/ChequeViews.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Components/MLinkWord.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Sizes, faces and colours of the window in one place. The pull values are applied as negative
// spacing, so each has to stay below gap or neighbouring items would overlap.
struct TxWindowStyle
{
    qreal width = 500;
    int padTop = 18;
    int pad = 22;
    int gap = 14;
    // Taken off the height the dialog reports before it becomes the scroll area's maximum, which
    // leaves room for what stands outside the scroll area, such as the title bar.
    qreal scrollLess = 70;
    qreal amountSize = 26;
    qreal amountWeight = 650;
    Type::Face meta = Type::footnote;
    Type::Face title = Type::footnote.at(Type::SEMIBOLD);
    Type::Face note = Type::caption;
    Type::Face grid = Type::footnote;
    Type::Face headline = Type::callout.at(Type::SEMIBOLD);
    Type::Face facts = Type::fine;
    Type::Face partLabel = Type::small;
    qreal linkSize = 14;
    qreal linkWeight = 600;
    Color ink = W::c().ink;
    Color faint = W::c().muted;
    Color second = W::c().sub;
    Color link = W::c().accent;
    Color danger = W::c().danger;
    Color credit = W::c().ok;
    Color invoiceFill = W::c().notePlain;
    Color partFill = W::c().raised;
    qreal cardRadius = 12;
    int chequeMin = 168;
    int gridTitleMin = 96;
    int gridTitleMax = 130;
    int partButtonMin = 210;
    int metaPull = 10;      // the summary sits this much closer under the amount
    int titlePull = 8;      // a section's title sits this much closer over what it names
    int chequeGap = 10;     // between the cheques' cards, across and down
    int detailsColGap = 12; // between the bank's details' names and values
    int detailsRowGap = 4;
    QMargins invoicePad{14, 12, 14, 12}; // inside the suggested invoice's card
    QMargins partPad{14, 12, 14, 14};    // inside the suggested part payment's card
    int cardLines = 8;      // between a suggestion card's lines
    int partLines = 6;      // between one invoice's rule, name, facts and button
    int partRuleBelow = 4;  // under that rule, beyond the lines' gap
    int unlinkGap = 10;     // between the unlink's two buttons
};

// Built on the first call and shared from then on. The constructor already needs it for the
// dialog's width, before the body of the window exists.
const TxWindowStyle &winStyle()
{
    static const TxWindowStyle s;
    return s;
}

// A suggestion card: a rounded fill (and for part payments the raised shadows).
class TxCard : public QWidget
{
public:
    TxCard(Color fill, bool raised) : fill(std::move(fill)), raised(raised) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A raised card gives up cashLiftRoom() at its bottom edge, because a widget can't paint
        // outside its own rectangle and the shadow needs that strip.
        const QRectF box = QRectF(rect()).adjusted(0, 0, 0, raised ? -cashLiftRoom() : 0);
        if (raised) {
            // The lift is painted before the fill, so the fill covers whatever part of it falls
            // inside the card.
            cashLiftPaint(p, box, winStyle().cardRadius);
        }
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(box, winStyle().cardRadius), fill.now());
    }

private:
    Color fill;
    bool raised;
};

// Blank parts are dropped before joining, so no separator is left dangling: "a", "", "b" gives "a
// · b", and a list of blanks gives an empty string. Callers can therefore append optional texts
// without testing them.
QString joinParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &s : parts) {
        if (!isBlank(s))
            kept.append(s);
    }
    return kept.join(QStringLiteral(" · "));
}

} // namespace

// The base class gets its own copy of onClose, since bases are initialised before members; only
// then is the parameter moved into the member. From there on the parameters in, onClose, onMake
// and onExpense are moved-from.
BankTxWindow::BankTxWindow(AppModel &app, MRouter &router, BankModel &m, Inputs in, std::function<void()> onClose,
                           std::function<void(const QString &, const std::optional<SuggestClient> &)> onMake,
                           std::function<void()> onExpense, QWidget *host)
    : BankDialog(winStyle().width, onClose, host), app(app), router(router), m(m), work(new BankTxModel(app)),
      inputs(std::move(in)),
      onClose(std::move(onClose)), onMake(std::move(onMake)), onExpense(std::move(onExpense))
{
    // Reads inputs.t and this->onClose, not the parameters: plain onClose here would name the
    // emptied parameter, which shadows the member.
    top = new BankDialogTop(titleOf(inputs.t), this->onClose);
    addWidget(top);
    scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    addWidget(scroll);
    // The content scrolls once it is taller than this limit. With a reported height of 600 the
    // scroll area may take 600 - 70 = 530.
    onHeight([this](qreal h) {
        if (scroll)
            scroll->setMaximumHeight(int(h - winStyle().scrollLess));
    });
    // The first build runs before the suggestions are asked for, so the window has content at once
    // and is built again when the answer comes.
    rebuild();
    loadSuggestions();
}

BankTxWindow::~BankTxWindow() = default;

bool BankTxWindow::can(const char *key) const
{
    return app.hasPermission(QString::fromLatin1(key));
}

// The payer or payee name wins, and the description stands in when the name is blank. meta()
// relies on the same choice to avoid showing the description twice.
QString BankTxWindow::titleOf(const BankTx &t)
{
    return isBlank(t.name) ? t.description : t.name;
}

// True when the transaction carries cheque records or its title contains one of the Hebrew words
// for a cheque. The match is anywhere in the title, and the last word is accepted with either a
// plain apostrophe or a geresh. Only the wording of the expense option depends on it here.
bool BankTxWindow::chequeGuess(const BankTx &t)
{
    static const QRegularExpression cheque(QStringLiteral("שיק|המחאה|צ['׳]ק"));
    return !t.cheques.isEmpty() || cheque.match(titleOf(t)).hasMatch();
}

// Takes a fresh record of the same transaction or a different one. With the same id the loaded
// suggestions are kept and just the views are rebuilt, so an update after classifying does not ask
// again.
void BankTxWindow::setTx(Inputs in)
{
    const bool other = in.t.id != inputs.t.id;
    inputs = std::move(in);
    if (other) {
        // Dropped before the new request, so that the rebuild below does not offer the previous
        // transaction's invoices or expenses for this one.
        suggestions.reset();
        loadSuggestions();
    }
    rebuild();
}

// Picks what rebuild() shows: "unlink", "linkdoc" or "linkexp"; any other text, "main" included,
// gives the main view. The old content is replaced here, so a click handler calling this must not
// touch its own widgets afterwards.
void BankTxWindow::setView(const QString &view)
{
    face = view;
    rebuild();
}

void BankTxWindow::setDetails(bool on)
{
    detailsOn = on;
    rebuild();
}

void BankTxWindow::loadSuggestions()
{
    const QString id = inputs.t.id;
    // Recorded before the call, so that the check in the callback also holds if the answer comes
    // back at once.
    suggestedFor = id;
    const QPointer<BankTxWindow> self(this);
    work->suggest(id, [self, id](const std::optional<BankSuggest> &answer) {
        // Two ways an answer can be out of date: the window is gone, or setTx has moved on to
        // another transaction. If A is asked, then B, a late answer for A finds suggestedFor equal
        // to B and is ignored.
        if (!self || self->suggestedFor != id)
            return;
        self->suggestions = answer;
        self->rebuild();
    });
}

// The summary line under the amount: date, description, details and account number. The
// description is left out when it already serves as the title, which is the case whenever the name
// is blank.
QString BankTxWindow::meta() const
{
    const BankTx &t = inputs.t;
    const QString title = titleOf(t);
    QStringList parts{heDate(t.date)};
    if (!isBlank(t.description) && t.description != title)
        parts.append(t.description);
    // Added without a test because joinParts drops it when blank.
    parts.append(t.details);
    if (inputs.account)
        parts.append(cashAcctNo(*inputs.account));
    return joinParts(parts);
}

// Name and value pairs for the details grid. The date row is unconditional; the others appear only
// when the record has a value, so the number of rows varies from one transaction to the next.
QList<std::pair<QString, QString>> BankTxWindow::detailRows() const
{
    const BankTx &t = inputs.t;
    QList<std::pair<QString, QString>> rows;
    rows.append({QStringLiteral("תאריך"), heDate(t.date)});
    if (t.valueDate)
        rows.append({QStringLiteral("תאריך ערך"), heDate(*t.valueDate)});
    if (!isBlank(t.description))
        rows.append({QStringLiteral("תיאור"), t.description});
    if (!isBlank(t.name))
        rows.append({QStringLiteral("שם"), t.name});
    if (!isBlank(t.details))
        rows.append({QStringLiteral("פרטים"), t.details});
    if (!isBlank(t.reference))
        rows.append({QStringLiteral("אסמכתא"), t.reference});
    // The label follows the direction of the money: "from account" for a credit, "to account" for
    // a debit.
    if (t.contra)
        rows.append({t.credit ? QStringLiteral("מחשבון") : QStringLiteral("לחשבון"), t.contra->label()});
    if (t.balance)
        rows.append({QStringLiteral("יתרה אחרי התנועה"), money(*t.balance, t.currency)});
    if (inputs.account) {
        QStringList parts;
        for (const QString &s : {cashAcctNo(*inputs.account), inputs.accountName}) {
            if (!isBlank(s))
                parts.append(s);
        }
        rows.append({QStringLiteral("חשבון"), parts.join(u' ')});
    }
    return rows;
}

// Builds the action rows for a transaction with nothing linked, in display order: an existing
// draft first, then the rows for a credit or for a debit. draftOK governs just the new-document
// rows; linking, marking and adding an expense check their own permissions. The result can be
// empty, for instance for a debit without a draft when the user lacks bank.edit.
QList<BankOpt> BankTxWindow::openOptions(bool draftOK) const
{
    const BankTx &t = inputs.t;
    QList<BankOpt> out;
    // The method is const but its callbacks change the window later, so the pointer they share has
    // to be non-const.
    const QPointer<BankTxWindow> self(const_cast<BankTxWindow *>(this));
    // Captured by value in the new-document rows. It is empty until the suggestions arrive; the
    // rebuild that follows their arrival creates new rows holding the client.
    const std::optional<SuggestClient> client = suggestions ? suggestions->client : std::nullopt;
    if (t.draftId) {
        const QString draft = *t.draftId;
        out.append({Icons::Edit(), QStringLiteral("טיוטה שנפתחה מהתנועה"),
                    QStringLiteral("ממשיכים במסמך, ואחרי ההפקה הוא ישויך לתנועה"), true, true, [self, draft] {
                        if (!self)
                            return;
                        // The router reference is taken out first because onClose may remove the
                        // window, after which self can no longer be read.
                        MRouter &router = self->router;
                        if (self->onClose)
                            self->onClose();
                        router.go(MScreen::of(MScreen::Kind::editor, draft));
                    }});
    }
    if (t.credit) {
        if (draftOK) {
            out.append({Icons::Receipt(), QStringLiteral("קבלה חדשה"), QString(), true, true, [self, client] {
                            if (self && self->onMake)
                                self->onMake(QStringLiteral("receipt"), client);
                        }});
            // The second document type depends on the business and on the transaction's own date,
            // not today's. The plain receipt above is offered without this check.
            if (cashDocAllowed(QStringLiteral("tax_receipt"), BusinessStore::of(app).business(), t.date)) {
                out.append({Icons::DocFile(), QStringLiteral("חשבונית מס - קבלה חדשה"), QString(), true, true,
                            [self, client] {
                                if (self && self->onMake)
                                    self->onMake(QStringLiteral("tax_receipt"), client);
                            }});
            }
        }
        if (can("bank.edit")) {
            out.append({Icons::Link(), QStringLiteral("שיוך למסמך שכבר הופק"),
                        QStringLiteral("קבלה או חשבונית מס - קבלה על הכסף הזה"), true, true, [self] {
                            if (self)
                                self->setView(QStringLiteral("linkdoc"));
                        }});
            out.append({Icons::CheckCircle(), QStringLiteral("לא צריך מסמך"),
                        QStringLiteral("סימון כטופל, למשל העברה בין החשבונות שלכם"), false, true, [self] {
                            if (self)
                                self->markHandled();
                        }});
        }
        // Credits end here, so everything below is about money going out.
        return out;
    }
    // Two permissions are needed, since the action both creates an expense and touches the bank
    // transaction. Linking an expense that already exists needs bank.edit alone.
    if (can("bank.edit") && can("expenses.edit")) {
        out.append({Icons::Bag(), QStringLiteral("הוספת הוצאה"),
                    chequeGuess(t) ? QStringLiteral("הטופס ממולא: הספק, התאריך, הסכום, שולם בשיק")
                                   : QStringLiteral("הטופס ממולא: הספק, התאריך, הסכום, שולם בהעברה"),
                    true, true, [self] {
                        if (self && self->onExpense)
                            self->onExpense();
                    }});
    }
    if (can("bank.edit")) {
        // The first suggested expense serves as a preview under the link option. The line stays
        // empty while suggestions are loading or when there are none. Expense totals are shown in
        // ILS, independent of the transaction's currency.
        QString first;
        if (suggestions && !suggestions->expenses.isEmpty()) {
            const SuggestExpense &e = suggestions->expenses.first();
            first = e.supplierName + QStringLiteral(" · ") + money(e.total, u"ILS") + QStringLiteral(" · ") + heDate(e.date);
        }
        out.append({Icons::Link(), QStringLiteral("שיוך להוצאה שכבר נקלטה"), first, true, true, [self] {
                        if (self)
                            self->setView(QStringLiteral("linkexp"));
                    }});
        out.append({Icons::CheckCircle(), QStringLiteral("לא צריך מסמך"),
                    QStringLiteral("סימון כטופל, למשל הלוואה, משכורות או מס"), false, true, [self] {
                        if (self)
                            self->markHandled();
                    }});
    }
    return out;
}

void BankTxWindow::markHandled()
{
    m.setHandled(inputs.t, true, I18n::t(QStringLiteral("סומן כטופל")));
}

// Works out which link to cut from the record itself, testing the document first just as
// stateBlock() and unlinkView() do, so the question asked and the action taken agree. The callback
// ignores the record it is given and only returns to the main view.
void BankTxWindow::unlinkIt()
{
    const QPointer<BankTxWindow> self(this);
    const auto back = [self](const BankTx &) {
        if (self)
            self->setView(QStringLiteral("main"));
    };
    const QString toast = I18n::t(QStringLiteral("נותק"));
    if (inputs.t.document)
        m.unlinkDocument(inputs.t, toast, back);
    else
        m.unlinkExpense(inputs.t, toast, back);
}

void BankTxWindow::linkExpense(const QString &expenseId)
{
    const QPointer<BankTxWindow> self(this);
    m.linkExpense(inputs.t, expenseId, I18n::t(QStringLiteral("ההוצאה שויכה לתנועה")), [self](const BankTx &) {
        if (self)
            self->setView(QStringLiteral("main"));
    });
}

// Unlike linkExpense, no toast text is passed along with this call.
void BankTxWindow::linkDocument(const QString &documentId)
{
    const QPointer<BankTxWindow> self(this);
    m.linkDocument(inputs.t, documentId, [self](const BankTx &) {
        if (self)
            self->setView(QStringLiteral("main"));
    });
}

void BankTxWindow::openDocument(const QString &id)
{
    // Fetched before onClose, which may take the window away; no member is read after it.
    MRouter &r = router;
    if (onClose)
        onClose();
    r.go(MScreen::of(MScreen::Kind::doc, id));
}

// Creates a receipt for the given invoice from this transaction and opens it in the editor. The
// making flag lets one request run at a time: a second click returns at once, and the rebuild
// shows the receipt buttons as busy meanwhile.
void BankTxWindow::receiptOn(const SuggestDoc &d)
{
    if (making)
        return;
    making = true;
    rebuild();
    // Composed now, while the document is at hand, because the callback runs later and carries
    // just this text and the window pointer.
    const QString toast = I18n::t(QStringLiteral("קבלה מתוך {0} | {1}"), {d.typeName, d.numberText});
    const QPointer<BankTxWindow> self(this);
    work->receiptFor(inputs.t, d, [self, toast](std::optional<QString> id) {
        if (!self)
            return;
        self->making = false;
        // No id means no receipt was made. The window stays open, and the rebuild takes the busy
        // look off the buttons so the user can try again.
        if (!id) {
            self->rebuild();
            return;
        }
        // Everything needed after closing is copied out of the window first. The close function is
        // copied too, because calling the member directly could destroy it while it is still
        // running.
        AppModel &model = self->app;
        MRouter &r = self->router;
        model.toast(toast);
        std::function<void()> close = self->onClose;
        if (close)
            close(); // the page removes this window
        r.go(MScreen::of(MScreen::Kind::editor, *id));
    });
}

// Builds the content for the current face in a new widget and swaps it into the scroll area. The
// views append to col, so col has to point at the new layout before any of them is called. Widgets
// from an earlier build must not be kept across this call.
void BankTxWindow::rebuild()
{
    if (top)
        top->titleText()->setText(titleOf(inputs.t));
    auto *next = new QWidget;
    next->setAutoFillBackground(false);
    col = new QVBoxLayout(next);
    const TxWindowStyle &st = winStyle();
    col->setContentsMargins(st.pad, st.padTop, st.pad, st.pad);
    col->setSpacing(st.gap);
    if (face == u"unlink")
        unlinkView();
    else if (face == u"linkdoc")
        linkView(true);
    else if (face == u"linkexp")
        linkView(false);
    else
        mainView();
    col->addStretch();
    // Taken out first because setWidget deletes the widget it replaces on the spot, and the
    // rebuild may have been started by a click on a button inside that very content. The old
    // content is handed to Kit::dispose after the swap.
    QWidget *old = scroll->takeWidget();
    scroll->setWidget(next);
    // Repeated after setWidget, since QScrollArea turns the background fill on for the widget it
    // is given.
    next->setAutoFillBackground(false); // the card shows through
    content = next;
    if (old)
        Kit::dispose(old);
    next->adjustSize();
    // The area asks for the full height of its content up to the maximum set from the dialog. With
    // a maximum of 530, content of 400 gives 400 and no scrolling, while content of 800 gives 530
    // and scrolls.
    scroll->setMinimumHeight(std::min(next->sizeHint().height(), scroll->maximumHeight()));
}

// Lays out, from top to bottom, the amount, the summary, the cheques, the business or personal
// switch, the document state and the bank's details. Cheques, switch and details are conditional;
// the rest is always there.
void BankTxWindow::mainView()
{
    const TxWindowStyle &st = winStyle();
    const BankTx &t = inputs.t;
    const Qt::Alignment lead = Qt::AlignLeading; // layouts mirror it
    auto *amount = new AgorotAmount(signedAmount(t), st.amountSize, st.amountWeight);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setColor(t.credit ? st.credit : st.ink);
    // The figure reads left to right in every language; it stands at the leading edge.
    col->addWidget(amount, 0, Kit::rtlLang() ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    auto *summary = Kit::text(rpRtl(meta()), st.meta, st.faint, {.verbatim = true, .lines = 0});
    summary->setObjectName(QStringLiteral("meta"));
    // Negative spacing eats into the column's gap: 14 less 10 leaves 4 between the amount and the
    // summary.
    col->addSpacing(-st.metaPull);
    col->addWidget(summary);

    if (!t.cheques.isEmpty()) {
        const QString head = t.cheques.size() == 1 ? I18n::t(QStringLiteral("השיק"))
                                                   : I18n::t(QStringLiteral("{0} שיקים"), {QString::number(t.cheques.size())});
        auto *title = Kit::text(head, st.title, st.faint, {.verbatim = true});
        title->setObjectName(QStringLiteral("chequesTitle"));
        col->addWidget(title);
        col->addSpacing(-st.titlePull);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(st.chequeGap);
        grid->setVerticalSpacing(st.chequeGap);
        // Cards per row. The width inside the padding is 500 - 44 = 456; one gap is added because
        // n cards have n - 1 gaps, so (456 + 10) / (168 + 10) gives 2 after truncation. The fourth
        // cheque, index 3, lands in row 1, column 1. The lower bound of 1 keeps the division and
        // remainder below from using zero.
        const int per = std::max(1, int((st.width - 2 * st.pad + st.chequeGap) / (st.chequeMin + st.chequeGap)));
        for (int i = 0; i < t.cheques.size(); ++i)
            grid->addWidget(new ChequeCard(app, t, t.cheques.at(i)), i / per, i % per);
        col->addLayout(grid);
    }

    // Left out for an account marked as business only, where there is nothing to choose, and for
    // users without bank.edit. When the account is not known the switch is still shown.
    if (can("bank.edit") && !(inputs.account && inputs.account->businessOnly)) {
        const QPointer<BankTxWindow> self(this);
        auto *seg = new BankSeg({{QStringLiteral("business"), QStringLiteral("עסקי")},
                                 {QStringLiteral("personal"), QStringLiteral("פרטי")}},
                                t.classification, [self](const QString &key) {
                                    // Picking the value the transaction already has sends nothing
                                    // to the model. The comparison uses the current record rather
                                    // than the one present when the switch was built.
                                    if (!self || key == self->inputs.t.classification)
                                        return;
                                    self->m.classify(self->inputs.t, key);
                                });
        seg->setObjectName(QStringLiteral("classSeg"));
        col->addWidget(seg);
    }

    col->addWidget(Kit::text(QStringLiteral("מסמך לתנועה"), st.title, st.faint));
    col->addSpacing(-st.titlePull);
    stateBlock();

    const QPointer<BankTxWindow> self(this);
    auto *more = new MLinkWord(detailsOn ? QStringLiteral("פחות פרטים") : QStringLiteral("פרטים מהבנק"), st.linkSize,
                                st.linkWeight, st.link, [self] {
                                    if (self)
                                        self->setDetails(!self->detailsOn);
                                });
    more->setObjectName(QStringLiteral("detailsSwitch"));
    col->addWidget(more, 0, lead);
    if (detailsOn) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(st.detailsColGap);
        grid->setVerticalSpacing(st.detailsRowGap);
        const auto rows = detailRows();
        for (int i = 0; i < rows.size(); ++i) {
            auto *k = Kit::text(rows.at(i).first, st.grid, st.faint);
            // A minimum and a maximum keep the names' column between 96 and 130 wide, and the
            // values' column takes the remaining width and wraps.
            k->setMinimumWidth(st.gridTitleMin);
            k->setMaximumWidth(st.gridTitleMax);
            auto *v = Kit::text(rows.at(i).second, st.grid, st.ink, {.verbatim = true, .lines = 0});
            grid->addWidget(k, i, 0);
            grid->addWidget(v, i, 1);
        }
        grid->setColumnStretch(1, 1);
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("detailGrid"));
        holder->setLayout(grid);
        col->addWidget(holder);
    }
}

// Exactly one state is shown, and the first that applies wins: linked document, linked expense,
// marked as handled, open. Each of the first three returns, so the suggestions and actions of
// openBlock() appear only when none of them holds.
void BankTxWindow::stateBlock()
{
    const TxWindowStyle &st = winStyle();
    const BankTx &t = inputs.t;
    const QPointer<BankTxWindow> self(this);
    const Qt::Alignment lead = Qt::AlignLeading; // layouts mirror it
    // The word that asks to unlink what the transaction is linked to.
    const auto unlinkWord = [&](const QString &text) {
        // Without bank.edit the link is still shown, just with no way to cut it.
        if (!can("bank.edit"))
            return;
        auto *w = new MLinkWord(text, st.linkSize, st.linkWeight, st.danger, [self] {
            if (self)
                self->setView(QStringLiteral("unlink"));
        });
        w->setObjectName(QStringLiteral("unlinkWord"));
        col->addWidget(w, 0, lead);
    };
    if (t.document) {
        // Copied for the callback, because t refers to inputs.t, which setTx can overwrite before
        // the row is clicked.
        const QString id = t.document->id;
        optRows({{Icons::Receipt(), t.document->label(), t.document->clientName, true, true, [self, id] {
                      if (self)
                          self->openDocument(id);
                  }}});
        unlinkWord(QStringLiteral("ניתוק המסמך מהתנועה"));
        return;
    }
    if (t.expense) {
        // This row only informs: its action is empty, whereas the document row above opens the
        // document.
        optRows({{Icons::Wallet(), I18n::t(QStringLiteral("הוצאה: {0}"), {t.expense->supplierName}),
                  money(t.expense->total, u"ILS") + QStringLiteral(" · ") + heDate(t.expense->date), false, false, {}}});
        unlinkWord(QStringLiteral("ניתוק ההוצאה מהתנועה"));
        return;
    }
    if (t.handled) {
        optRows({{Icons::CheckCircle(), QStringLiteral("סומן כטופל"), QStringLiteral("התנועה אינה צריכה מסמך"), false,
                  false, {}}});
        if (can("bank.edit")) {
            auto *w = new MLinkWord(QStringLiteral("ביטול הסימון"), st.linkSize, st.linkWeight, st.link, [self] {
                // Clears the mark without a toast. Nothing is redrawn here; the open state shows
                // once setTx brings the changed record.
                if (self)
                    self->m.setHandled(self->inputs.t, false);
            });
            w->setObjectName(QStringLiteral("unmarkWord"));
            col->addWidget(w, 0, lead);
        }
        return;
    }
    openBlock(can("bank.edit") && can("documents.draft"));
}

// A suggestion card is shown for credits only, and at most one: an invoice this payment seems to
// cover goes before invoices it may partly pay. Without draft permission, or before suggestions
// arrive, just the options are shown.
void BankTxWindow::openBlock(bool draftOK)
{
    const BankTx &t = inputs.t;
    if (t.credit && draftOK && suggestions) {
        if (!suggestions->invoices.isEmpty())
            col->addWidget(invoiceSug(suggestions->invoices.first()));
        else if (!suggestions->partInvoices.isEmpty())
            col->addWidget(partSug(suggestions->partInvoices));
    }
    optRows(openOptions(draftOK));
}

void BankTxWindow::optRows(const QList<BankOpt> &opts)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("optRows"));
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (int i = 0; i < opts.size(); ++i) {
        // Lines go between rows and not above the first, so three options get two lines.
        if (i > 0)
            l->addWidget(new MRowLine);
        l->addWidget(new BankOptRow(opts.at(i)));
    }
    col->addWidget(box);
}

QWidget *BankTxWindow::invoiceSug(const SuggestDoc &d)
{
    const TxWindowStyle &st = winStyle();
    auto *card = new TxCard(st.invoiceFill, false);
    card->setObjectName(QStringLiteral("invoiceSug"));
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(st.invoicePad);
    l->setSpacing(st.cardLines);
    l->addWidget(Kit::text(I18n::t(QStringLiteral("נראה שזה התשלום על {0}"), {d.label()}), st.headline, st.ink, {.verbatim = true, .lines = 0}));
    QStringList facts{d.clientName, money(d.open, inputs.t.currency)};
    if (d.date)
        facts.append(I18n::t(QStringLiteral("הופקה ב-{0}"), {heDate(*d.date)}));
    facts.append(I18n::t(QStringLiteral("עוד לא שולמה")));
    l->addWidget(Kit::text(rpRtl(joinParts(facts)), st.facts, st.second, {.verbatim = true, .lines = 0}));
    const QPointer<BankTxWindow> self(this);
    // The invoice is captured by value, since the suggestions it comes from are dropped or
    // replaced when the transaction changes or a new answer arrives.
    auto *btn = new MGreyButton(QStringLiteral("קבלה על החשבונית"), [self, d] {
        if (self)
            self->receiptOn(d);
    });
    btn->setObjectName(QStringLiteral("receiptBtn"));
    btn->setSmall(true);
    // The busy look is read from making at build time, which is why receiptOn() rebuilds after
    // setting the flag.
    btn->setBusy(making);
    auto *row = new QHBoxLayout;
    row->addWidget(btn);
    row->addStretch();
    l->addLayout(row);
    return card;
}

// The card for a payment that seems to cover part of an invoice. One candidate gets a heading with
// its own label; several get a shared heading and a block each, and the user chooses by pressing
// that block's button.
QWidget *BankTxWindow::partSug(const QList<SuggestDoc> &docs)
{
    const TxWindowStyle &st = winStyle();
    const BankTx &t = inputs.t;
    auto *card = new TxCard(st.partFill, true);
    card->setObjectName(QStringLiteral("partSug"));
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(st.partPad);
    l->setSpacing(st.cardLines);
    // Every button carries the transaction's amount, not what remains on the invoice. For a
    // payment of 200 against an invoice with 300 open out of 1000, the button says 200 while the
    // facts line says 300 of 1000.
    const QString button = I18n::t(QStringLiteral("קבלה על {0} לחשבונית"), {money(t.amount, t.currency)});
    // Used only while the card is being built, so holding t by reference is enough here; the click
    // handlers below copy the invoice instead.
    const auto facts = [&t](const SuggestDoc &d, bool clientFirst) {
        QStringList parts;
        if (clientFirst)
            parts.append(d.clientName);
        parts.append(I18n::t(QStringLiteral("נשארו {0} מתוך {1}"), {money(d.open, t.currency), money(d.total, t.currency)}));
        if (d.date)
            parts.append(I18n::t(QStringLiteral("הופקה ב-{0}"), {heDate(*d.date)}));
        return joinParts(parts);
    };
    const QPointer<BankTxWindow> self(this);
    const auto buttonRow = [&](const SuggestDoc &d) {
        auto *b = new MBtn(button, MBtnKind::blue, [self, d] {
            if (self)
                self->receiptOn(d);
        });
        b->setObjectName(QStringLiteral("receiptBtn"));
        b->setSmall(true);
        b->setBusy(making);
        b->setMinimumWidth(st.partButtonMin);
        auto *row = new QHBoxLayout;
        row->addWidget(b);
        row->addStretch();
        return row;
    };
    if (docs.size() == 1) {
        const SuggestDoc &d = docs.first();
        l->addWidget(Kit::text(I18n::t(QStringLiteral("נראה שזה חלק מהתשלום על {0}"), {d.barLabel()}), st.headline, st.ink, {.verbatim = true, .lines = 0}));
        l->addWidget(Kit::text(rpRtl(facts(d, true)), st.facts, st.second, {.verbatim = true, .lines = 0}));
        l->addLayout(buttonRow(d));
        return card;
    }
    // The client is named once, taken from the first invoice, and for that reason the facts lines
    // below are built without the client.
    l->addWidget(Kit::text(I18n::t(QStringLiteral("נראה שזה חלק מהתשלום על חשבונית פתוחה של {0}"), {docs.first().clientName}), st.headline, st.ink, {.verbatim = true, .lines = 0}));
    for (const SuggestDoc &d : docs) {
        auto *one = new QVBoxLayout;
        one->setSpacing(st.partLines);
        one->addWidget(new MRowLine);
        one->addSpacing(st.partRuleBelow);
        one->addWidget(Kit::text(d.barLabel(), st.partLabel, st.ink, {.verbatim = true}));
        one->addWidget(Kit::text(rpRtl(facts(d, false)), st.facts, st.second, {.verbatim = true, .lines = 0}));
        one->addLayout(buttonRow(d));
        l->addLayout(one);
    }
    return card;
}

namespace {

// The way back to the window's main view, its arrow drawn apart from its word.
MLinkWord *backWord(const QPointer<BankTxWindow> &self)
{
    const TxWindowStyle &st = winStyle();
    auto *back = new MLinkWord(QStringLiteral("חזרה"), st.linkSize, st.linkWeight, st.link, [self] {
        if (self)
            self->setView(QStringLiteral("main"));
    });
    back->setBackArrow(true);
    back->setObjectName(QStringLiteral("backWord"));
    return back;
}

} // namespace

// Asks before unlinking. The wording depends on what is linked, and nothing changes until the
// danger button calls unlinkIt(); both the back word and the cancel button just return to the main
// view.
void BankTxWindow::unlinkView()
{
    const TxWindowStyle &st = winStyle();
    const BankTx &t = inputs.t;
    const bool doc = t.document.has_value();
    const QPointer<BankTxWindow> self(this);
    const Qt::Alignment lead = Qt::AlignLeading; // layouts mirror it
    col->addWidget(backWord(self), 0, lead);
    col->addWidget(Kit::text(doc ? QStringLiteral("ניתוק המסמך מהתנועה") : QStringLiteral("ניתוק ההוצאה מהתנועה"), st.title, st.faint));
    col->addSpacing(-st.titlePull);
    col->addWidget(Kit::text(doc ? QStringLiteral("המסמך עצמו לא משתנה. התנועה תחזור ל״צריך מסמך״.")
                                       : QStringLiteral("ההוצאה עצמה לא משתנה."), st.note, st.faint, {.lines = 0}));
    auto *row = new QHBoxLayout;
    row->setSpacing(st.unlinkGap);
    auto *yes = new MBtn(QStringLiteral("ניתוק"), MBtnKind::danger, [self] {
        if (self)
            self->unlinkIt();
    });
    yes->setObjectName(QStringLiteral("unlinkYes"));
    auto *no = new MGreyButton(QStringLiteral("ביטול"), [self] {
        if (self)
            self->setView(QStringLiteral("main"));
    });
    no->setObjectName(QStringLiteral("unlinkNo"));
    row->addWidget(yes);
    row->addWidget(no);
    row->addStretch();
    col->addLayout(row);
}

// Lists existing documents (docs true) or expenses (docs false) that may belong to the
// transaction; choosing a row links it at once, with no further question. The candidates come from
// the suggestions already requested, so opening this view starts no search.
void BankTxWindow::linkView(bool docs)
{
    const TxWindowStyle &st = winStyle();
    const BankTx &t = inputs.t;
    const QPointer<BankTxWindow> self(this);
    const Qt::Alignment lead = Qt::AlignLeading; // layouts mirror it
    col->addWidget(backWord(self), 0, lead);
    col->addWidget(Kit::text(docs ? QStringLiteral("שיוך למסמך שכבר הופק") : QStringLiteral("שיוך להוצאה שכבר נקלטה"), st.title, st.faint));
    col->addSpacing(-st.titlePull);
    // No answer yet is different from an answer with no candidates: the first shows a spinner,
    // which the rebuild in loadSuggestions() replaces, and the second shows an explanatory text
    // further down.
    if (!suggestions) {
        col->addWidget(new MSpinner(MSpinner::Size::Small), 0, lead);
        return;
    }
    QList<BankOpt> rows;
    if (docs) {
        for (const SuggestDoc &d : suggestions->documents) {
            QStringList parts{d.clientName, money(d.total, t.currency)};
            if (d.date)
                parts.append(heDate(*d.date));
            const QString id = d.id;
            rows.append({Icons::Receipt(), d.label(), joinParts(parts), true, true, [self, id] {
                             if (self)
                                 self->linkDocument(id);
                         }});
        }
        // The text names the amount that was looked for, in the transaction's currency, so an
        // empty list is explained; the back word above remains the way out.
        if (rows.isEmpty()) {
            col->addWidget(Kit::text(I18n::t(QStringLiteral("לא מצאנו קבלה או חשבונית מס - קבלה על {0} מהשבוע של התנועה, "
                                                          "שעוד לא שויכה לתנועה אחרת."),
                                           {money(t.amount, t.currency)}), st.note, st.faint, {.verbatim = true, .lines = 0}));
            return;
        }
    } else {
        for (const SuggestExpense &e : suggestions->expenses) {
            // The id alone is copied into the callback, so the row does not depend on the
            // suggestions list staying as it is.
            const QString id = e.id;
            rows.append({Icons::Wallet(), e.supplierName, money(e.total, u"ILS") + QStringLiteral(" · ") + heDate(e.date),
                         true, true, [self, id] {
                             if (self)
                                 self->linkExpense(id);
                         }});
        }
        if (rows.isEmpty()) {
            col->addWidget(Kit::text(I18n::t(QStringLiteral("לא מצאנו הוצאה על {0} מעשרת הימים של התנועה, שעוד לא שויכה "
                                                          "לתנועה אחרת."),
                                           {money(t.amount, t.currency)}), st.note, st.faint, {.verbatim = true, .lines = 0}));
            return;
        }
    }
    optRows(rows);
}

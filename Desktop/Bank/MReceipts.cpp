/*
 * Shows the payments held by a PaymentsModel in a desk table, with a side panel and a summary that
 * follow the selection. The model's row, total and error signals all lead to redraw(), which
 * chooses between loading, error, empty and table, and once rows exist also fills the panel and
 * publishes the totals and actions. A row's id is its index in the model's list written as text,
 * so redraw() and picked() must number the rows the same way. The panel and the published actions
 * both open a payment's document through open().
 */
#include "Desktop/Bank/MReceipts.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/bank/PaymentsModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/RowAct.h"
#include "Shared/Icons.h"

#include <QHash>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct ReceiptsStyle
{
    qreal dateWidth = 104;
    qreal dateMin = 98;
    qreal docWidth = 84;
    qreal clientWidth = 200;
    qreal methodWidth = 110;
    qreal amountWidth = 116;
    Type::Face hint = Type::deskBody;
    Type::Face amount{22, Type::BOLD};
};

const ReceiptsStyle &receiptsStyle()
{
    // One shared instance, built on first use and read-only afterwards.
    static const ReceiptsStyle s;
    return s;
}

} // namespace

MReceipts::MReceipts(AppModel &app, MRouter &router, QWidget *parent)
    : MDeskPage(router, MScreen(MScreen::Kind::receipts).title(), parent), app(app), m(new PaymentsModel(app))
{
    addNote(QStringLiteral("כל שורות התשלום שנרשמו על המסמכים"));
    connect(m.get(), &PaymentsModel::rowsChanged, this, &MReceipts::redraw);
    connect(m.get(), &PaymentsModel::totalChanged, this, &MReceipts::redraw);
    connect(m.get(), &PaymentsModel::errorChanged, this, &MReceipts::redraw);
    // Draws the state before any payments are there, so the page is not blank. The load is handed
    // to readOnce afterwards, and its results come back through the signals connected above.
    redraw();
    readOnce(FirstRead::shown, [this] { m->load(); });
}

MReceipts::~MReceipts()
{
    // Nothing the model says reaches the page while it goes; the model itself is
    // retired after this body (its tasks cancelled, deleted once they have ended).
    m->disconnect(this);
}

// The result follows the model's order, not the order of picking. Looping over the rows rather
// than the picks means an id beyond the end of a shorter list is simply dropped. Before the rows
// are read it is empty.
QList<PaymentRow> MReceipts::picked() const
{
    QList<PaymentRow> out;
    if (!m->rows())
        return out;
    const QSet<QString> picks = sel();
    for (qsizetype i = 0; i < m->rows()->size(); ++i) {
        if (picks.contains(QString::number(i)))
            out.append(m->rows()->at(i));
    }
    return out;
}

// Only filled fields leave a part, so no separator is ever doubled. A payment with cheque 123,
// bank 12, branch 600 and no account number ends in "המחאה 123 • 12-600".
QString MReceipts::receiptDetails(const PaymentRow &p)
{
    QStringList parts;
    if (!p.paidDate.isEmpty())
        parts.append(heDate(p.paidDate));
    if (!p.chequeNumber.isEmpty())
        parts.append(I18n::t(QStringLiteral("המחאה")) + u' ' + p.chequeNumber);
    // The brand appears only beside the last digits: digits 1234 without a brand give "···1234",
    // and a brand without digits gives nothing.
    if (!p.cardLast4.isEmpty())
        parts.append(QStringLiteral("···") + p.cardLast4 + (p.cardBrand.isEmpty() ? QString() : u' ' + p.cardBrand));
    QStringList bank;
    for (const QString &s : {p.bankCode, p.branchCode, p.accountNumber}) {
        if (!s.isEmpty())
            bank.append(s);
    }
    if (!bank.isEmpty())
        parts.append(bank.join(u'-'));
    if (!p.reference.isEmpty())
        parts.append(p.reference);
    return parts.join(QStringLiteral(" • "));
}

// Ranks methods by summed shekel amounts, not by how many payments they have. The name comes back
// untranslated, so the caller passes it through I18n::t.
QString MReceipts::topName(const QList<PaymentRow> &rows)
{
    QHash<QString, Decimal> sums;
    QHash<QString, QString> names;
    // QHash has no dependable order, so the keys are also kept in order of first appearance, which
    // makes the choice below repeatable.
    QStringList order;
    for (const PaymentRow &r : rows) {
        if (!sums.contains(r.methodKey))
            order.append(r.methodKey);
        sums[r.methodKey] += r.amountIls;
        names[r.methodKey] = r.methodName;
    }
    if (order.isEmpty())
        return QStringLiteral("—");
    QString best = order.first();
    for (const QString &k : order) {
        // The strict comparison lets the first method seen win a tie: with A 100, B 60 and B 40
        // both sums are 100 and A stays.
        if (sums.value(k) > sums.value(best))
            best = k;
    }
    return names.value(best);
}

QList<DeskCol<ReceiptRow>> MReceipts::columns()
{
    const ReceiptsStyle &st = receiptsStyle();
    // A selected cell gets no colour of its own, while an unselected one gets the softer text
    // colour.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<ReceiptRow>> cols;
    cols.append({QStringLiteral("date"), QStringLiteral("תאריך"), st.dateWidth, false,
                 [](const ReceiptRow &a, const ReceiptRow &b) { return a.v.paidDate < b.v.paidDate; }, st.dateMin,
                 [soft](const ReceiptRow &r, bool selected) {
                     return DeskCell(heDate(r.v.paidDate), soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("doc"), QStringLiteral("מסמך"), st.docWidth, false,
                 [](const ReceiptRow &a, const ReceiptRow &b) { return a.v.number < b.v.number; }, std::nullopt,
                 [](const ReceiptRow &r, bool) {
                     return DeskCell(r.v.number, std::nullopt, Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("client"), QStringLiteral("לקוח"), st.clientWidth, false,
                 deskByName<ReceiptRow>([](const ReceiptRow &r) { return r.v.clientName; }), std::nullopt,
                 [](const ReceiptRow &r, bool) { return DeskCell(r.v.clientName); }});
    // Compares the translated names, the same text the cell shows, so the order can change with
    // the language.
    cols.append({QStringLiteral("method"), QStringLiteral("אמצעי"), st.methodWidth, false,
                 [](const ReceiptRow &a, const ReceiptRow &b) { return I18n::t(a.v.methodName) < I18n::t(b.v.methodName); },
                 std::nullopt,
                 [soft](const ReceiptRow &r, bool selected) { return DeskCell(I18n::t(r.v.methodName), soft(selected)); }});
    // The details are put together from several fields, and the column is given no comparator.
    cols.append({QStringLiteral("details"), QStringLiteral("פרטים"), std::nullopt, false, {}, std::nullopt,
                 [soft](const ReceiptRow &r, bool selected) { return DeskCell(receiptDetails(r.v), soft(selected)); }});
    // The cell shows the amount in the payment's own currency, but sorting compares the shekel
    // amounts, so that rows in different currencies can be ranked against each other.
    cols.append({QStringLiteral("amount"), QStringLiteral("סכום"), st.amountWidth, true,
                 [](const ReceiptRow &a, const ReceiptRow &b) { return a.v.amountIls < b.v.amountIls; }, std::nullopt,
                 [](const ReceiptRow &r, bool) {
                     return DeskCell(money(r.v.amount, r.v.currency), std::nullopt, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    return cols;
}

void MReceipts::open(const QString &documentId, bool newTab)
{
    const MScreen target = MScreen::of(MScreen::Kind::doc, documentId);
    if (newTab)
        router.newTab(target);
    else
        router.go(target);
}

MDeskTable *MReceipts::makeTable()
{
    MDeskTable *t = newTable(QStringLiteral("receipts"));
    t->setCols(columns());
    // The first seven characters of the date are the month: 2024-05-17 falls in group 2024-05.
    t->setGroup<ReceiptRow>([](const ReceiptRow &r) { return r.v.paidDate.left(7); });
    t->setGroupName([](const QString &key) {
        const std::optional<YearMonth> month = YearMonth::parseOrNull(key);
        // A key that is not a month, such as that of a payment with no date, gets an empty group
        // name.
        return month ? I18n::t(monthLabel(*month)) : QString();
    });
    t->setOpen<ReceiptRow>([this](const ReceiptRow &r, bool newTab) { open(r.v.documentId, newTab); });
    return t;
}

// Needs the rows to be loaded, since it dereferences m->rows(). redraw() calls it only after its
// early return for missing rows.
void MReceipts::fillPanel(const QList<PaymentRow> &chosen)
{
    const ReceiptsStyle &st = receiptsStyle();
    // Joins what the panel depends on: the picks, the row count, the total and the language. The
    // panel is cleared and rebuilt only if panelChanged accepts the new key, so a redraw that
    // alters none of these leaves its widgets in place.
    const QString key = pickKey() + u'|' + QString::number(m->rows()->size()) + u'|' + m->total().toString() + u'|' +
                        I18n::lang();
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    if (chosen.size() == 1) {
        const PaymentRow p = chosen.first();
        panel->addWidget(new MDeskPanelHead(p.clientName, I18n::t(p.methodName) + QStringLiteral(" · ") + heDate(p.paidDate),
                                            Icons::Receipt()));
        panel->addWidget(Kit::text(money(p.amount, p.currency), st.amount, W::c().ink, {.verbatim = true}));
        auto *box = new MDeskKVBox;
        box->addWidget(new MDeskKV(QStringLiteral("מסמך"), p.number));
        const QString details = receiptDetails(p);
        if (!details.isEmpty())
            box->addWidget(new MDeskKV(QStringLiteral("פרטים"), details));
        panel->addWidget(box);
        // The button may be pressed long after chosen is gone, so it captures its own copy of the
        // id.
        const QString doc = p.documentId;
        panel->addWidget(new MDeskPanelBtn(QStringLiteral("צפייה במסמך"), true, false, Icons::Eye(),
                                           [this, doc] { open(doc, false); }));
        return;
    }
    // With several picks the hint is an empty text, and the box below shows their count and sum
    // instead.
    auto *hint = Kit::text(chosen.isEmpty() ? QStringLiteral("בחרו תקבול כדי לראות את פרטיו") : QString(), st.hint, W::c().muted);
    hint->setMaxLines(0);
    panel->addWidget(hint);
    auto *box = new MDeskKVBox;
    if (chosen.isEmpty()) {
        box->addWidget(new MDeskKV(QStringLiteral("סה״כ תקבולים"), money(m->total(), u"ILS")));
        box->addWidget(new MDeskKV(QStringLiteral("מספר תקבולים"), QString::number(m->rows()->size())));
        box->addWidget(new MDeskKV(QStringLiteral("האמצעי הנפוץ"), I18n::t(topName(*m->rows()))));
    } else {
        Decimal sum;
        // Adds the shekel amounts because the picked payments may be in different currencies.
        for (const PaymentRow &p : chosen)
            sum += p.amountIls;
        box->addWidget(new MDeskKV(QStringLiteral("נבחרו"), QString::number(chosen.size())));
        box->addWidget(new MDeskKV(QStringLiteral("סכום"), money(sum, u"ILS")));
    }
    panel->addWidget(box);
}

// A QSet has no fixed order, so equal selections could otherwise give different keys. The sort is
// by text, "10" before "2", which is enough for a stable key.
QString MReceipts::pickKey() const
{
    const QSet<QString> picks = sel();
    QStringList keys(picks.cbegin(), picks.cend());
    keys.sort();
    return keys.join(u',');
}

void MReceipts::redraw()
{
    const std::optional<QList<PaymentRow>> &all = m->rows();
    // No list means nothing has been read yet, unlike an empty list. An error is shown only in
    // this state, with a retry, so one that arrives once rows exist does not replace the table.
    if (!all) {
        if (m->error())
            showError(*m->error(), [this] { m->load(); });
        else
            showLoading();
        return;
    }
    const QList<PaymentRow> chosen = picked();
    // The empty case does not return: the panel and the published summary are still brought up to
    // date, with a count of 0.
    if (all->isEmpty()) {
        showEmpty(QStringLiteral("עוד אין תקבולים"));
    } else {
        QList<ReceiptRow> rows;
        rows.reserve(all->size());
        // This id is what sel() hands back and picked() looks up.
        for (qsizetype i = 0; i < all->size(); ++i)
            rows.append(ReceiptRow{QString::number(i), all->at(i)});
        MDeskTable *t = tableFor([this] { return makeTable(); });
        t->setRows(rows);
        // The selection is applied after the rows, since its ids refer to them.
        t->setSel(sel());
    }
    fillPanel(chosen);

    RowActs acts;
    if (chosen.size() == 1) {
        const QString doc = chosen.first().documentId;
        acts.append(RowAct{QStringLiteral("viewdoc"), QStringLiteral("צפייה במסמך"), Icons::Eye(), false,
                           [this, doc] { open(doc, false); }});
    }
    publish(I18n::plural(all->size(), QStringLiteral("תקבול אחד"), QStringLiteral("{0} תקבולים")),
            I18n::t(QStringLiteral("סך הכול {0}"), {money(m->total(), u"ILS")}), acts, pickKey());
}

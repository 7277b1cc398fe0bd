#pragma once

// What the demo businesses' walks share about credit notes: an issued invoice
// cancelled with a credit note the way the user does it, and the month's income
// as each screen that counts it reads it, so a walk can see the invoice counted
// and then taken back on all of them.

#include "desktop/AppTestSupport.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/editor/EditorLinesPart.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"

#include <QString>

#include <functional>
#include <memory>

namespace WalkCredit {

using namespace AppTest;

// This month's income of a business as its screens count it, with VAT but for the
// income report's, which is before VAT.
struct MonthIncome
{
    Decimal home;
    Decimal widget;
    Decimal report;
    Decimal client; // the client's page, over all its documents
};

// The credit note being edited down to one line of ₪100 before VAT (₪118), that line
// described as `desc`.
inline bool oneHundredOnly(EditorModel &editor, const QString &desc)
{
    EditorLinesPart &lines = editor.linesPart();
    while (!lines.lines().isEmpty()) {
        const qsizetype had = lines.lines().size();
        lines.removeLine(had - 1);
        if (!until([&] { return lines.lines().size() < had; }))
            return false;
    }
    lines.openLine(0);
    LineBuf line = lines.lineBuf();
    line.desc = desc;
    line.price = QStringLiteral("100");
    lines.editLineBuf(line);
    lines.commitLine();
    return until([&] { return lines.lines().size() == 1 && lines.editLine() < 0 && !lines.lineSavePending(); });
}

inline MonthIncome monthIncome(ApiCore &api, const QString &clientId)
{
    const LocalDate today = israelToday();
    const Catalog catalog = Async::waitFor(api.client<SettingsApi>().catalog());
    const QHash<QString, qint64> homeSigns = HomeRules::signsOf(catalog);
    QHash<QString, int> pageSigns;
    for (const DocType &t : catalog.types)
        pageSigns.insert(t.key, int(t.sign));
    MonthIncome m;
    const DocPage docs = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
    m.home = HomeFigures::of(docs.items, std::nullopt, 1, true, homeSigns, today, false, false).revenue;
    m.widget = Async::waitFor(api.client<HomeApi>().widgetSummary()).dec("income").value_or(Decimal(-1));
    const QString month = today.toString().left(7);
    const QString last = month + u'-' + QString::number(LocalDate::daysIn(today.year(), today.monthValue()));
    const PnlReport pnl = Async::waitFor(api.client<ReportsApi>().pnlReport(month + QStringLiteral("-01"), last, QStringLiteral("full"), QString()));
    m.report = pnl.sales + pnl.credits;
    const DocPage own = Async::waitFor(api.client<DocsApi>().documents(clientId));
    m.client = ClientDocsView::of(own.items, false, false, pageSigns, std::nullopt, today.toString()).income;
    return m;
}

// Each screen's figure moved by what was added: `withVat` on those counting with
// VAT, `beforeVat` on the income report. Empty when all agree, else what differs.
inline QString movedBy(const MonthIncome &was, const MonthIncome &now, const Decimal &withVat, const Decimal &beforeVat)
{
    QString wrong;
    for (const auto &[where, from, to, by] :
         {std::tuple{"home", was.home, now.home, withVat}, std::tuple{"widget", was.widget, now.widget, withVat},
          std::tuple{"income report", was.report, now.report, beforeVat},
          std::tuple{"client's page", was.client, now.client, withVat}}) {
        if ((to - from).rounded(2) != by.rounded(2))
            wrong += QStringLiteral("%1: %2 → %3 (by %4) ").arg(QLatin1String(where), from.toString(), to.toString(),
                                                                 by.toString());
    }
    return wrong;
}

// The issued invoice cancelled as the user does it: a credit note for all of it
// made from the invoice, opened in the editor with a reason and the original to be
// marked cancelled, and issued today. The credit note's id, empty when it was not
// issued; `note` takes what the editor said.
inline QString cancelWithCredit(AppModel &app, ApiCore &api, const QString &invoiceId, QString *note = nullptr)
{
    const DocDetail invoice = Async::waitFor(api.client<DocsApi>().document(invoiceId));
    const QString id = Async::waitFor(api.client<DocsApi>().createDocument(creditDraft(invoice, BusinessStore::of(app).business())));
    auto editor = std::make_shared<EditorModel>(app, id);
    editor->start();
    if (!until([&] { return editor->detail().has_value() || editor->loadError().has_value() || editor->gone(); })
        || !editor->detail())
        return {};
    editor->creditPart().setCreditReason(QStringLiteral("ביטול עסקה"));
    editor->setCancelOriginal(true);
    editor->numberingPart().setIssueDate(israelToday());
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    if (note)
        *note = outcome.text;
    return outcome.kind == EditorModel::IssueOutcome::Kind::Issued ? id : QString();
}

// A receipt made from the issued invoice's page as the user makes it: its payment
// row opened, `amount` received by transfer, issued today without mail. The
// receipt's id, empty when a step did not come about; `idle` says the server has
// answered everything sent (the payment row's own saves).
inline QString receiptFromPage(AppModel &app, ApiCore &api, const QString &invoiceId, const QString &amount,
                               const std::function<bool()> &idle)
{
    const DocDetail original = Async::waitFor(api.client<DocsApi>().document(invoiceId));
    const QString id = Async::waitFor(api.client<DocsApi>().createDocument(
        followDraft(original, QStringLiteral("receipt"), BusinessStore::of(app).business())));
    auto receipt = std::make_shared<EditorModel>(app, id);
    receipt->start();
    if (!until([&] { return receipt->detail().has_value() || receipt->loadError().has_value(); })
        || !receipt->detail())
        return {};
    EditorPaymentsPart &pays = receipt->paymentsPart();
    if (pays.editPay() != 0)
        pays.openPay(0);
    if (pays.editPay() != 0)
        return {};
    pays.pickPayMethod(QStringLiteral("transfer"));
    pays.editPayAmount(amount);
    pays.commitPay();
    if (!until([&] { return pays.payments().size() == 1 && pays.editPay() == -1 && idle(); }))
        return {};
    receipt->numberingPart().setIssueDate(israelToday());
    receipt->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(receipt->issue());
    return outcome.kind == EditorModel::IssueOutcome::Kind::Issued ? id : QString();
}

} // namespace WalkCredit

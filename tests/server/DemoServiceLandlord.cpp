#include "tests/server/DemoService.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoRentals.h"
#include "tests/server/DemoTenantChecks.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <memory>

// The landlord's documents: the receipts its leases' cheques leave and the PDFs of
// everything it issued, kept with the business's one list of documents.
void DemoService::wireLandlord(TestServer &server)
{
    // The leases' documents are the business's own: its lists, the drafts and a
    // tenant's documents show them, and each type's next number follows the last.
    leases.setSeedDocument([this, last = std::make_shared<QHash<QString, qint64>>()](
                               const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                               const QJsonArray &payments) {
        const QString type = doc.value("type").toString();
        const qint64 number = doc.value("number").toInteger();
        if (doc.value("status").toString() == u"issued" && number >= last->value(type)) {
            last->insert(type, number + 1);
            drafts.setFirstNumber(business, type, number + 1);
        }
        seedListed(business, doc, lines, payments);
    });
    // What the leases issue on their own (a month's invoice-receipt or its credit, a
    // late month's bill) goes on from the business's series, and their bills close
    // as the business's documents.
    const auto wired = wireLeases(leases, QString::fromLatin1(LANDLORD_BUSINESS));
    const auto credit = wired.credit;
    tenantChecks.setNumbering(wired.take);
    tenantChecks.setSettle([this](QJsonObject &lease, bool billToday) { leases.settle(lease, billToday); });
    tenantChecks.setCredit([credit](const QJsonObject &lease, const QString &id) {
        return credit(lease, id, QStringLiteral("הצ׳ק חזר מהבנק"));
    });
    // A lease read or changed shows its extra charges as stopped or deleted.
    leases.setShown([this](QJsonObject lease) { return extraCharges.apply(std::move(lease)); });
    // The leases' documents are in the books before anyone reads them: the first read
    // of the landlord's documents makes the leases, and with them their documents.
    docs.makeOnFirstRead(QString::fromLatin1(LANDLORD_BUSINESS), [this] { leases.record(QString()); });
    // The receipt of cheques added to a lease is the business's draft receipt, in its
    // receipt series after the receipts the leases' cheques were given.
    tenantChecks.setSeedDocument([this](const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                                        const QJsonArray &payments) {
        if (doc.value("type").toString() == u"receipt")
            drafts.continueAt(business, QStringLiteral("receipt"), tenantChecks.nextReceiptNumber());
        seedListed(business, doc, lines, payments);
    });
    // Every document the landlord or the law office has issued has its PDF, the leases'
    // and the cases' and the ones made from them alike, and keeps it once cancelled.
    server.also("POST", "/api/documents/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList parts = QUrl::fromPercentEncoding(r.path()).mid(int(qstrlen("/api/documents/"))).split(u'/');
        const std::optional<QString> business = businessOf(r);
        if ((business != QLatin1String(LANDLORD_BUSINESS) && business != QLatin1String(LAW_BUSINESS))
            || parts.size() != 2 || (parts.at(1) != u"pdf" && parts.at(1) != u"view-pdf"))
            return std::nullopt;
        for (const QJsonObject &d : docs.documentsOf(*business)) {
            const QString status = d.value("status").toString();
            if (d.value("id").toString() == parts.at(0) && (status == u"issued" || status == u"cancelled"))
                return ScriptedReply::bytes(200, DemoSending::pdfOf(d), "application/pdf");
        }
        return std::nullopt;
    });
    // The extra charges' documents: a charge's draft is the business's, in its lists,
    // to issue and be paid; the invoice billed with a month's rent went with the rent.
    extraCharges.install(
        server, [this](const RecordedRequest &request) { return businessOf(request); },
        [this] { return tenantChecks.overlay(demoLandlordRentals(demoToday())); },
        [this](const QString &business, const QJsonObject &doc, const QJsonArray &lines) {
            if (doc.value("status").toString() == u"draft")
                seedListed(business, doc, lines, {});
            else
                drafts.seed(business, doc, lines);
        });
}

DemoService::LeaseWiring DemoService::wireLeases(DemoLeases &kept, const QString &business)
{
    const auto take = [this, business](const QString &type) {
        const qint64 next = drafts.upcoming(business, type);
        drafts.continueAt(business, type, next + 1);
        return next;
    };
    kept.setNumbering(take, [this, business](const QString &id, const std::function<void(QJsonObject &)> &edit) {
        drafts.change(business, id, edit);
    });
    kept.setDocumentOf([this, business](const QString &id) { return drafts.listed(business, id); });
    const DemoLeases::CreditDocument credit = creditOfLease(business, take);
    kept.setCredit(credit);
    return {take, credit};
}

DemoLeases::CreditDocument DemoService::creditOfLease(const QString &business, const std::function<qint64(const QString &)> &take)
{
    // A credit note of the business for the whole of an issued income document,
    // dated today, next in its series, cancelling the document it is based on.
    return [this, business, take, made = std::make_shared<int>(0)](const QJsonObject &lease, const QString &id,
                                                                    const QString &reason) -> std::optional<QJsonObject> {
        const std::optional<QJsonObject> income = drafts.listed(business, id);
        if (!income || income->value("status").toString() != u"issued" || incomeSign(business, *income) <= 0)
            return std::nullopt;
        const qint64 number = take(QStringLiteral("credit_invoice"));
        const QString today = demoToday().toString(Qt::ISODate);
        // Each business's credits named apart, so two businesses' never share an id.
        const QString creditId =
            QStringLiteral("%1-%2").arg(business == QLatin1String(LANDLORD_BUSINESS) ? u"dgc" : u"dsc").arg(++*made);
        QJsonObject doc = demoLeaseDoc(lease, creditId, "credit_invoice", "issued",
                                       QStringLiteral("זיכוי ל") + income->value("typeName").toString() + QStringLiteral(" | ")
                                           + QString::number(income->value("number").toInteger()),
                                       reason);
        doc.insert("number", number);
        doc.insert("numberText", QString::number(number));
        doc.insert("issueDate", today);
        doc.insert("basedOnId", id);
        doc.insert("creditReason", reason);
        const bool vat = demoAgorot(income->value("vatTotal")) != 0;
        const QJsonArray lines{QJsonObject{{"description", QStringLiteral("שכר דירה")},
                                           {"quantity", 1},
                                           {"unitPrice", income->value("total")},
                                           {"priceIncludesVat", true},
                                           {"discountPct", 0},
                                           {"vatKind", vat ? "standard" : "exempt"}}};
        seedListed(business, doc, lines, {});
        drafts.change(business, id, [](QJsonObject &d) { d.insert("status", "cancelled"); });
        return QJsonObject{{"id", creditId},
                           {"type", "credit_invoice"},
                           {"typeName", QStringLiteral("חשבונית זיכוי")},
                           {"number", QString::number(number)},
                           {"status", "issued"},
                           {"date", today},
                           {"amount", income->value("total")}};
    };
}

void DemoService::wireStudioLeases(TestServer &server)
{
    // The studio's leases, made in its rental form, keep their months and documents
    // as the landlord's do: their bills, invoice-receipts and credits are documents
    // of the studio, in its series.
    wireLeases(studioLeases, QString::fromLatin1(FIRST_BUSINESS));
    studioLeases.setSeedDocument([this](const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                                        const QJsonArray &payments) { seedListed(business, doc, lines, payments); });
    studioLeases.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
}

void DemoService::addInvoiceReceiptTypes(QJsonArray &types)
{
    // The landlord bills late rent on a transaction bill and takes rent on an
    // invoice-receipt, which is income by itself; the law office bills and takes its
    // fees on the same two. Both take back an invoice's income with a credit note, as
    // the studio does.
    types.append(QJsonObject{{"key", "tax_receipt"}, {"name", QStringLiteral("חשבונית מס קבלה")},
                             {"short", QStringLiteral("חשבונית קבלה")}, {"isTaxDoc", true}, {"hasLines", true},
                             {"hasPayments", true}, {"sign", 1}});
    types.append(QJsonObject{{"key", "proforma"}, {"name", QStringLiteral("חשבון עסקה")},
                             {"short", QStringLiteral("חשבון עסקה")}, {"hasLines", true}, {"sign", 0}});
    types.append(creditNoteType());
}

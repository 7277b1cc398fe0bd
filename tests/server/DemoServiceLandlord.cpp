#include "tests/server/DemoService.h"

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
    const auto take = [this](const QString &type) {
        const QString business = QString::fromLatin1(LANDLORD_BUSINESS);
        const qint64 next = drafts.upcoming(business, type);
        drafts.continueAt(business, type, next + 1);
        return next;
    };
    tenantChecks.setNumbering(take);
    tenantChecks.setSettle([this](QJsonObject &lease) { leases.settle(lease); });
    leases.setNumbering(
        take,
        [this](const QString &id, const std::function<void(QJsonObject &)> &edit) {
            drafts.change(QString::fromLatin1(LANDLORD_BUSINESS), id, edit);
        });
    leases.setDocumentOf([this](const QString &id) { return drafts.listed(QString::fromLatin1(LANDLORD_BUSINESS), id); });
    // The receipt of cheques added to a lease is the business's draft receipt, in its
    // receipt series after the receipts the leases' cheques were given.
    tenantChecks.setSeedDocument([this](const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                                        const QJsonArray &payments) {
        if (doc.value("type").toString() == u"receipt")
            drafts.continueAt(business, QStringLiteral("receipt"), tenantChecks.nextReceiptNumber());
        seedListed(business, doc, lines, payments);
    });
    // Every issued document of the landlord has its PDF, the leases' and the ones made
    // from them alike.
    server.also("POST", "/api/documents/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList parts = QUrl::fromPercentEncoding(r.path()).mid(int(qstrlen("/api/documents/"))).split(u'/');
        const QString business = QString::fromLatin1(LANDLORD_BUSINESS);
        if (businessOf(r) != business || parts.size() != 2 || (parts.at(1) != u"pdf" && parts.at(1) != u"view-pdf"))
            return std::nullopt;
        for (const QJsonObject &d : docs.documentsOf(business)) {
            if (d.value("id").toString() == parts.at(0) && d.value("status").toString() == u"issued")
                return ScriptedReply::bytes(200, DemoSending::pdfOf(d), "application/pdf");
        }
        return std::nullopt;
    });
}

void DemoService::addInvoiceReceiptTypes(QJsonArray &types)
{
    // The landlord bills late rent on a transaction bill and takes rent on an
    // invoice-receipt, which is income by itself; the law office bills and takes its
    // fees on the same two.
    types.append(QJsonObject{{"key", "tax_receipt"}, {"name", QStringLiteral("חשבונית מס קבלה")},
                             {"short", QStringLiteral("חשבונית קבלה")}, {"isTaxDoc", true}, {"hasLines", true},
                             {"hasPayments", true}, {"sign", 1}});
    types.append(QJsonObject{{"key", "proforma"}, {"name", QStringLiteral("חשבון עסקה")},
                             {"short", QStringLiteral("חשבון עסקה")}, {"hasLines", true}, {"sign", 0}});
}

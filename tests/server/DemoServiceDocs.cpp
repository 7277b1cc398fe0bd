#include "tests/server/DemoService.h"

#include "tests/server/DemoBuildings.h"
#include "tests/server/DemoBusinesses.h"

#include "tests/server/DemoGuide.h"
#include "tests/server/DemoHome.h"
#include "tests/server/DemoImportRecords.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoUninvoiced.h"
#include "tests/server/DemoUnpay.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <functional>

// Every document the demo makes goes into the one list its business's lists read;
// the bank's links and suggestions read that list too.
void DemoService::wireDocuments()
{
    drafts.setPublish([this](const QString &business, const QString &id, const std::optional<QJsonObject> &listed) {
        publishDraft(business, id, listed);
    });
    // A draft mailed as it is issued is sent as a mail from its page is.
    drafts.mailed = [this](const QString &, const QString &id, const QString &to) { sending.recordSent(id, to); };
    drafts.lockedUntil = [this](const QString &business) { return reports.lockedUntil(business); };
    // The first business's issued documents go on from its series of each type.
    drafts.setLastNumber([this](const QString &business, const QString &type) {
        qint64 top = 0;
        if (business != QLatin1String(FIRST_BUSINESS))
            return top;
        for (const QJsonObject &d : docs.documentsOf(business)) {
            if (d.value("type").toString() == type && d.value("status").toString() != u"draft")
                top = std::max<qint64>(top, d.value("number").toInteger());
        }
        return top;
    });
    // The bank's business account holds what the books come to.
    cash.booksBalance = [this] { return books.bankBalance(); };
    cash.booksMoves = [this] { return books.bankMoves(); };
    cash.linkLine = [this](const QString &line, const QString &document, const QString &expense) {
        return books.linkBankLine(line, document, expense);
    };
    cash.unlinkLine = [this](const QString &line) { return books.unlinkBankLine(line); };
    cash.markLine = [this](const QString &line, const QJsonObject &marks) { return books.markBankLine(line, marks); };
    cash.documents = [this] { return docs.documents(); };
    cash.expenses = [this] { return docs.expenses(); };
    cash.documentOf = [this](const QString &id) -> std::optional<QJsonObject> {
        const QJsonObject *d = docs.documentById(id);
        return d ? std::optional<QJsonObject>(*d) : std::nullopt;
    };
    cash.expenseOf = [this](const QString &id) -> std::optional<QJsonObject> {
        const QJsonObject *x = docs.expenseById(id);
        return x ? std::optional<QJsonObject>(*x) : std::nullopt;
    };
    cash.clientNamed = [this](const QString &payer) -> std::optional<QJsonObject> {
        for (const QJsonObject &c : clients.all()) {
            const QString name = c.value("name").toString();
            if (!name.isEmpty() && !payer.isEmpty() && payer.contains(name))
                return c;
        }
        return std::nullopt;
    };
}

void DemoService::wireOffice(TestServer &server)
{
    const QString office = QString::fromLatin1(LAW_BUSINESS);
    for (const QJsonObject &document : lawCases.issuedDocuments())
        docs.put(office, document);
    // One of them, by id, unless it is one of the drafts' (issued in this run).
    const auto earlier = [this, office](const RecordedRequest &r, const QStringList &parts) -> std::optional<QJsonObject> {
        if (businessOf(r) != office || parts.isEmpty() || drafts.listed(office, parts.first()))
            return std::nullopt;
        for (const QJsonObject &d : docs.documentsOf(office)) {
            if (d.value("id").toString() == parts.first())
                return d;
        }
        return std::nullopt;
    };
    const auto parts = [](const RecordedRequest &r) {
        return QUrl::fromPercentEncoding(r.path()).mid(int(qstrlen("/api/documents/"))).split(u'/');
    };
    // Its page: the document with one line of what it billed, before VAT, and what paid it.
    server.also("GET", "/api/documents/*", [earlier, parts](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList p = parts(r);
        const std::optional<QJsonObject> d = p.size() == 1 ? earlier(r, p) : std::nullopt;
        if (!d)
            return std::nullopt;
        const bool vat = demoAgorot(d->value("vatTotal")) != 0;
        const QJsonArray lines{QJsonObject{{"lineNo", 1},
                                           {"description", QStringLiteral("שכר טרחה")},
                                           {"quantity", "1"},
                                           {"unitPrice", d->value("subtotal")},
                                           {"discountPct", "0"},
                                           {"vatKind", vat ? "standard" : "exempt"},
                                           {"net", d->value("subtotal")},
                                           {"vat", d->value("vatTotal")}}};
        QJsonObject document = *d;
        document.insert("vatRate", vat ? "0.18" : "0");
        return ScriptedReply::json(200, QJsonObject{{"document", document}, {"lines", lines}, {"payments", d->value("payments").toArray()}});
    });
    // Cancelled by the credit note issued for it.
    server.also("POST", "/api/documents/*", [this, office, earlier, parts](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList p = parts(r);
        std::optional<QJsonObject> d = p.size() == 2 && p.at(1) == u"cancel" ? earlier(r, p) : std::nullopt;
        if (!d || d->value("status").toString() != u"issued")
            return std::nullopt;
        d->insert("status", "cancelled");
        docs.put(office, *d);
        return ScriptedReply::json(200, QJsonObject{{"ok", true}});
    });
}

void DemoService::wireCreditCancel(TestServer &server)
{
    // A tax invoice (or an invoice-receipt) is cancelled by the credit note issued for
    // it, whatever was paid of it, and names that note (a credit note named must be
    // one that credits it); the same cancel again (its answer lost on the way) is
    // answered as the first was. The other documents (a payment demand) are
    // cancelled as the drafts cancel them.
    const QString first = QString::fromLatin1(FIRST_BUSINESS);
    server.also("POST", "/api/documents/*", [this, first](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList p = QUrl::fromPercentEncoding(r.path()).mid(int(qstrlen("/api/documents/"))).split(u'/');
        if (businessOf(r) != first || p.size() != 2 || p.at(1) != u"cancel")
            return std::nullopt;
        return cancelByCredit(first, p.at(0), r.json().value("creditDocumentId").toString());
    });
    // A credit note for several invoices issued with "cancel the originals" cancels
    // each of them by it, in whichever business issued it: the landlord's leases and
    // the office's cases hear of it as of any cancel of their documents.
    drafts.cancelCredited = [this](const QString &business, const QJsonObject &note) -> std::optional<QJsonObject> {
        QStringList refused;
        for (const QJsonValue &v : note.value("creditOf").toArray()) {
            const QString id = v.toObject().value("id").toString();
            const std::optional<ScriptedReply> answer = cancelByCredit(business, id, note.value("id").toString());
            if (!answer || answer->status() >= 300)
                refused.append(v.toObject().value("number").toString());
        }
        if (refused.isEmpty())
            return QJsonObject{{"cancelled", true}};
        return QJsonObject{{"cancelled", false},
                           {"message", QString(QStringLiteral("לא בוטלו: ") + refused.join(QStringLiteral(", ")))}};
    };
    drafts.creditRoom = [this](const QString &business, const QJsonObject &note) { return docs.creditRoom(business, note); };
    // A credit note for several issued invoices of one client, in one currency: a
    // draft that names them all, based on the first, one line for what each invoice
    // has left to credit, its whole total when none was credited (the user lowers them
    // for a part).
    server.also("POST", "/api/documents/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const std::optional<QString> business = businessOf(r);
        if (!business || r.path() != "/api/documents/credit")
            return std::nullopt;
        QList<QJsonObject> invoices;
        for (const QJsonValue &v : r.json().value("ids").toArray()) {
            const QString id = v.toString();
            const QList<QJsonObject> &all = docs.documentsOf(*business);
            const auto held = std::find_if(all.cbegin(), all.cend(), [&id](const QJsonObject &d) { return d.value("id").toString() == id; });
            if (held == all.cend())
                return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."));
            if (std::none_of(invoices.cbegin(), invoices.cend(), [&id](const QJsonObject &d) { return d.value("id").toString() == id; }))
                invoices.append(*held);
        }
        if (invoices.isEmpty())
            return ScriptedReply::error(422, QStringLiteral("no_documents"), QStringLiteral("לא נבחרו חשבוניות לזיכוי."));
        const QJsonObject &lead = invoices.first();
        QJsonArray creditOf;
        QJsonArray lines;
        QStringList numbers;
        for (const QJsonObject &d : invoices) {
            const QString type = d.value("type").toString();
            if (d.value("status").toString() != u"issued" || (type != u"tax_invoice" && type != u"tax_receipt"))
                return ScriptedReply::error(422, QStringLiteral("not_creditable"),
                                            QStringLiteral("אפשר לזכות רק חשבוניות שהופקו."));
            if (d.value("clientId") != lead.value("clientId")
                || d.value("currency").toString(QStringLiteral("ILS")) != lead.value("currency").toString(QStringLiteral("ILS")))
                return ScriptedReply::error(422, QStringLiteral("mixed_documents"),
                                            QStringLiteral("חשבונית זיכוי אחת מזכה חשבוניות של לקוח אחד ובמטבע אחד."));
            const QString number = QString::number(d.value("number").toInteger());
            numbers.append(number);
            creditOf.append(QJsonObject{{"id", d.value("id")}, {"type", type}, {"typeName", d.value("typeName")},
                                        {"number", number}, {"date", d.value("issueDate").toString().left(10)}});
            lines.append(QJsonObject{{"description", QString(d.value("typeName").toString() + QStringLiteral(" | ") + number)},
                                     {"quantity", 1},
                                     {"unitPrice", demoAmount(std::max<qint64>(0, demoAgorot(d.value("total")) - DemoDocs::creditedOf(d)))},
                                     {"priceIncludesVat", true},
                                     {"vatKind", QLatin1String(demoAgorot(d.value("vatTotal")) != 0 ? "standard" : "exempt")}});
        }
        QJsonObject body{{"type", "credit_invoice"},
                         {"clientId", lead.value("clientId")},
                         {"basedOnId", lead.value("id")},
                         {"currency", lead.value("currency").toString(QStringLiteral("ILS"))},
                         {"title", QString(QStringLiteral("זיכוי ל") + lead.value("typeName").toString() + QStringLiteral(" | ")
                                               + numbers.join(QStringLiteral(", ")))},
                         {"lines", lines}};
        if (lead.value("currencyRate").isString())
            body.insert("currencyRate", lead.value("currencyRate"));
        if (lead.value("brandId").isString())
            body.insert("brandId", lead.value("brandId"));
        if (creditOf.size() >= 2)
            body.insert("creditOf", creditOf);
        return ScriptedReply::json(201, QJsonObject{{"id", drafts.make(*business, body)}});
    });
}

std::optional<ScriptedReply> DemoService::cancelByCredit(const QString &business, const QString &id, const QString &creditId)
{
    const auto held = [this, &business](const QString &which) -> std::optional<QJsonObject> {
        for (const QJsonObject &d : docs.documentsOf(business)) {
            if (d.value("id").toString() == which)
                return d;
        }
        return std::nullopt;
    };
    const std::optional<QJsonObject> d = held(id);
    const QString type = d ? d->value("type").toString() : QString();
    if (type != u"tax_invoice" && type != u"tax_receipt")
        return std::nullopt;
    const std::optional<QJsonObject> credit = creditId.isEmpty() ? std::nullopt : held(creditId);
    const auto credits = [&id](const QJsonObject &c) {
        if (c.value("basedOnId").toString() == id)
            return true;
        const QJsonArray of = c.value("creditOf").toArray();
        return std::any_of(of.begin(), of.end(), [&id](const QJsonValue &v) { return v.toObject().value("id").toString() == id; });
    };
    if (!creditId.isEmpty()
        && (!credit || credit->value("type").toString() != u"credit_invoice"
            || credit->value("status").toString() != u"issued" || !credits(*credit)))
        return ScriptedReply::error(422, QStringLiteral("bad_credit"),
                                    QStringLiteral("חשבונית הזיכוי אינה מזכה את המסמך הזה."));
    const QString status = d->value("status").toString();
    if (status == u"cancelled" && d->value("cancelDocId").toString() == creditId)
        return ScriptedReply::json(200, QJsonObject{{"ok", true}});
    if (status != u"issued")
        return ScriptedReply::error(409, QStringLiteral("not_cancellable"), QStringLiteral("המסמך כבר בוטל."));
    const auto cancel = [&creditId](QJsonObject &doc) {
        doc.insert("status", "cancelled");
        doc.insert("cancelDocId", creditId);
    };
    if (drafts.listed(business, id)) {
        // What receipts paid of it is the list's record (the editor's own copy of an
        // invoice it issued holds none of it): the cancelled invoice keeps it.
        drafts.change(business, id, [&](QJsonObject &doc) {
            for (const char *key : {"paidTotal", "links"})
                if (d->contains(QLatin1String(key)))
                    doc.insert(QLatin1String(key), d->value(QLatin1String(key)));
            cancel(doc);
        });
    } else {
        QJsonObject changed = *d;
        cancel(changed);
        docs.put(business, changed);
    }
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}

void DemoService::wireClients()
{
    // The office's and the landlord's clients start as their cases and leases name them.
    clients.seed(QString::fromLatin1(LAW_BUSINESS), lawCases.seededClients());
    clients.seed(QString::fromLatin1(LANDLORD_BUSINESS), DemoBuildings::seededClients());
    clients.renamed = [this](const QString &business, const QString &id, const QString &name) {
        if (business == QLatin1String(LAW_BUSINESS))
            lawCases.renameClient(id, name);
        else if (business == QLatin1String(LANDLORD_BUSINESS))
            leases.renameClient(id, name);
        else if (business == QLatin1String(FIRST_BUSINESS))
            studioLeases.renameClient(id, name);
    };
    // A document's page names its client as the document's lists do.
    // A document's page lists the credit notes made from it, and what it still waits
    // for, as the documents' lists keep them.
    drafts.listedCredits = [this](const QString &business, const QString &id) {
        for (const QJsonObject &d : docs.documentsOf(business)) {
            if (d.value("id").toString() == id)
                return d;
        }
        return QJsonObject();
    };
    drafts.listedClientName = [this](const QString &business, const QString &id) {
        for (const QJsonObject &d : docs.documentsOf(business)) {
            if (d.value("id").toString() == id)
                return d.value("clientName").toString();
        }
        return QString();
    };
}

QString DemoService::clientName(const QString &business, const QString &clientId) const
{
    if (const auto client = clients.byId(business, clientId))
        return client->value("name").toString();
    if (clientId.isEmpty())
        return {};
    // A client of the business's own books (a tenant of the leases, a client of the
    // office's cases) is named as its documents name it.
    for (const QJsonObject &d : docs.documentsOf(business)) {
        if (d.value("clientId").toString() == clientId && !d.value("clientName").toString().isEmpty())
            return d.value("clientName").toString();
    }
    return {};
}

namespace {
QJsonObject receiptLink(const QJsonObject &other, const QString &kind, qint64 amount);
} // namespace

void DemoService::seedListed(const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                             const QJsonArray &payments)
{
    drafts.seed(business, doc, lines, payments);
    const QString id = doc.value("id").toString();
    publishDraft(business, id, drafts.listed(business, id));
}

namespace {

// A tax invoice of a business's leases' tenant made for a rent month (the editor's
// rent month names it in its title, and it names no document) bills that month; the
// invoice cancelled, the month owes on a bill again.
void leasesBilled(DemoLeases &leases, DemoLeases &studioLeases, const QString &business, const QJsonObject &document)
{
    using S = DemoService;
    if (document.value("type").toString() != u"tax_invoice")
        return;
    DemoLeases *kept = business == QLatin1String(S::LANDLORD_BUSINESS) ? &leases
                       : business == QLatin1String(S::FIRST_BUSINESS) ? &studioLeases
                                                                       : nullptr;
    if (!kept)
        return;
    const QString status = document.value("status").toString();
    if (status == u"issued")
        kept->invoiceIssued(document);
    else if (status == u"cancelled")
        kept->invoiceCancelled(document.value("id").toString());
}

// A receipt issued, cancelled or voided for a business's leases' bills (`paid`: what it
// names; naming none, the rent months its title names), taken by its leases (the
// landlord's, the studio's); false when they have no part in it. A tax invoice made
// for a rent month bills the month on the way.
bool leasesTook(DemoLeases &leases, DemoLeases &studioLeases, const QString &business, const QJsonObject &document,
                const QStringList &paid)
{
    using S = DemoService;
    leasesBilled(leases, studioLeases, business, document);
    if (document.value("type").toString() != u"receipt")
        return false;
    const QString status = document.value("status").toString();
    const QString id = document.value("id").toString();
    // Every receipt of the landlord is its leases': they pay its other invoices too.
    if (business == QLatin1String(S::LANDLORD_BUSINESS)) {
        // Voided, it gives back what it paid as a cancelled one does.
        if (status == u"issued" && (!paid.isEmpty() || leases.namesMonth(document)))
            leases.receiptIssued(document, paid);
        else if (status == u"cancelled" || status == u"void")
            leases.receiptCancelled(id, status);
        return true;
    }
    // The studio's receipt for its leases' bills is theirs as the landlord's are; its
    // other receipts pay what they name as the first business's always have.
    if (business != QLatin1String(S::FIRST_BUSINESS))
        return false;
    if (status == u"issued"
        && (paid.isEmpty() ? studioLeases.namesMonth(document) : studioLeases.holdsAny(paid))) {
        studioLeases.receiptIssued(document, paid);
        return true;
    }
    if ((status == u"cancelled" || status == u"void") && studioLeases.paidLeases(id)) {
        studioLeases.receiptCancelled(id, status);
        return true;
    }
    return false;
}

} // namespace

void DemoService::publishDraft(const QString &business, const QString &id, const std::optional<QJsonObject> &listed)
{
    if (!listed) {
        docs.drop(business, id);
        return;
    }
    QJsonObject document = *listed;
    // What the published copy, still issued, was paid with (a tax invoice issued for
    // the receipt links it there only): a cancel gives that back too, once.
    QJsonArray heldLinks;
    if (document.value("type").toString() == u"receipt"
        && (business == QLatin1String(FIRST_BUSINESS) || business == QLatin1String(LAW_BUSINESS))) {
        for (const QJsonObject &d : docs.documentsOf(business)) {
            if (d.value("id").toString() == id && d.value("status").toString() == u"issued")
                heldLinks = d.value("links").toArray();
        }
    }
    if (document.value("clientName").toString().isEmpty())
        document.insert("clientName", clientName(business, document.value("clientId").toString()));
    docs.put(business, document);
    // A credit note made from an invoice takes its amount off what the invoice waits for.
    docs.credit(business, document);
    freeDemandsMoney(business, document);
    // A tax invoice issued for a receipt takes the receipt's money not yet invoiced:
    // the first business's seeded receipts are its list's own, the rest are drafts'.
    const QString basedOn = document.value("basedOnId").toString();
    if (business == QLatin1String(FIRST_BUSINESS) && !drafts.listed(business, basedOn))
        invoiceReceipt(document);
    else
        invoiceDraftedReceipt(business, document);
    // A receipt issued for an invoice pays it: the invoice's open amount goes down by
    // what the receipt received (the law office's too: its cases wait for less). A
    // receipt for several invoices pays them in the order it names them, each up to
    // what it still owes, as far as the money goes.
    QStringList paid;
    if (const QString one = document.value("basedOnId").toString(); !one.isEmpty())
        paid.append(one);
    for (const QJsonValue &v : document.value("receiptOf").toArray()) {
        if (!v.toString().isEmpty() && !paid.contains(v.toString()))
            paid.append(v.toString());
    }
    // Issued, all of a receipt's money waits for a tax invoice until an invoice takes
    // it (a receipt naming no document keeps it on account); its change comes back here.
    if (document.value("type").toString() == u"receipt" && document.value("status").toString() == u"issued"
        && !document.contains("uninvoiced") && drafts.listed(business, document.value("id").toString())) {
        drafts.change(business, document.value("id").toString(),
                      [](QJsonObject &d) { d.insert("uninvoiced", demoAmount(demoUninvoiced(d))); });
        return;
    }
    // The leases' bills are their months: the leases take the payment, and give the
    // rent its tax invoice; other invoices are paid as the others' are.
    if (leasesTook(leases, studioLeases, business, document, paid))
        return;
    if (document.value("type").toString() != u"receipt")
        return;
    // A receipt writes what it paid each document as a "pays" link, and the document
    // its "paidBy" one: that is what a cancel or a void gives back, and a receipt that
    // carries them has paid already when it is published again.
    const QString receiptId = document.value("id").toString();
    QJsonArray pays;
    QStringList payees;
    for (const QJsonArray &links : {document.value("links").toArray(), heldLinks}) {
        for (const QJsonValue &v : links) {
            const QString payee = v.toObject().value("id").toString();
            if (v.toObject().value("kind").toString() == u"pays" && !payees.contains(payee)) {
                pays.append(v);
                payees.append(payee);
            }
        }
    }
    const auto changePaid = [&](const QString &id, const std::function<void(QJsonObject &)> &edit) {
        if (business == QLatin1String(FIRST_BUSINESS)) {
            docs.change([&](QList<QJsonObject> &list) {
                for (QJsonObject &invoice : list) {
                    if (invoice.value("id").toString() == id)
                        edit(invoice);
                }
            });
            return;
        }
        // One the editor issued keeps what it was paid when it is published again (a
        // cancel); one from before the run is the list's own.
        if (drafts.listed(business, id)) {
            drafts.change(business, id, edit);
            return;
        }
        const QList<QJsonObject> &list = docs.documentsOf(business);
        const auto held = std::find_if(list.cbegin(), list.cend(), [&](const QJsonObject &d) { return d.value("id").toString() == id; });
        if (held == list.cend())
            return;
        QJsonObject invoice = *held;
        edit(invoice);
        docs.put(business, invoice);
    };
    const QString status = document.value("status").toString();
    if (status == u"cancelled" || status == u"void") {
        if (pays.isEmpty())
            return;
        for (const QJsonValue &v : pays) {
            const qint64 amount = demoAgorot(v.toObject().value("amount"));
            changePaid(v.toObject().value("id").toString(), [&](QJsonObject &invoice) { demoUnpay(invoice, receiptId, amount); });
        }
        drafts.change(business, receiptId, [](QJsonObject &d) {
            QJsonArray kept;
            for (const QJsonValue &v : d.value("links").toArray()) {
                if (v.toObject().value("kind").toString() != u"pays")
                    kept.append(v);
            }
            d.insert("links", kept);
        });
        return;
    }
    if (status != u"issued" || paid.isEmpty() || !pays.isEmpty())
        return;
    qint64 money = demoAgorot(document.value("paidTotal"));
    // What the tax invoices among them took is money already under a tax document.
    qint64 invoiced = 0;
    for (const QString &id : paid) {
        if (money <= 0)
            break;
        // Taken from the lists: the editor's own copy of an invoice it issued names no
        // credit note, and a receipt pays no further than they leave.
        const qint64 credited = docs.creditedOf(business, id);
        changePaid(id, [&](QJsonObject &invoice) {
            const qint64 total = demoAgorot(invoice.value("total"));
            const qint64 before = demoAgorot(invoice.value("paidTotal"));
            const qint64 take = std::max<qint64>(0, std::min(total - before - credited, money));
            if (take <= 0)
                return;
            money -= take;
            invoice.insert("paidTotal", demoAmount(before + take));
            QJsonArray links = invoice.value("links").toArray();
            links.append(receiptLink(document, QStringLiteral("paidBy"), take));
            invoice.insert("links", links);
            pays.append(receiptLink(invoice, QStringLiteral("pays"), take));
            if (invoice.value("type").toString() == u"tax_invoice")
                invoiced += take;
        });
    }
    if (pays.isEmpty())
        return;
    drafts.changeWithPayments(business, receiptId, [&](QJsonObject &d, QJsonArray &payments) {
        QJsonArray links = d.value("links").toArray();
        for (const QJsonValue &v : pays)
            links.append(v);
        d.insert("links", links);
        demoInvoiceUninvoiced(d, invoiced);
        demoCoverPayments(d, payments);
    });
}

namespace {

// A document's link to the other of a receipt and the tax invoice it pays.
QJsonObject receiptLink(const QJsonObject &other, const QString &kind, qint64 amount)
{
    return QJsonObject{{"id", other.value("id")}, {"type", other.value("type")}, {"typeName", other.value("typeName")},
                       {"number", QString::number(other.value("number").toInteger())},
                       {"currency", other.value("currency").toString(QStringLiteral("ILS"))},
                       {"kind", kind}, {"amount", demoAmount(amount)}};
}

// What the receipt pays the tax invoice: the part its link already gives, else as
// much of the invoice as the receipt's money not yet on an invoice covers, linked
// on the receipt there and then. Answers whether the receipt changed.
bool receiptPays(QJsonObject &receipt, const QJsonObject &invoice, qint64 &part)
{
    const QString id = invoice.value("id").toString();
    for (const QJsonValue &v : receipt.value("links").toArray()) {
        if (v.toObject().value("id").toString() == id && v.toObject().value("kind").toString() == u"pays") {
            part = demoAgorot(v.toObject().value("amount"));
            return false;
        }
    }
    part = demoInvoiceUninvoiced(receipt, demoAgorot(invoice.value("total")));
    QJsonArray links = receipt.value("links").toArray();
    QJsonObject link = receiptLink(invoice, QStringLiteral("pays"), part);
    // Made from the receipt: it invoices the money a demand took before it first.
    link.insert("madeFromThis", true);
    // The payment rows it was made for are covered by it before any other.
    if (const QJsonArray rows = invoice.value("receiptPayments").toArray(); !rows.isEmpty())
        link.insert("rows", rows);
    links.append(link);
    receipt.insert("links", links);
    return true;
}

} // namespace

void DemoService::invoiceReceipt(const QJsonObject &invoice)
{
    // A tax invoice issued for a receipt is paid by it, as far as the receipt's money
    // is not on another invoice yet; both carry the link. Published again (a cancel),
    // the invoice keeps what the link gave it.
    const QString id = invoice.value("id").toString();
    const QString receiptId = invoice.value("basedOnId").toString();
    if (invoice.value("type").toString() != u"tax_invoice" || invoice.value("status").toString() == u"draft"
        || receiptId.isEmpty())
        return;
    docs.change([&](QList<QJsonObject> &list) {
        QJsonObject *receipt = nullptr;
        QJsonObject *paid = nullptr;
        for (QJsonObject &d : list) {
            if (d.value("id").toString() == receiptId && d.value("type").toString() == u"receipt"
                && d.value("status").toString() == u"issued")
                receipt = &d;
            else if (d.value("id").toString() == id)
                paid = &d;
        }
        if (!receipt || !paid)
            return;
        qint64 part = 0;
        receiptPays(*receipt, *paid, part);
        paid->insert("paidTotal", demoAmount(part));
        paid->insert("links", QJsonArray{receiptLink(*receipt, QStringLiteral("paidBy"), part)});
    });
}

void DemoService::freeDemandsMoney(const QString &business, const QJsonObject &demand)
{
    // A payment demand cancelled holds none of the money its receipts paid it: their
    // link to it goes, and that money is theirs to link again (it waited for a tax
    // invoice all along).
    const QString status = demand.value("status").toString();
    if (demand.value("type").toString() != u"proforma" || (status != u"cancelled" && status != u"void"))
        return;
    const QString id = demand.value("id").toString();
    const auto paysIt = [&id](const QJsonObject &receipt) {
        const QJsonArray links = receipt.value("links").toArray();
        return std::any_of(links.begin(), links.end(), [&id](const QJsonValue &v) {
            return v.toObject().value("kind").toString() == u"pays" && v.toObject().value("id").toString() == id;
        });
    };
    const auto drop = [&id](QJsonObject &receipt) {
        QJsonArray kept;
        for (const QJsonValue &v : receipt.value("links").toArray()) {
            if (v.toObject().value("kind").toString() != u"pays" || v.toObject().value("id").toString() != id)
                kept.append(v);
        }
        receipt.insert("links", kept);
    };
    QList<QJsonObject> paying;
    for (const QJsonObject &d : docs.documentsOf(business)) {
        if (d.value("type").toString() == u"receipt" && paysIt(d))
            paying.append(d);
    }
    for (QJsonObject &receipt : paying) {
        const QString receiptId = receipt.value("id").toString();
        if (drafts.listed(business, receiptId)) {
            drafts.change(business, receiptId, drop);
            continue;
        }
        drop(receipt);
        docs.put(business, receipt);
    }
}

void DemoService::invoiceDraftedReceipt(const QString &business, const QJsonObject &invoice)
{
    // The first business's rule, on the drafts the editor's documents are kept in: a
    // tax invoice issued for a receipt is paid by it, as far as the receipt's money is
    // not on another invoice yet, both carry the link, and the receipt's payment rows
    // its money covers name it.
    const QString id = invoice.value("id").toString();
    const QString receiptId = invoice.value("basedOnId").toString();
    if (invoice.value("type").toString() != u"tax_invoice" || invoice.value("status").toString() == u"draft"
        || receiptId.isEmpty())
        return;
    const std::optional<QJsonObject> receipt = drafts.listed(business, receiptId);
    if (!receipt || receipt->value("type").toString() != u"receipt" || receipt->value("status").toString() != u"issued")
        return;
    qint64 part = 0;
    QJsonObject linked = *receipt;
    if (receiptPays(linked, invoice, part)) {
        drafts.changeWithPayments(business, receiptId, [&](QJsonObject &d, QJsonArray &payments) {
            d.insert("uninvoiced", linked.value("uninvoiced"));
            d.insert("links", linked.value("links"));
            demoCoverPayments(d, payments);
        });
    }
    // Its change comes back here: once paid and linked, it is left as it is.
    if (invoice.contains("links") && demoAgorot(invoice.value("paidTotal")) == part)
        return;
    drafts.change(business, id, [&](QJsonObject &d) {
        d.insert("paidTotal", demoAmount(part));
        d.insert("links", QJsonArray{receiptLink(*receipt, QStringLiteral("paidBy"), part)});
    });
}

void DemoService::addStudioTypes(QJsonArray &types)
{
    // The studio's books hold invoice-receipts, income by themselves, and credit
    // notes, which take income back.
    types.append(QJsonObject{{"key", "tax_receipt"}, {"name", QStringLiteral("חשבונית מס קבלה")},
                             {"short", QStringLiteral("חשבונית קבלה")}, {"isTaxDoc", true}, {"hasLines", true},
                             {"hasPayments", true}, {"sign", 1}});
    types.append(creditNoteType());
}

QJsonObject DemoService::creditNoteType()
{
    return QJsonObject{{"key", "credit_invoice"}, {"name", QStringLiteral("חשבונית זיכוי")},
                       {"short", QStringLiteral("זיכוי")}, {"isTaxDoc", true}, {"hasLines", true}, {"sign", -1}};
}

namespace {

// An imported document of a type the business does not issue itself (a credit note
// brought from the other program) counts by what its type is.
qint64 importedSign(const QJsonObject &doc)
{
    if (doc.value("origin").toString() != u"imported")
        return 0;
    const QString type = doc.value("type").toString();
    return type == u"credit_invoice" ? -1 : type == u"tax_invoice" || type == u"tax_receipt" ? 1 : 0;
}

} // namespace

qint64 DemoService::incomeSign(const std::optional<QString> &business, const QJsonObject &doc)
{
    const QString status = doc.value("status").toString();
    if (status != u"issued" && status != u"cancelled")
        return 0;
    const QString type = doc.value("type").toString();
    for (const QJsonValue &t : documentTypes(business))
        if (t.toObject().value("key").toString() == type)
            return t.toObject().value("sign").toInt();
    return importedSign(doc);
}

QHash<QString, int> DemoService::typeSigns(const std::optional<QString> &business)
{
    QHash<QString, int> signs;
    for (const QJsonValue &t : documentTypes(business))
        signs.insert(t.toObject().value("key").toString(), t.toObject().value("sign").toInt());
    return signs;
}

qint64 DemoService::incomeSign(const QHash<QString, int> &signs, const QJsonObject &doc)
{
    const QString status = doc.value("status").toString();
    if (status != u"issued" && status != u"cancelled")
        return 0;
    const auto sign = signs.constFind(doc.value("type").toString());
    return sign != signs.cend() ? *sign : importedSign(doc);
}

ScriptedReply DemoService::widget(const RecordedRequest &request)
{
    const User *user = userOf(request);
    if (!user)
        return unauthenticated();
    // The business's own figures, as its documents have them: what its issued
    // invoices still wait for (oldest due first), and this month's income as home
    // counts it with VAT: the month's documents by their type's sign in the
    // catalogue (a receipt for an invoice counts nothing again); for an exempt
    // dealer, who issues no tax invoices, the month's receipts.
    const QDate today = demoToday();
    const QString month = today.toString(QStringLiteral("yyyy-MM"));
    struct Owed
    {
        QDate due;
        QJsonObject row;
    };
    QList<Owed> owed;
    qint64 open = 0;
    qint64 income = 0;
    int late = 0;
    const DemoBusiness *business = businessById(user->businessId);
    const bool exempt = business && business->entityType == u"osek_patur";
    for (const QJsonObject &d : docs.documentsOf(user->businessId)) {
        const QString type = d.value("type").toString();
        const QString status = d.value("status").toString();
        if ((status == u"issued" || status == u"cancelled") && d.value("issueDate").toString().startsWith(month)) {
            if (exempt && (type == u"receipt" || type == u"tax_receipt"))
                income += DemoDocs::inShekels(d, demoAgorot(d.value("paidTotal")));
            else if (!exempt)
                income += incomeSign(user->businessId, d) * DemoDocs::inShekels(d, demoAgorot(d.value("total")));
        }
        const qint64 left = DemoDocs::inShekels(d, DemoDocs::openOf(d));
        if (left <= 0)
            continue;
        open += left;
        const QDate due = QDate::fromString(d.value("dueDate").toString(d.value("issueDate").toString()), Qt::ISODate);
        const qint64 daysLate = due.isValid() ? std::max<qint64>(0, due.daysTo(today)) : 0;
        late += daysLate > 0 ? 1 : 0;
        owed.append({due, QJsonObject{{"id", d.value("id")},
                                      {"name", d.value("clientName")},
                                      {"dueDate", due.toString(Qt::ISODate)},
                                      {"open", double(left) / 100},
                                      {"daysLate", daysLate}}});
    }
    std::stable_sort(owed.begin(), owed.end(), [](const Owed &a, const Owed &b) { return a.due < b.due; });
    QJsonArray oldest;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, owed.size()); ++i)
        oldest.append(owed.at(i).row);
    return ScriptedReply::json(200, QJsonObject{
        {"businessId", user->businessId},
        {"month", month},
        {"open", double(open) / 100},
        {"openCount", int(owed.size())},
        {"lateCount", late},
        {"income", double(income) / 100},
        {"oldest", oldest},
    });
}

void DemoService::wireImport()
{
    importer.setNumbering([this](const QString &business, const QString &type) { return drafts.upcoming(business, type); },
                          [this](const QString &business, const QString &type, qint64 next) {
                              drafts.continueAt(business, type, next);
                          },
                          [this](const QString &business, const QString &type, qint64 next) {
                              drafts.resumeAt(business, type, next);
                          });
    DemoImport::Store store;
    store.clients = [this](const QString &business) { return clients.of(business); };
    store.documents = [this](const QString &business) -> const QList<QJsonObject> & { return docs.documentsOf(business); };
    store.expenses = [this](const QString &business) -> const QList<QJsonObject> & { return docs.expensesOf(business); };
    store.items = [this](const QString &business) { return home->itemsOf(business); };
    // The item ideas leave out the names the catalogue holds, the import's among them.
    expenseExtras.catalogueNames = [this](const QString &business) {
        QStringList names;
        for (const QJsonObject &item : home->itemsOf(business))
            names.append(item.value("name").toString());
        return names;
    };
    // Only the first business keeps double-entry books from the start of the run.
    store.booksStart = [this](const QString &business) {
        return business == QLatin1String(FIRST_BUSINESS) ? books.startDay() : QDate();
    };
    // The run's choice rides on each record it wrote, as the records' lists show it.
    const auto marked = [](QList<QJsonObject> of, bool inReports) {
        for (QJsonObject &o : of)
            o.insert("inReports", inReports);
        return of;
    };
    store.write = [this, marked](const QString &business, const DemoImportRecords &records, bool inReports) {
        clients.adopt(business, records.clients);
        docs.putMany(business, marked(records.documents, inReports));
        docs.putExpenses(business, marked(records.expenses, inReports));
        home->addItems(business, records.items);
    };
    store.mark = [this](const QString &business, const DemoImportRecords &records, bool inReports) {
        QSet<QString> ids;
        for (const QList<QJsonObject> *of : {&records.documents, &records.expenses})
            for (const QJsonObject &o : *of)
                ids.insert(o.value("id").toString());
        // What lies in a reported, locked period stays as it was reported.
        const QString until = reports.lockedUntil(business);
        int locked = 0;
        const auto edit = [&](QList<QJsonObject> &list, const char *dateKey) {
            for (QJsonObject &o : list) {
                if (!ids.contains(o.value("id").toString()) || DemoReports::inVatReports(o) == inReports)
                    continue;
                if (!until.isEmpty() && o.value(QLatin1String(dateKey)).toString().left(10) <= until)
                    ++locked;
                else
                    o.insert("inReports", inReports);
            }
        };
        docs.changeDocumentsOf(business, [&](QList<QJsonObject> &list) { edit(list, "issueDate"); });
        docs.changeExpensesOf(business, [&](QList<QJsonObject> &list) { edit(list, "date"); });
        return locked;
    };
    store.unwrite = [this](const QString &business, const DemoImportRecords &records) {
        const auto ids = [](const QList<QJsonObject> &of) {
            QSet<QString> out;
            for (const QJsonObject &o : of)
                out.insert(o.value("id").toString());
            return out;
        };
        docs.dropMany(business, ids(records.documents));
        docs.dropExpenses(business, ids(records.expenses));
        clients.forget(business, ids(records.clients));
        home->dropItems(business, ids(records.items));
    };
    importer.setStore(std::move(store));
    // A spreadsheet of clients committed in the new-client sheet is one of the business's
    // past imports, undone there; its undo keeps the clients a document, a case or a
    // lease names.
    DemoClientImport &sheet = clientCard.sheetImport();
    importer.setOtherBatches([&sheet](const QString &business, const QString &id) { return sheet.stateOf(business, id); });
    sheet.committed = [this](const QString &business, const QString &id) { importer.listOther(business, id); };
    sheet.namedElsewhere = [this](const QString &business) {
        QSet<QString> named;
        for (const QJsonObject &d : docs.documentsOf(business))
            named.insert(d.value("clientId").toString());
        if (business == QLatin1String(LAW_BUSINESS))
            named.unite(lawCases.clientIds());
        else if (business == QLatin1String(LANDLORD_BUSINESS))
            named.unite(leases.clientIds());
        else if (business == QLatin1String(FIRST_BUSINESS))
            named.unite(studioLeases.clientIds());
        return named;
    };
    // The office's cases name their clients from its clients list.
    lawCases.setMoreClients([this] { return clients.of(QString::fromLatin1(LAW_BUSINESS)); });
}

void DemoService::wireFigures()
{
    // The allocation numbers come with the tax authority's consent.
    drafts.setAllocates([this](const QString &business) {
        return guide->itaConsent(business).value(QStringLiteral("connected")).toBool();
    });
    accountant.setFiguresOf([this](const RecordedRequest &request, int year) { return reports.yearFigures(request, year); });
    accountant.setBusinessOf([this](const RecordedRequest &request) { return businessOf(request); });
    // The year's package: its reports and expense documents, and the books' files
    // where the business keeps these books.
    accountant.setPackageOf([this](const RecordedRequest &request, int year, const QDate &until) {
        DemoAccountant::Files files = reports.yearPackage(request, year, until);
        files += books.yearFiles(request, year);
        return files;
    });
    // The accountant's files of the businesses it enters carry each one's own books.
    accountant.setBooksOf([this](const RecordedRequest &request, const QString &month) {
        QList<QJsonObject> files;
        for (const DemoBusiness &b : demoBusinesses()) {
            if (!openTo(b, true) || b.taxId.isEmpty())
                continue;
            QJsonObject f = reports.clientMonth(request, QString::fromLatin1(b.id), month);
            if (f.isEmpty())
                continue;
            const bool exempt = b.entityType == u"osek_patur";
            f.insert("id", QString(QStringLiteral("cf-") + QString::fromLatin1(b.id)));
            f.insert("name", b.tradeName.isEmpty() ? b.legalName : b.tradeName);
            f.insert("entityType", b.entityType);
            f.insert("taxId", b.taxId);
            // What is still open in the month, as the business's own pages show it: its
            // received papers not read yet, and (where the business keeps its bank here)
            // the payments that came in without an invoice.
            const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
            const QDate last = first.addMonths(1).addDays(-1);
            const int waiting = intake.waitingWithin(QString::fromLatin1(b.id), first, last);
            const qint64 unbilled = QByteArray(b.id) == FIRST_BUSINESS ? cash.unbilledWithin(first, last) : 0;
            f.insert("waiting", waiting);
            f.insert("unbilled", unbilled);
            f.insert("ready", f.value("unallocated").toInt() == 0 && waiting == 0 && unbilled == 0);
            if (exempt)
                f.insert("vatDue", QStringLiteral("0"));
            files.append(f);
        }
        return files;
    });
    accountant.setBookFileOf([this](const RecordedRequest &request, const QString &id, const QString &kind, const QString &month) {
        const DemoBusiness *b = id.startsWith(u"cf-") ? businessById(id.mid(3)) : nullptr;
        return b && openTo(*b, true) ? reports.clientPdf(request, QString::fromLatin1(b->id), kind, month) : QByteArray();
    });
    // The Drive saves the documents the business issues (a cancelled one was issued too).
    addons.setIssuedOf([this](const QString &business) {
        QList<std::pair<QString, QString>> issued;
        for (const QJsonObject &d : docs.documentsOf(business)) {
            const QString status = d.value("status").toString();
            if (status == u"issued" || status == u"cancelled" || status == u"void")
                issued.append({d.value("id").toString(), d.value("issueDate").toString()});
        }
        return issued;
    });
    reports.setPayrollCost([this](const QString &business, const QDate &from, const QDate &to) {
        return payroll.costOf(business, from, to);
    });
    // Each business's clients carry their tax numbers, as its list holds them.
    reports.setClientTaxId([this](const QString &business, const QString &client) {
        const std::optional<QJsonObject> known = clients.byId(business, client);
        return known ? known->value("taxId").toString() : QString();
    });
    reports.setBankOpen([this](const QString &business, const QDate &from, const QDate &to) {
        return business == QLatin1String(FIRST_BUSINESS) ? cash.openWithin(from, to) : 0;
    });
    // The books pay the VAT periods the reports set, and home reminds of the next.
    books.vatMonths = [this] { return reports.vatMonthsOf(QString::fromLatin1(FIRST_BUSINESS)); };
    books.advanceDue = [this](const QString &from, const QString &to) {
        return reports.advanceDue(QString::fromLatin1(FIRST_BUSINESS), from, to);
    };
    home->nextVat = [this](const QString &business) { return reports.nextVatPayment(business); };
    // The expense classes are the business's one list: the expenses saved under one
    // take its name and VAT share, the reports its section and recognised share, and
    // its page counts the expenses it holds; one deleted leaves them without a class.
    expenseExtras.countsOf = [this](const QString &business) {
        QHash<QString, int> counts;
        for (const QJsonObject &e : docs.expensesOf(business))
            ++counts[e.value("categoryId").toString()];
        return counts;
    };
    expenseExtras.relisted = [this](const QString &business, const QString &classId, const QString &id,
                                    const QString &name) {
        docs.changeExpensesOf(business, [&](QList<QJsonObject> &list) {
            for (QJsonObject &e : list)
                if (e.value("categoryId").toString() == classId) {
                    e.insert("categoryId", id);
                    e.insert("categoryName", name);
                }
        });
    };
    expenses.classOf = [this](const QString &business, const QString &classId) {
        return expenseExtras.classOf(business, classId);
    };
    expenses.lockedUntil = [this](const QString &business) { return reports.lockedUntil(business); };
    reports.setClassesOf([this](const QString &business) { return expenseExtras.classesOf(business); });
    home->catalogued = [this](const QString &business, const QString &expense, int added, int existing) {
        docs.changeExpensesOf(business, [&](QList<QJsonObject> &list) {
            for (QJsonObject &e : list)
                if (e.value("id").toString() == expense)
                    e.insert("catalog", QJsonObject{{"added", added}, {"existing", existing}});
        });
    };
}

bool DemoService::itaConnected(const RecordedRequest &request) const
{
    return guide->itaConnected(request);
}

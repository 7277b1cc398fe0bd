/*
 * Reshapes documents that DemoDocs already holds instead of adding new ones. install() keeps the
 * pointers and runs arrange(), which makes its edits inside one callback handed to
 * DemoDocs::change. Documents are chosen by status, type and payment, not by id, so the ids of
 * those picked are recorded for the getters declared in the header. A list without suitable
 * documents leaves the matching ids empty.
 */
#include "tests/server/DemoDocsList.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoPages.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QUrl>

namespace DemoDocsListParts {

QStringList docPathParts(const RecordedRequest &request, const QByteArray &prefix)
{
    QStringList parts;
    for (const QByteArray &piece : request.path().mid(prefix.size()).split('/'))
        parts.append(QString::fromUtf8(QByteArray::fromPercentEncoding(piece)));
    return parts;
}

// Compares the amounts as text, so both must be written alike: "100" and "100.00" count as
// different.
bool fullyPaid(const QJsonObject &d)
{
    return d.value("paidTotal").toString() == d.value("total").toString();
}

QJsonObject manualLinkTo(const QJsonObject &other, const QString &kind, const QString &amount)
{
    return QJsonObject{{"id", other.value("id")},
                       {"type", other.value("type")},
                       {"typeName", other.value("typeName")},
                       {"number", QString::number(other.value("number").toInt())},
                       {"amount", amount},
                       {"currency", "ILS"},
                       {"kind", kind},
                       {"manual", true}};
}

} // namespace DemoDocsListParts

using namespace DemoDocsListParts;

void DemoDocsList::install(TestServer &server, DemoService &service, DemoDocs &documents)
{
    demo = &service;
    docs = &documents;
    arrange();
}

void DemoDocsList::arrange()
{
    docs->change([this](QList<QJsonObject> &all) {
        const auto issued = [](const QJsonObject &d, const char *type) {
            return d.value("status").toString() == u"issued" && d.value("type").toString() == QLatin1String(type);
        };
        // Two open invoices of the bakery, and one in dollars.
        QList<int> open;
        for (int i = 0; i < all.size(); ++i)
            if (issued(all[i], "tax_invoice") && !fullyPaid(all[i]))
                open.append(i);
        // With fewer than three open invoices none is changed, and pair and dollar stay empty.
        if (open.size() >= 3) {
            for (int k = 0; k < 2; ++k) {
                QJsonObject &d = all[open[k]];
                d.insert("clientId", "c-demo-3");
                d.insert("clientName", QStringLiteral("מאפיית השכונה בע״מ"));
                pair.append(d.value("id").toString());
            }
            // Only the client, currency, rate and language change; the amounts keep their figures
            // and now count as dollars.
            QJsonObject &usd = all[open[2]];
            usd.insert("clientId", "c-demo-11");
            usd.insert("clientName", "Acme Israel Ltd");
            usd.insert("currency", "USD");
            usd.insert("currencyRate", "3.71");
            usd.insert("lang", "en");
            dollar = usd.value("id").toString();
        }
        // A paid invoice and the receipt that paid it, linked by hand.
        int inv = -1;
        int rec = -1;
        // The search starts at index 40, so a list of 40 documents or fewer gets no linked pair.
        // It cannot meet the invoices changed above, since those are not fully paid.
        for (int i = 40; i < all.size() && (inv < 0 || rec < 0); ++i) {
            if (inv < 0 && issued(all[i], "tax_invoice") && fullyPaid(all[i]))
                inv = i;
            else if (rec < 0 && issued(all[i], "receipt"))
                rec = i;
        }
        if (inv < 0 || rec < 0)
            return;
        QJsonObject &i = all[inv];
        QJsonObject &r = all[rec];
        // The receipt takes over the invoice's client, so both ends of the link name the same one.
        r.insert("clientId", i.value("clientId"));
        r.insert("clientName", i.value("clientName"));
        // Each side carries the other document's amount: the receipt's paidTotal here, the
        // invoice's total below. Links already there are replaced.
        i.insert("links", QJsonArray{manualLinkTo(r, QStringLiteral("paidBy"), r.value("paidTotal").toString())});
        i.insert("linkedNote", QStringLiteral("קושר ידנית לקבלה"));
        r.insert("links", QJsonArray{manualLinkTo(i, QStringLiteral("pays"), i.value("total").toString())});
        invoice = i.value("id").toString();
        receipt = r.value("id").toString();
    });
}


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
    server.also("POST", "/api/documents/*", [this](const RecordedRequest &r) { return pdf(r); });
    server.also("DELETE", "/api/documents/*", [this](const RecordedRequest &r) { return unlink(r); });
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
        if (open.size() >= 3) {
            for (int k = 0; k < 2; ++k) {
                QJsonObject &d = all[open[k]];
                d.insert("clientId", "c-demo-3");
                d.insert("clientName", QStringLiteral("מאפיית השכונה בע״מ"));
                pair.append(d.value("id").toString());
            }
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
        r.insert("clientId", i.value("clientId"));
        r.insert("clientName", i.value("clientName"));
        i.insert("links", QJsonArray{manualLinkTo(r, QStringLiteral("paidBy"), r.value("paidTotal").toString())});
        i.insert("linkedNote", QStringLiteral("קושר ידנית לקבלה"));
        r.insert("links", QJsonArray{manualLinkTo(i, QStringLiteral("pays"), i.value("total").toString())});
        invoice = i.value("id").toString();
        receipt = r.value("id").toString();
    });
}

std::optional<ScriptedReply> DemoDocsList::pdf(const RecordedRequest &request) const
{
    const QStringList parts = docPathParts(request, "/api/documents/");
    if (parts.size() != 2 || (parts[1] != u"pdf" && parts[1] != u"view-pdf"))
        return std::nullopt;
    if (demo->businessOf(request) != QString::fromLatin1(DemoService::FIRST_BUSINESS))
        return std::nullopt;
    std::optional<QJsonObject> found;
    docs->change([&](QList<QJsonObject> &all) {
        for (const QJsonObject &d : all)
            if (d.value("id").toString() == parts[0])
                found = d;
    });
    if (!found || found->value("status").toString() == u"draft")
        return std::nullopt;
    const QString number = QString::number(found->value("number").toInt());
    const QString name = found->value("typeName").toString() + u' ' + number + QStringLiteral(".pdf");
    const QByteArray pdf = DemoPages::samplePdf(found->value("type").toString() + u' ' + number);
    return ScriptedReply::bytes(200, pdf, "application/pdf")
        .header("Content-Disposition", "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name));
}

std::optional<ScriptedReply> DemoDocsList::unlink(const RecordedRequest &request)
{
    const QStringList parts = docPathParts(request, "/api/documents/");
    if (parts.size() != 3 || parts[1] != u"links")
        return std::nullopt;
    if (demo->businessOf(request) != QString::fromLatin1(DemoService::FIRST_BUSINESS))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."));
    const QString id = parts[0];
    const QString other = parts[2];
    bool removed = false;
    docs->change([&](QList<QJsonObject> &all) {
        for (QJsonObject &d : all) {
            const QString self = d.value("id").toString();
            if (self != id && self != other)
                continue;
            const QString far = self == id ? other : id;
            QJsonArray kept;
            for (const QJsonValue &l : d.value("links").toArray()) {
                const QJsonObject link = l.toObject();
                if (link.value("id").toString() == far && link.value("manual").toBool())
                    removed = true;
                else
                    kept.append(link);
            }
            d.insert("links", kept);
            if (kept.isEmpty())
                d.remove("linkedNote");
        }
    });
    if (!removed)
        return ScriptedReply::error(409, QStringLiteral("no_link"), QStringLiteral("אין קישור ידני בין המסמכים."));
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}

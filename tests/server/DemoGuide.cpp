/*
 * Answers for the demo's business details and its link to the tax authority, holding what callers
 * change in memory, per business. Saved fields collect in changes, and record lays them over the
 * service's own record, so later reads show them. Linking takes three steps: itaConnect notes the
 * business in asked and returns the consent page's address, the page's links lead to itaCallback,
 * and that moves the business from asked to connected, or just drops it on a refusal. itaConsent
 * reports the resulting state.
 */
#include "tests/server/DemoGuide.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDateTime>
#include <QUrl>

namespace {

ScriptedReply guideOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

ScriptedReply guideSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר כדי להמשיך."));
}

// The decoded path segments after a prefix.
QStringList guideSegments(const RecordedRequest &request, const char *prefix)
{
    const QString path = QString::fromUtf8(request.path()).mid(int(qstrlen(prefix)));
    // Splitting comes before decoding, so an escaped slash stays inside its segment: a%2Fb/share
    // gives a/b and share. A plus becomes a space first, while %2B still decodes to a plus.
    QStringList out;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts))
        out.append(QUrl::fromPercentEncoding(part.toUtf8().replace('+', ' ')));
    return out;
}

} // namespace

DemoGuide::DemoGuide(const DemoService &demo) : demo(demo) {}

// A number is taken only when another business holds it, so a business can save its own again:
// 000000018 is accepted from the first business and refused from the second. An empty or unlisted
// number is free.
bool DemoGuide::taxTaken(const QString &business, const QString &taxId)
{
    static const QHash<QString, QString> owners{
        {QStringLiteral("000000018"), QString::fromLatin1(DemoService::FIRST_BUSINESS)},
        {QStringLiteral("510000011"), QString::fromLatin1(DemoService::SECOND_BUSINESS)},
    };
    const auto it = owners.constFind(taxId);
    return it != owners.cend() && *it != business;
}

std::optional<QString> DemoGuide::businessOf(const RecordedRequest &request) const
{
    return demo.businessOf(request);
}

bool DemoGuide::termsPending(const QString &business) const
{
    return business == QLatin1String(DemoService::THIRD_BUSINESS) && !accepted.contains(business);
}

bool DemoGuide::itaConnected(const RecordedRequest &request) const
{
    const auto biz = businessOf(request);
    return biz && itaConsent(*biz).value(QStringLiteral("connected")).toBool();
}

QJsonObject DemoGuide::itaConsent(const QString &business) const
{
    // Server timestamps, as every record's instants: the page reads no bare date.
    const auto stamp = [](int daysAhead, int minute = 15) {
        return QDateTime(demoToday().addDays(daysAhead), QTime(9, minute), Qt::UTC).toString(Qt::ISODate);
    };
    // The order of the tests decides: connected comes first, then revoked, then the fixed starting
    // states. A business in both sets therefore reads as active, and the first business's 9-day
    // warning gives way to 365 days once it has consented.
    if (connected.contains(business))
        return QJsonObject{{"configured", true}, {"connected", true},         {"status", "active"},
                           {"expiresAt", stamp(365)}, {"daysLeft", 365}, {"consentedAt", stamp(0)}};
    if (revoked.contains(business))
        return QJsonObject{{"configured", true}, {"connected", false}, {"status", "revoked"},
                           {"lastError", QStringLiteral("החיבור נותק ביוזמת העסק.")}};
    if (business == QLatin1String(DemoService::FIRST_BUSINESS))
        return QJsonObject{{"configured", true}, {"connected", true}, {"status", "active"},
                           {"expiresAt", stamp(9, 0)},   {"daysLeft", 9},     {"warn", true}};
    if (business == QLatin1String(DemoService::SECOND_BUSINESS))
        return QJsonObject{{"configured", true}, {"connected", false}, {"status", "expired"},
                           {"expired", true},    {"expiresAt", stamp(-20)}, {"daysLeft", 0}};
    return QJsonObject{{"configured", true}, {"connected", false}};
}

QJsonObject DemoGuide::record(const RecordedRequest &request) const
{
    QJsonObject base = demo.businessRecord(request);
    const auto biz = businessOf(request);
    // The pending state goes in before the saved changes, so the false that setupBusiness stores
    // for detailsPending replaces the true set here. In the other order this business would stay
    // pending after its setup.
    if (biz && *biz == QLatin1String(DemoService::THIRD_BUSINESS)) {
        base.insert(QStringLiteral("detailsPending"), true); // until its setup
        base.insert(QStringLiteral("entityType"), QString());
    }
    if (biz) {
        const QJsonObject changed = changes.value(*biz);
        for (auto it = changed.begin(); it != changed.end(); ++it)
            base.insert(it.key(), it.value());
    }
    return base;
}

void DemoGuide::install(TestServer &server)
{
    // The handlers given to also may return nothing, for requests the guide does not answer; those
    // given to on reply to every request they get. Most capture this, so the guide must outlive
    // the server's use of them.
    server.also("POST", "/api/documents/*", [this](const RecordedRequest &r) { return documentAction(r); });
    server.also("GET", "/api/business", [this](const RecordedRequest &r) { return business(r); });
    server.on("PUT", "/api/business", [this](const RecordedRequest &r) { return updateBusiness(r); });
    server.on("PUT", "/api/business/setup", [this](const RecordedRequest &r) { return setupBusiness(r); });
    server.on("PUT", "/api/business/sample", [this](const RecordedRequest &r) { return sample(r); });
    server.on("POST", "/api/ita/connect", [this](const RecordedRequest &r) { return itaConnect(r); });
    server.on("GET", "/api/ita/callback*", [this](const RecordedRequest &r) { return itaCallback(r); });
    server.on("GET", "/demo-ita/consent*", [](const RecordedRequest &) { return consentPage(); });
}

// Needs no sign-in and changes no state: the link followed carries the outcome, a refusal being
// the one with an error parameter. The links name no host, so the browser returns to the one that
// served the page.
ScriptedReply DemoGuide::consentPage()
{
    // The tax authority's consent site played by the demo server itself: its two
    // buttons lead to the server's return page, approved or refused, as the real
    // site sends the browser back.
    const QByteArray page = QStringLiteral(
                                "<!doctype html><html lang=\"he\" dir=\"rtl\"><meta charset=\"utf-8\">"
                                "<title>הסכמה לשיתוף מידע (הדגמה)</title>"
                                "<body style=\"font-family:sans-serif;max-width:32em;margin:3em auto;line-height:1.5\">"
                                "<h2>הסכמה לשיתוף מידע עם Pelvo</h2>"
                                "<p>זה דף ההדגמה במקום אתר רשות המיסים. האישור מחבר את העסק לשנה.</p>"
                                "<p><a id=\"approve\" href=\"/api/ita/callback?state=demo\">אישור ההסכמה</a>"
                                " &nbsp; <a id=\"deny\" href=\"/api/ita/callback?state=demo&amp;error=access_denied\">ביטול</a></p>"
                                "</body></html>")
                                .toUtf8();
    return ScriptedReply::bytes(200, page, "text/html; charset=utf-8");
}

ScriptedReply DemoGuide::itaCallback(const RecordedRequest &request)
{
    // The return page the web window reads its outcome from ("data-ita"): a consent
    // handed out and come back without an error connects the business.
    const auto biz = businessOf(request);
    // The outcome stays "error" without a signed-in business or a pending request. Either answer
    // uses up the entry in asked, so reloading the return page after an approval shows "error"
    // while the business remains connected.
    QByteArray outcome = "error";
    if (biz && asked.contains(*biz) && request.queryItem(QStringLiteral("error")).isEmpty()) {
        asked.remove(*biz);
        connected.insert(*biz);
        outcome = "ok";
    } else if (biz && asked.contains(*biz)) {
        asked.remove(*biz);
        outcome = "denied";
    }
    const QByteArray text = outcome == "ok" ? QStringLiteral("ההרשאה התקבלה. אפשר לחזור ל-Pelvo.").toUtf8()
                                            : QStringLiteral("ההרשאה לא התקבלה.").toUtf8();
    return ScriptedReply::bytes(200, "<!doctype html><html lang=\"he\" dir=\"rtl\" data-ita=\"" + outcome
                                         + "\"><meta charset=\"utf-8\"><body>" + text + "</body></html>",
                                "text/html; charset=utf-8");
}

ScriptedReply DemoGuide::itaConnect(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return guideSignedOut();
    // itaCallback accepts only a business found in asked, so this must be noted before the address
    // goes out. Asking twice has no further effect.
    asked.insert(*biz);
    // The demo's own stand-in for the consent site, on the server the program talks
    // to (the web window loads plain http from this machine alone).
    const QString host = QString::fromLatin1(request.header("Host"));
    if (host.isEmpty())
        return guideOk(QJsonObject{{"url", QStringLiteral("https://consent.pelvo-demo.invalid/ita")}});
    return guideOk(QJsonObject{{"url", QString(u"http://" + host + u"/demo-ita/consent")}});
}

std::optional<ScriptedReply> DemoGuide::documentAction(const RecordedRequest &request)
{
    const QStringList parts = guideSegments(request, "/api/documents/");
    // Exactly an id and an action must follow the prefix. A signed-out caller gets nothing here,
    // where the PUT handlers answer 401.
    if (parts.size() != 2 || !businessOf(request))
        return std::nullopt;
    // The demo business's listed documents have their own PDFs and share texts
    // (DemoSending); the guide answers for the documents it issues.
    for (const QJsonObject &listed : demo.documents().documents())
        if (listed.value("id").toString() == parts[0])
            return std::nullopt;
    const QString link = QStringLiteral("https://pelvo.co.il/d/") + parts[0];
    if (parts[1] == u"share") {
        return guideOk(QJsonObject{{"text", QString(QStringLiteral("שלום, מצורף המסמך: ") + link)},
                                   {"url", link},
                                   {"payUrl", QString()},
                                   {"payText", QString()}});
    }
    if (parts[1] == u"pdf")
        return guideOk(QJsonObject{{"ok", true}});
    return std::nullopt;
}

std::optional<ScriptedReply> DemoGuide::business(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    const bool fresh = biz && *biz == QLatin1String(DemoService::THIRD_BUSINESS); // details pending
    // Answers only when something has been saved for the business, or for the third business,
    // whose record needs the pending state added.
    if (!biz || (!changes.contains(*biz) && !fresh))
        return std::nullopt;
    return guideOk(QJsonObject{{"business", record(request)}});
}

ScriptedReply DemoGuide::updateBusiness(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return guideSignedOut();
    const QJsonObject body = request.json();
    const QString tax = body.value(QStringLiteral("taxId")).toString();
    if (!tax.isEmpty() && taxTaken(*biz, tax))
        return ScriptedReply::error(409, QStringLiteral("taxid_taken"), QStringLiteral("המספר הזה כבר רשום."));
    // The lookup creates the entry even when the body holds none of the keys, and business answers
    // from then on. A key left out keeps its earlier value, while one sent as empty text
    // overwrites it.
    QJsonObject &changed = changes[*biz];
    for (const char *key : {"legalName", "entityType", "taxId", "tradeName", "nameEn", "address", "phone", "email",
                            "activity"}) {
        if (body.contains(QLatin1String(key)))
            changed.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    return guideOk(QJsonObject{{"business", record(request)}});
}

ScriptedReply DemoGuide::setupBusiness(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return guideSignedOut();
    const QJsonObject body = request.json();
    const QString tax = body.value(QStringLiteral("taxId")).toString();
    if (taxTaken(*biz, tax))
        return ScriptedReply::error(409, QStringLiteral("taxid_taken"), QStringLiteral("המספר הזה כבר רשום."));
    // Unlike updateBusiness, this writes its fields without checking that the body has them. A
    // missing one is an undefined value, and inserting that into a QJsonObject removes the key, so
    // the base record's value shows again.
    QJsonObject &changed = changes[*biz];
    changed.insert(QStringLiteral("legalName"), body.value(QStringLiteral("legalName")));
    changed.insert(QStringLiteral("entityType"), body.value(QStringLiteral("entityType")));
    changed.insert(QStringLiteral("taxId"), tax);
    changed.insert(QStringLiteral("detailsPending"), false);
    // Acceptance is only added here: a later setup with acceptTerms false or left out does not
    // make the terms pending again.
    if (body.value(QStringLiteral("acceptTerms")).toBool())
        accepted.insert(*biz);
    return guideOk(QJsonObject{{"ok", true}});
}

ScriptedReply DemoGuide::sample(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return guideSignedOut();
    // Kept among the changed details, so record returns it with them. A missing off counts as
    // false.
    changes[*biz].insert(QStringLiteral("sampleOff"), request.json().value(QStringLiteral("off")).toBool());
    return guideOk(QJsonObject{{"business", record(request)}});
}

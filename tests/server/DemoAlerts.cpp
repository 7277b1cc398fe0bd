#include "tests/server/DemoAlerts.h"

#include "tests/server/DemoInbox.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>

namespace {

QString alertStampDaysAgo(int days, int hour)
{
    return demoToday().addDays(-days).startOfDay(Qt::UTC).addSecs(hour * 3600).toString(Qt::ISODate);
}

ScriptedReply alertsSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."));
}

ScriptedReply alertsOk(const QJsonObject &o)
{
    return ScriptedReply::json(200, o);
}

// The second business's one case, the one its late-fee alert names: its list and
// the case's own read both answer it, so the case page the alert opens finds it.
constexpr const char *SECOND_CASE = "case-7";

QJsonObject secondCase()
{
    return QJsonObject{{"id", SECOND_CASE},
                       {"clientId", "c-demo-2-case-7"},
                       {"clientName", QStringLiteral("משה כהן")},
                       {"name", QStringLiteral("כהן נ׳ עיריית חולון")},
                       {"field", QStringLiteral("מנהלי")},
                       {"caseNumber", "12345-03-25"},
                       {"feeKind", "hourly"},
                       {"rate", "450"},
                       {"active", true},
                       {"trustOn", false},
                       {"status", "late"},
                       {"lateDays", 12},
                       {"unbilled", "0"},
                       {"waiting", "4680"},
                       {"late", "4680"},
                       {"costs", "0"},
                       {"trust", "0"},
                       {"hoursUsed", "0"},
                       {"unitMinutes", 6}};
}

} // namespace

void DemoAlerts::install(TestServer &server, BusinessOf of, DemoInbox &box)
{
    businessOf = std::move(of);
    inbox = &box;
    server.on("GET", "/api/pelvo-notices", [this](const RecordedRequest &r) { return notices(r); });
    server.on("POST", "/api/pelvo-notices/*", [this](const RecordedRequest &r) { return closeNotice(r); });
    server.on("GET", "/api/alerts/opened", [this](const RecordedRequest &r) { return opened(r); });
    server.on("POST", "/api/alerts/opened", [this](const RecordedRequest &r) { return open(r); });
    server.on("POST", "/api/alerts/seen", [this](const RecordedRequest &r) { return seen(r); });
    server.on("GET", "/api/cases", [this](const RecordedRequest &r) { return cases(r); });
    // Under the lawyers' area's own routes, which answer the law office alone.
    server.also("*", "/api/cases/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.method != "GET" || businessOf(r) != QLatin1String(DemoService::SECOND_BUSINESS)
            || r.path() != QByteArray("/api/cases/") + SECOND_CASE)
            return std::nullopt;
        return alertsOk(QJsonObject{{"case", secondCase()}});
    });
}

QList<QJsonObject> &DemoAlerts::noticesOf(const QString &business)
{
    if (!notes.contains(business)) {
        QList<QJsonObject> list;
        if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
            list.append({{"id", "n-vat-2026"},
                         {"body", QStringLiteral("מהחודש הבא דוח המע״מ החודשי נשלח ישירות מהמערכת. אפשר לבדוק את "
                                                 "ההגדרות כבר עכשיו.")},
                         {"place", "alerts"},
                         {"at", alertStampDaysAgo(1, 7)},
                         {"buttonLabel", QStringLiteral("למדריך המלא")},
                         // Whole and over https: the program opens no link of the server's
                         // text otherwise, and the demo itself is plain http.
                         {"buttonUrl", "https://pelvo.co.il/help/vat-report"}});
            list.append({{"id", "n-holiday"},
                         {"body", QStringLiteral("בחג הפסח התמיכה זמינה בין 9:00 ל-13:00.")},
                         {"place", "alerts"},
                         {"at", alertStampDaysAgo(4, 10)}});
        }
        notes.insert(business, list);
    }
    return notes[business];
}

ScriptedReply DemoAlerts::notices(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    QJsonArray list;
    for (const QJsonObject &n : noticesOf(*business))
        list.append(n);
    return alertsOk(QJsonObject{{"notices", list}});
}

ScriptedReply DemoAlerts::closeNotice(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    // "/api/pelvo-notices/<id>/close"
    const QStringList parts = QString::fromUtf8(request.path()).split(u'/', Qt::SkipEmptyParts);
    const QString id = parts.size() >= 3 ? parts[2] : QString();
    noticesOf(*business).removeIf([&id](const QJsonObject &n) { return n.value("id").toString() == id; });
    return alertsOk(QJsonObject());
}

ScriptedReply DemoAlerts::opened(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    const Opened &o = openedOf[*business];
    return alertsOk(QJsonObject{{"all", o.all}, {"marks", o.marks}});
}

ScriptedReply DemoAlerts::open(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    Opened &o = openedOf[*business];
    const QJsonObject body = request.json();
    const QString now = demoNow().toString(Qt::ISODateWithMs);
    for (const QJsonValue &v : body.value("items").toArray()) {
        const QJsonObject item = v.toObject();
        const QString key = item.value("key").toString();
        if (key.isEmpty())
            continue;
        const QString at = item.value("at").toString();
        o.marks.insert(key, at.isEmpty() ? now : at);
    }
    if (body.value("all").toBool())
        o.all = now;
    return alertsOk(QJsonObject());
}

ScriptedReply DemoAlerts::seen(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    const QString mail = request.json().value("mail").toString();
    if (!mail.isEmpty())
        inbox->seeWaiting(*business, mail);
    return alertsOk(QJsonObject());
}

ScriptedReply DemoAlerts::cases(const RecordedRequest &request) const
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    if (*business != QLatin1String(DemoService::SECOND_BUSINESS))
        return alertsOk(QJsonObject{{"cases", QJsonArray()}, {"alerts", QJsonArray()}, {"on", false}});
    const QJsonArray alerts{
        QJsonObject{{"key", "month"}, {"kind", "month"}, {"count", 3}, {"amount", "12400"}, {"costs", "850"}},
        QJsonObject{{"key", QString(QStringLiteral("late:") + QLatin1String(SECOND_CASE))},
                    {"kind", "late"},
                    {"caseId", SECOND_CASE},
                    {"caseName", QStringLiteral("כהן נ׳ עיריית חולון")},
                    {"clientName", QStringLiteral("משה כהן")},
                    {"days", 12},
                    {"amount", "4680"}},
    };
    const QJsonObject c = secondCase();
    QJsonObject sum;
    for (const char *key : {"unbilled", "waiting", "late", "costs", "trust"})
        sum.insert(QLatin1String(key), c.value(QLatin1String(key)));
    return alertsOk(QJsonObject{{"cases", QJsonArray{c}}, {"sum", sum}, {"alerts", alerts}, {"on", true}});
}

QJsonArray DemoAlerts::rentalAlerts(const QString &business)
{
    if (business != QLatin1String(DemoService::SECOND_BUSINESS))
        return {};
    const QDate today = demoToday();
    const QString period = today.toString(QStringLiteral("yyyy-MM"));
    const QString ends = today.addDays(21).toString(Qt::ISODate);
    return {
        QJsonObject{{"key", QString(QStringLiteral("check:r-1:") + period)},
                    {"kind", "check"},
                    {"rentalId", "r-1"},
                    {"clientName", QStringLiteral("נועה ברק")},
                    {"address", QStringLiteral("הרצל 12, רמת גן")},
                    {"period", period},
                    {"amount", "5200"},
                    {"number", "000318"}},
        QJsonObject{{"key", QString(QStringLiteral("late:r-2:") + period)},
                    {"kind", "late"},
                    {"rentalId", "r-2"},
                    {"clientName", QStringLiteral("יואב שגיא")},
                    {"address", QStringLiteral("ביאליק 4, גבעתיים")},
                    {"period", period},
                    {"days", 6},
                    {"amount", "4800"}},
        QJsonObject{{"key", QString(QStringLiteral("ends:r-3:") + ends)},
                    {"kind", "ends"},
                    {"rentalId", "r-3"},
                    {"clientName", QStringLiteral("מיכל אדלר")},
                    {"address", QStringLiteral("סוקולוב 30, חולון")},
                    {"days", 21}},
    };
}

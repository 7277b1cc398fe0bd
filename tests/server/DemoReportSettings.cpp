// The bookkeeping settings page's writes: the settings saved as sent (the
// server-owned dates kept) and the VAT period lock opened.

#include "tests/server/DemoReports.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"

#include <QJsonArray>

namespace {

ScriptedReply settingsRefused(const QString &code, const QString &message, int status)
{
    return ScriptedReply::error(status, code, message);
}

} // namespace

ScriptedReply DemoReports::saveSettings(const RecordedRequest &r)
{
    const std::optional<QString> business = demo.businessOf(r);
    if (!business)
        return settingsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const QJsonObject body = r.json();
    // Both refusals come before settingsOf is reached, so a refused save leaves the kept settings
    // as they were.
    if (body.value("withholdingFile").toString() == u"000000000")
        return settingsRefused(QStringLiteral("bad_file"), QStringLiteral("מספר תיק הניכויים אינו תקין."), 422);
    // Five addresses pass and six are refused; a missing or non-array value reads as an empty list
    // and passes.
    if (body.value("extraEmails").toArray().size() > 5)
        return settingsRefused(QStringLiteral("too_many"), QStringLiteral("אפשר להזין עד 5 כתובות דוא״ל"), 422);
    QJsonObject &s = settingsOf(*business);
    // A merge, not a replacement: a setting the body leaves out keeps its value, and a sent date
    // is passed over without an error.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() != u"booksLockedUntil" && it.key() != u"lastMonthlyExport")
            s.insert(it.key(), it.value());
    }
    return ScriptedReply::json(200, QJsonObject{{"settings", s}});
}

ScriptedReply DemoReports::unlock(const RecordedRequest &r)
{
    const std::optional<QString> business = demo.businessOf(r);
    if (!business)
        return settingsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    QJsonObject &s = settingsOf(*business);
    // An empty date is what unlocked means here, so a second unlock in a row gets the 409.
    if (s.value("booksLockedUntil").toString().isEmpty())
        return settingsRefused(QStringLiteral("not_locked"), QStringLiteral("אין תקופה נעולה."), 409);
    // The key stays, with an empty value, which lock then compares as earlier than a real date.
    s.insert("booksLockedUntil", QString());
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}

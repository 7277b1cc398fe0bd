/*
 * Turns what the server reports about a session into text for people. User agents are matched by
 * substring, where the order of the tests decides the result, and time stamps are converted to
 * Israel time by whole-second arithmetic. The functions hold no state.
 */
#include "Desktop/Security/WebUa.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"

#include <QDateTime>
#include <QTimeZone>

QString webUaName(const QString &ua)
{
    // Android comes first because its agents also contain "Linux", and the iPhone comes before the
    // Mac because its agents contain "like Mac OS X".
    QString system;
    if (ua.contains(QLatin1String("Android")))
        system = QStringLiteral("Android");
    else if (ua.contains(QLatin1String("iPhone")) || ua.contains(QLatin1String("iPad")))
        system = QStringLiteral("iPhone");
    else if (ua.contains(QLatin1String("Windows")))
        system = QStringLiteral("Windows");
    // Before the Mac: this program's own agent names the program's family first
    // and the system it runs on, Linux, last.
    else if (ua.contains(QLatin1String("Linux")))
        system = QStringLiteral("Linux");
    else if (ua.contains(QLatin1String("Mac OS X")) || ua.contains(QLatin1String("Macintosh"))
             || ua.contains(QLatin1String("Bixol-macOS")))
        system = QStringLiteral("Mac");

    // Edge and Samsung agents also contain "Chrome/", and Chrome's contain "Safari/", so the
    // narrower names must be tested first.
    QString program;
    if (ua.contains(QLatin1String("Bixol-Android")) || ua.contains(QLatin1String("Bixol-iOS"))
        || ua.contains(QLatin1String("Bixol-macOS")))
        program = QStringLiteral("האפליקציה");
    else if (ua.contains(QLatin1String("Edg/")))
        program = QStringLiteral("Edge");
    else if (ua.contains(QLatin1String("SamsungBrowser")))
        program = QStringLiteral("Samsung Internet");
    else if (ua.contains(QLatin1String("Firefox/")))
        program = QStringLiteral("Firefox");
    else if (ua.contains(QLatin1String("Chrome/")))
        program = QStringLiteral("Chrome");
    else if (ua.contains(QLatin1String("Safari/")))
        program = QStringLiteral("Safari");
    else
        program = QStringLiteral("דפדפן");
    // The program's word is translated alone: the name put together with the
    // system is no table entry.
    program = I18n::t(program);
    // An unknown system leaves the program's name alone, without the separator.
    return system.isEmpty() ? program : program + QStringLiteral(" · ") + system;
}

bool webUaPhone(const QString &userAgent)
{
    // The agent is lowered once, so every token in the list below must be written in lower case.
    const QString ua = userAgent.toLower();
    for (const char *token : {"iphone", "ipad", "android", "mobile", "bixol-ios", "bixol-android"}) {
        if (ua.contains(QLatin1String(token)))
            return true;
    }
    return false;
}

QString webDateTime(const std::optional<QString> &stamp)
{
    const std::optional<Stamp> at = parseStamp(stamp);
    if (!at)
        return MISSING_DATE.toString();
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(at->epoch, QTimeZone::utc());
    // The offset is taken for this very instant, so summer and winter stamps each get their own.
    const qint64 offset = israelZone().offsetFromUtc(utc);
    const qint64 local = at->epoch + offset;
    // With epoch 82800 and an offset of 7200, local is 90000: day 1 and second 3600, shown as
    // 02/01/1970, 01:00.
    qint64 day = local / 86400;
    // Division truncates toward zero, so times before 1970 need a step down: local -3600 gives day
    // 0, corrected to -1, and second 82800, which is 23:00.
    if (local % 86400 < 0)
        --day;
    const qint64 second = local - day * 86400;
    const LocalDate date = LocalDate::ofEpochDay(day);
    // Seconds are dropped, not rounded, so the minute shown has always begun.
    return QStringLiteral("%1/%2/%3, %4:%5")
        .arg(date.dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(date.monthValue(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(second / 3600, 2, 10, QLatin1Char('0'))
        .arg((second % 3600) / 60, 2, 10, QLatin1Char('0'));
}

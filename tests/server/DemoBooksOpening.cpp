/*
 * Reads and replaces the lines of the opening entry, which is the journal's first. Amounts are
 * agorot in the journal and shekels outside it, converted on the way in and out. The e-capital
 * line is derived: startInfo() leaves it out and saveOpening() works it out again from the other
 * lines.
 */
#include "tests/server/DemoBooks.h"

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

// The start of the books and their opening balances, apart from the rest of the
// demo's books.

namespace {

// The agorot of an opening line's amount ("1500.50", "" for none).
qint64 openingCents(const QJsonValue &v)
{
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    // Rounding matters: 19.99 * 100 falls just under 1999 as a double and would truncate to 1998.
    // Text that is no number counts as 0.
    return ok ? qRound64(d * 100) : 0;
}

} // namespace

ScriptedReply DemoBooks::startInfo(bool running, qint64 asked) const
{
    // The equity account takes the difference of the opening entry: it is not one
    // of the lines the user edits.
    QJsonArray lines;
    if (running && !journal.isEmpty()) {
        for (const Line &l : journal.first().lines) {
            if (l.account == u"e-capital")
                continue;
            lines.append(QJsonObject{{"accountId", l.account},
                                     {"debit", double(l.debit) / 100},
                                     {"credit", double(l.credit) / 100},
                                     {"note", l.note}});
        }
    }
    // Running books answer their own first year whatever was asked; otherwise an asked year below
    // 1 falls back to thisYear.
    const qint64 year = running ? firstYear : asked >= 1 ? asked : thisYear;
    return ScriptedReply::json(200, QJsonObject{{"date", QDate(int(year), 1, 1).toString(Qt::ISODate)},
                          {"lines", lines},
                          {"equity", QJsonObject{{"code", "3000"}, {"name", QStringLiteral("הון עצמי")}}}});
}

std::optional<QString> DemoBooks::openingRefusal(const QJsonArray &lines) const
{
    for (const QJsonValue &v : lines) {
        const QJsonObject l = v.toObject();
        if (!account(l.value("accountId").toString()))
            return QStringLiteral("אחד הכרטיסים לא נמצא.");
        // The sign is tested after rounding, so -0.001 counts as 0 and passes.
        if (openingCents(l.value("debit")) < 0 || openingCents(l.value("credit")) < 0)
            return QStringLiteral("יתרת פתיחה לא יכולה להיות שלילית.");
    }
    return std::nullopt;
}

ScriptedReply DemoBooks::saveOpening(const QJsonArray &lines)
{
    // Refusing comes before any change, so a refused save leaves the entry as it was.
    if (const std::optional<QString> refusal = openingRefusal(lines))
        return ScriptedReply::error(400, QStringLiteral("invalid"), *refusal);
    QList<Line> entry;
    qint64 diff = 0;
    for (const QJsonValue &v : lines) {
        const QJsonObject l = v.toObject();
        const Line line{l.value("accountId").toString(), openingCents(l.value("debit")), openingCents(l.value("credit")),
                        l.value("note").toString()};
        diff += line.debit - line.credit;
        entry.append(line);
    }
    // Debits of 1000.00 against credits of 400.00 give a diff of 60000, credited to e-capital so
    // that both sides match; balanced lines add nothing.
    if (diff != 0)
        entry.append({QStringLiteral("e-capital"), diff < 0 ? -diff : 0, diff > 0 ? diff : 0, QString()});
    // The whole list is replaced, not merged, and the journal must already hold its first entry.
    journal.first().lines = entry;
    return ScriptedReply::json(200, QJsonObject{{"saved", true}});
}

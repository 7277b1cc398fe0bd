#include "tests/server/DemoLeases.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoRentals.h"
#include "tests/server/ScriptedReply.h"

#include <QJsonArray>

#include <algorithm>

// A lease's months as they fall due, made ahead of the calendar for rent paid or
// billed early, owing a changed rent from the change's month on, and marked paid or
// not paid by hand.

QJsonObject DemoLeases::monthRow(const QJsonObject &x, const QDate &first)
{
    const QString p = first.toString(QStringLiteral("yyyy-MM"));
    QString rent = x.value("monthAmount").toString(x.value("rent").toString());
    QString from;
    for (const QJsonValue &v : x.value("rents").toArray()) {
        const QString at = v.toObject().value("from").toString().left(7);
        if (at <= p && at >= from) {
            from = at;
            rent = v.toObject().value("rent").toString(rent);
        }
    }
    const int day = std::clamp(x.value("payDay").toInt(1), 1, first.daysInMonth());
    return QJsonObject{{"period", p},
                       {"due", QDate(first.year(), first.month(), day).toString(Qt::ISODate)},
                       {"amount", rent},
                       {"paid", "0"},
                       {"status", "wait"}};
}

QString DemoLeases::lastMonth(const QJsonObject &x)
{
    QString last;
    for (const QJsonValue &v : x.value("months").toArray()) {
        const QJsonObject m = v.toObject();
        if (m.value("kind").toString() != u"debt")
            last = std::max(last, m.value("period").toString());
    }
    return last;
}

bool DemoLeases::canMakeAhead(const QJsonObject &x, const QString &p)
{
    const QString last = lastMonth(x);
    const QDate today = demoToday();
    const QString ends = x.value("pastEnd").toBool() ? QString() : x.value("endsOn").toString().left(7);
    return x.value("active").toBool() && !last.isEmpty() && p > last
           && p <= today.addMonths(12).toString(QStringLiteral("yyyy-MM")) && (ends.isEmpty() || p < ends);
}

void DemoLeases::makeAhead(QJsonObject &x, const QString &p)
{
    if (!canMakeAhead(x, p))
        return;
    QJsonArray months = x.value("months").toArray();
    for (QDate first = QDate::fromString(lastMonth(x) + u"-01", Qt::ISODate).addMonths(1);
         first.isValid() && first.toString(QStringLiteral("yyyy-MM")) <= p; first = first.addMonths(1)) {
        QJsonObject row = monthRow(x, first);
        row.insert("ahead", true);
        months.append(row);
    }
    x.insert("months", months);
}

void DemoLeases::reprice(QJsonObject &x, const QString &from)
{
    // The months from the change's month on owe the new rent (but those marked by
    // hand and those a cheque of an earlier month covers): one paid less than it
    // owes now waits, or is late, for the rest; a bill nothing was paid on gives
    // way to one for what the month owes now.
    QJsonArray months = x.value("months").toArray();
    bool repriced = false;
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        const QString p = m.value("period").toString();
        if (m.value("kind").toString() == u"debt" || p < from || m.contains("marked") || m.value("covered").toBool())
            continue;
        const QString now = monthRow(x, QDate::fromString(p + u"-01", Qt::ISODate)).value("amount").toString();
        if (demoAgorot(now) == demoAgorot(m.value("amount")))
            continue;
        m.insert("amount", now);
        const QString st = m.value("status").toString();
        if ((st == u"ok" || st == u"slow") && demoAgorot(m.value("paid")) < demoAgorot(now))
            m.insert("status", "wait");
        QJsonArray docs = m.value("docs").toArray();
        for (int d = 0; d < docs.size(); ++d) {
            QJsonObject ref = docs.at(d).toObject();
            const std::optional<QJsonObject> doc = documentOf ? documentOf(ref.value("id").toString()) : std::nullopt;
            if (ref.value("type").toString() != u"proforma" || ref.value("status").toString() != u"issued"
                || (doc && demoAgorot(doc->value("paidTotal")) > 0))
                continue;
            ref.insert("status", "cancelled");
            ref.insert("open", demoAmount(0));
            docs[d] = ref;
            if (changeDocument)
                changeDocument(ref.value("id").toString(), [](QJsonObject &bill) { bill.insert("status", "cancelled"); });
        }
        if (!docs.isEmpty())
            m.insert("docs", docs);
        months[k] = m;
        repriced = true;
    }
    if (repriced) {
        x.insert("months", months);
        roll(x, demoToday(), true);
    }
}

std::optional<ScriptedReply> DemoLeases::mark(QJsonObject &x, const QString &p, const QString &state)
{
    if (!state.isEmpty() && state != u"paid" && state != u"open")
        return ScriptedReply::error(422, QStringLiteral("bad_state"), QStringLiteral("הסימון אינו תקין."));
    const QString id = x.value("id").toString();
    const QDate today = demoToday();
    QJsonArray year = x.value("year").toArray();
    QJsonArray months = x.value("months").toArray();
    bool any = false;
    for (int k = 0; k < year.size(); ++k) {
        // The month itself, or every month of the year that one payment covers.
        const QString period = year.at(k).toObject().value("period").toString();
        if (period != p && year.at(k).toObject().value("pay").toString() != p)
            continue;
        any = true;
        const QString key = id + u'|' + period;
        int at = -1;
        for (int j = 0; j < months.size(); ++j) {
            if (months.at(j).toObject().value("period").toString() == period
                && months.at(j).toObject().value("kind").toString() != u"debt")
                at = j;
        }
        // Each mark starts from the month as it was before any mark, so taking the
        // mark back restores it.
        if (!unmarked.contains(key))
            unmarked.insert(key, {year.at(k).toObject(), at < 0 ? QJsonObject() : months.at(at).toObject()});
        const Unmarked &was = unmarked.value(key);
        QJsonObject cell = was.cell;
        QJsonObject row = was.month;
        const QJsonObject now = at < 0 ? QJsonObject() : months.at(at).toObject();
        if (!state.isEmpty()) {
            cell.insert("marked", state);
            if (row.isEmpty()) {
                // A month from before the lease was tracked gets its row by the mark.
                const QDate first = QDate::fromString(period + u"-01", Qt::ISODate);
                const int day = std::clamp(x.value("payDay").toInt(1), 1, first.daysInMonth());
                row = QJsonObject{{"period", period},
                                  {"due", QDate(first.year(), first.month(), day).toString(Qt::ISODate)},
                                  {"amount", x.value("monthAmount").toString(x.value("rent").toString())},
                                  {"before", cell.value("before").toBool()}};
            }
            const QDate due = QDate::fromString(row.value("due").toString(), Qt::ISODate);
            const bool paid = state == u"paid";
            const QString status = paid ? QStringLiteral("ok") : due.isValid() && due < today ? QStringLiteral("late")
                                                                                               : QStringLiteral("wait");
            row.insert("status", status);
            row.insert("marked", paid);
            row.insert("paid", paid ? row.value("amount") : QJsonValue(QStringLiteral("0")));
            if (!paid)
                row.remove("paidOn");
            else if (!row.contains("paidOn") && !row.value("before").toBool())
                row.insert("paidOn", today.toString(Qt::ISODate));
            if (status == u"late")
                row.insert("lateDays", int(due.daysTo(today)));
            else
                row.remove("lateDays");
            cell.insert("status", status);
        }
        year[k] = cell;
        // The documents the month was given stay its own whatever the mark: they
        // are issued, and only a later document takes back what one said.
        if (!row.isEmpty() && now.contains("docs"))
            row.insert("docs", now.value("docs"));
        // A month tracked here has an invoice-receipt for what it was paid (a month
        // from before the system was paid, and billed, outside it) and every month
        // an open bill for what it owes late.
        if (!row.isEmpty()) {
            settleDocs(x, row, !row.value("before").toBool(), true);
        } else if (!now.isEmpty()) {
            QJsonObject gone = now;
            gone.insert("paid", QStringLiteral("0"));
            gone.insert("status", "wait");
            settleDocs(x, gone, !gone.value("before").toBool(), true);
        }
        if (at >= 0 && row.isEmpty()) {
            months.removeAt(at);
        } else if (at >= 0) {
            months[at] = row;
        } else if (!row.isEmpty()) {
            int into = 0;
            while (into < months.size() && months.at(into).toObject().value("period").toString() < period)
                ++into;
            months.insert(into, row);
        }
    }
    if (!any)
        return ScriptedReply::error(422, QStringLiteral("no_month"), QStringLiteral("אין בשכירות חודש כזה."));
    x.insert("year", year);
    x.insert("months", months);
    demoLeaseSettle(x);
    changed.insert(id);
    return answerWith(x);
}

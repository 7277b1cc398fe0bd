/*
 * Builds the PDF reports as views over replies the class already gives: trialPdf and ledgerPdf
 * parse the JSON bodies of trial() and ledger(), journalPdf lays out entryRow() objects, and no
 * balance is calculated here. Each report settles its year through yearOf(), fills a DemoPdf and
 * passes the bytes to file(), which wraps them as a download. The reports do not call sync()
 * themselves; yearFiles() does, before it takes the bodies of two of them.
 */
#include "tests/server/DemoBooks.h"

#include "tests/server/DemoMoney.h"
#include "tests/server/DemoPdf.h"
#include "tests/server/DemoService.h"

#include <QDate>
#include <QJsonDocument>

#include <algorithm>

// The books' PDFs set out what the books' own reads answer for the same year: the
// trial balance's rows and totals, the journal's entries, an account's ledger (or
// every account's the trial balance lists), each figure as the screen shows it.

namespace {

// A body that is not a JSON object reads as an empty object, so the loops over its rows simply do
// nothing.
QJsonObject booksFileRead(const ScriptedReply &answer)
{
    return QJsonDocument::fromJson(answer.body()).object();
}

QString booksFileMoney(const QJsonValue &v)
{
    return demoShekels(demoAgorot(v));
}

QString booksFileDay(const QJsonValue &v)
{
    // Only the first ten characters count, so 2024-03-09T10:00 prints as 09.03.2024; a date that
    // does not parse prints as nothing.
    return QDate::fromString(v.toString().left(10), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
}

QString booksFileAccount(const QJsonObject &account)
{
    return account.value("code").toString() + QStringLiteral(" · ") + account.value("name").toString();
}

} // namespace

ScriptedReply DemoBooks::trialPdf(qint64 asked) const
{
    const qint64 year = yearOf(asked);
    // The local hides the method of the same name, hence this->.
    const QJsonObject trial = booksFileRead(this->trial(year));
    DemoPdf pdf;
    pdf.title(QStringLiteral("מאזן בוחן %1").arg(year));
    pdf.heading(QStringLiteral("יתרות החשבונות לסוף השנה"));
    for (const QJsonValue &v : trial.value("rows").toArray())
        pdf.row(booksFileAccount(v.toObject()), booksFileMoney(v.toObject().value("closing")));
    const QJsonObject totals = trial.value("totals").toObject();
    pdf.row(QStringLiteral("סה״כ חובה"), booksFileMoney(totals.value("debit")), true);
    pdf.row(QStringLiteral("סה״כ זכות"), booksFileMoney(totals.value("credit")), true);
    return file(QStringLiteral("Trial balance %1").arg(year), pdf.finish());
}

ScriptedReply DemoBooks::journalPdf(qint64 asked) const
{
    const qint64 year = yearOf(asked);
    const QString y = QString::number(year);
    // Pointers into the journal: sorting them leaves the journal's own order alone, and they hold
    // only while it is not changed.
    QList<const Entry *> list;
    for (const Entry &e : journal)
        if (e.date.startsWith(y))
            list.append(&e);
    std::stable_sort(list.begin(), list.end(), [](const Entry *l, const Entry *r) { return l->number < r->number; });
    DemoPdf pdf;
    pdf.title(QStringLiteral("יומן %1").arg(year));
    for (const Entry *e : std::as_const(list)) {
        const QJsonObject row = entryRow(*e);
        // The day and details go in through one two-string arg() call, so a %1 or %2 typed in the
        // details stays plain text.
        pdf.row(QStringLiteral("%1 · %2 · %3").arg(row.value("number").toInteger()).arg(booksFileDay(row.value("date")),
                                                                                         row.value("details").toString()),
                booksFileMoney(row.value("total")));
    }
    if (list.isEmpty())
        pdf.line(QStringLiteral("אין פקודות יומן בשנה"));
    return file(QStringLiteral("Journal %1").arg(year), pdf.finish());
}

ScriptedReply DemoBooks::ledgerPdf(qint64 asked, const QString &account) const
{
    const qint64 year = yearOf(asked);
    QStringList ids;
    if (!account.isEmpty()) {
        if (!this->account(account))
            return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הכרטיס לא נמצא"));
        ids.append(account);
    } else {
        // With no account asked for, the sections follow the order of the trial balance's rows.
        for (const QJsonValue &v : booksFileRead(trial(year)).value("rows").toArray())
            ids.append(v.toObject().value("id").toString());
    }
    DemoPdf pdf;
    pdf.title(QStringLiteral("כרטסת %1").arg(year));
    for (const QString &id : std::as_const(ids)) {
        const QJsonObject ledger = booksFileRead(this->ledger(id, year));
        pdf.heading(booksFileAccount(ledger.value("account").toObject()));
        pdf.row(QStringLiteral("יתרת פתיחה"), booksFileMoney(ledger.value("opening")));
        for (const QJsonValue &v : ledger.value("rows").toArray()) {
            const QJsonObject row = v.toObject();
            pdf.row(booksFileDay(row.value("date")) + QStringLiteral(" · ") + row.value("details").toString(),
                    booksFileMoney(row.value("balance")));
        }
        pdf.row(QStringLiteral("יתרת סגירה"), booksFileMoney(ledger.value("closing")), true);
    }
    return file(QStringLiteral("Ledger %1").arg(year), pdf.finish());
}

QList<std::pair<QString, QByteArray>> DemoBooks::yearFiles(const RecordedRequest &request, qint64 year)
{
    // Another business leaves with no files before sync() runs, so its request does not touch
    // these books.
    if (demo.businessOf(request) != QLatin1String(DemoService::FIRST_BUSINESS))
        return {};
    sync();
    // Both end years are included.
    if (year < firstYear || year > thisYear)
        return {};
    // Only the bodies are kept, so the names set here replace those in the replies' headers.
    return {{QStringLiteral("מאזן בוחן %1.pdf").arg(year), trialPdf(year).body()},
            {QStringLiteral("כרטסת %1.pdf").arg(year), ledgerPdf(year, QString()).body()}};
}

ScriptedReply DemoBooks::file(const QString &name, const QByteArray &pdf)
{
    // Spaces become hyphens, as in Trial-balance-2024.pdf. The name must fit Latin-1, which Hebrew
    // letters do not.
    return ScriptedReply::bytes(200, pdf, "application/pdf")
        .header("Content-Disposition", "attachment; filename=\"" + name.toLatin1().replace(' ', '-') + ".pdf\"");
}

#include "tests/server/DemoBooks.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoPayroll.h"
#include "tests/server/DemoService.h"

#include <QDate>

#include <algorithm>

// The books' salaries are the payroll's: each month the payroll pages record is
// one payroll entry, and the entries follow the payroll as months are saved,
// saved again or deleted.

// The entry of a payroll month: the salaries account takes the gross pay and the
// employer's share, which are owed to the employees (what is left of the gross
// after the deductions), to national insurance (both shares), to the income tax
// withheld and to the pension funds (the employees' and the employer's shares).
QList<DemoBooks::Line> DemoBooks::payrollLines(const QJsonObject &month)
{
    const auto at = [&month](const char *key) { return demoAgorot(month.value(QLatin1String(key))); };
    const qint64 gross = at("gross");
    const qint64 employer = at("employerCost");
    const qint64 tax = at("taxWithheld");
    const qint64 insurance = at("blWithheld") + at("employerBl");
    const qint64 funds = at("otherDeductions") + at("employerPension") + at("employerSeverance") + at("employerOther");
    const qint64 owed = gross - tax - at("blWithheld") - at("otherDeductions");
    QList<Line> lines;
    const auto add = [&lines](const char *account, qint64 debit, const QString &note = QString()) {
        if (debit != 0)
            lines.append(Line{QString::fromLatin1(account), std::max<qint64>(debit, 0), std::max<qint64>(-debit, 0), note});
    };
    add("x-salary", gross, QStringLiteral("ברוטו"));
    add("x-salary", employer, QStringLiteral("חלק המעסיק"));
    add("l-wages", -owed);
    add("l-nii", -insurance);
    add("l-taxwh", -tax);
    add("l-pension", -funds);
    return lines;
}

// A payment to national insurance (the form 102 of both shares) or to the pension
// funds (the employees' and the employer's shares) pays the month before's
// payroll, as the payroll records it.
qint64 DemoBooks::payrollPaid(const QJsonObject &month, bool insurance)
{
    static const char *const INSURANCE[] = {"blWithheld", "employerBl"};
    static const char *const FUNDS[] = {"otherDeductions", "employerPension", "employerSeverance", "employerOther"};
    qint64 sum = 0;
    for (const char *key : insurance ? QList<const char *>(std::begin(INSURANCE), std::end(INSURANCE))
                                     : QList<const char *>(std::begin(FUNDS), std::end(FUNDS)))
        sum += demoAgorot(month.value(QLatin1String(key)));
    return sum;
}

QString DemoBooks::payrollDate(const QString &month) const
{
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        return QString();
    return std::min(QDate(first.year(), first.month(), 28).toString(Qt::ISODate), demoToday().toString(Qt::ISODate));
}

void DemoBooks::bookPayroll()
{
    const QList<QJsonObject> months = payroll.monthsOf(QString::fromLatin1(DemoService::FIRST_BUSINESS));
    QHash<QString, QJsonObject> byMonth;
    for (const QJsonObject &m : months)
        byMonth.insert(m.value("month").toString(), m);
    const auto open = [this](const QString &date) {
        return !date.isEmpty() && date >= QDate(int(firstYear), 1, 1).toString(Qt::ISODate)
               && !closedYears.contains(date.left(4).toLongLong());
    };
    // A month saved again takes its new amounts; a month deleted from the payroll
    // leaves the books, unless a reversal already answers it. A closed year keeps
    // what it was closed with.
    QSet<QString> booked;
    for (qsizetype i = 0; i < journal.size();) {
        Entry &e = journal[i];
        if (e.kind != u"payroll") {
            ++i;
            continue;
        }
        booked.insert(e.reference);
        const auto found = byMonth.constFind(e.reference);
        if (!open(e.date) || e.reversedBy != 0) {
            ++i;
        } else if (found != byMonth.cend()) {
            e.lines = payrollLines(*found);
            ++i;
        } else {
            journal.removeAt(i);
        }
    }
    // A month the payroll records now joins the books, oldest first.
    for (auto m = months.crbegin(); m != months.crend(); ++m) {
        const QString month = m->value("month").toString();
        const QString date = payrollDate(month);
        if (booked.contains(month) || !open(date))
            continue;
        Entry &e = append(date, QStringLiteral("payroll"), payrollDetails(month), payrollLines(*m));
        e.reference = month;
    }
    bookPayrollPaid(months);
}

// What the payroll owes is paid from the bank: the net wages on the 9th of the
// month after, the form 102 (the tax withheld and national insurance) on the day
// the payroll records it paid, the pension funds on the 15th. A payment the bank
// lines not yet in the books carry waits for its line to be booked.
void DemoBooks::bookPayrollPaid(const QList<QJsonObject> &months)
{
    QHash<QString, Entry> wanted;
    const auto pay = [&wanted](const QString &source, const QString &date, const QString &details, QList<Line> lines) {
        qint64 total = 0;
        for (const Line &l : std::as_const(lines))
            total += l.debit - l.credit;
        if (total == 0 || date.isEmpty())
            return;
        lines.append(Line{QStringLiteral("a-bank"), std::max<qint64>(-total, 0), std::max<qint64>(total, 0), QString()});
        Entry e;
        e.source = source;
        e.date = date;
        e.kind = QStringLiteral("bank_link");
        e.details = details;
        e.lines = std::move(lines);
        wanted.insert(source, std::move(e));
    };
    for (const QJsonObject &m : months) {
        const QString month = m.value("month").toString();
        const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
        if (!first.isValid())
            continue;
        const QString of = QStringLiteral("%1/%2").arg(first.month()).arg(first.year());
        qint64 owed = 0;
        for (const Line &l : payrollLines(m))
            if (l.account == u"l-wages")
                owed += l.credit - l.debit;
        const QDate next = first.addMonths(1);
        pay(QStringLiteral("wages:") + month, QDate(next.year(), next.month(), 9).toString(Qt::ISODate),
            QStringLiteral("תשלום משכורות חודש ") + of, {Line{QStringLiteral("l-wages"), owed, 0, QString()}});
        const QString paid102 = m.value("paid102At").toString().left(10);
        if (!paid102.isEmpty()) {
            QList<Line> lines{Line{QStringLiteral("l-taxwh"), demoAgorot(m.value("taxWithheld")), 0, QString()}};
            if (!paidByBankLines.contains(QStringLiteral("nii:") + month))
                lines.append(Line{QStringLiteral("l-nii"), payrollPaid(m, true), 0, QString()});
            lines.removeIf([](const Line &l) { return l.debit == 0; });
            pay(QStringLiteral("102:") + month, paid102, QStringLiteral("תשלום ניכויים (טופס 102) חודש ") + of, lines);
        }
        if (!paidByBankLines.contains(QStringLiteral("funds:") + month))
            pay(QStringLiteral("funds:") + month, QDate(next.year(), next.month(), 15).toString(Qt::ISODate),
                QStringLiteral("הפקדה לקופות הגמל חודש ") + of,
                {Line{QStringLiteral("l-pension"), payrollPaid(m, false), 0, QString()}});
    }
    follow(std::move(wanted), {QStringLiteral("wages:"), QStringLiteral("102:"), QStringLiteral("funds:")});
}

QString DemoBooks::payrollDetails(const QString &month)
{
    return QStringLiteral("משכורות חודש %1/%2").arg(month.mid(5).toInt()).arg(month.left(4));
}

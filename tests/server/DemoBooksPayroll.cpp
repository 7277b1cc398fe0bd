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
}

QString DemoBooks::payrollDetails(const QString &month)
{
    return QStringLiteral("משכורות חודש %1/%2").arg(month.mid(5).toInt()).arg(month.left(4));
}

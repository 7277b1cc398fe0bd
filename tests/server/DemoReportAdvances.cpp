// The income-tax advances report of a period: the turnover the VAT report counts
// (with the imported documents left out of the VAT reports, which are income all
// the same), the business's rate of it, and what its clients withheld at source.

#include "tests/server/DemoReports.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"

#include <QDate>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

QJsonObject DemoReports::advanceFigures(const QString &business, const QString &from, const QString &to)
{
    const QJsonObject vat = vatFigures(business, from, to, true);
    const QJsonObject sales = vat.value("sales").toObject();
    const qint64 turnover = demoAgorot(sales.value("taxable")) + demoAgorot(sales.value("exempt"));
    const QString rate = settingsOf(business).value("advanceTaxRate").toString();
    const qint64 advance = qint64(std::llround(double(turnover) * rate.toDouble() / 100));
    const qint64 withheld = withheldOf(business, from, to);
    return QJsonObject{{"turnover", demoAmount(turnover)},
                       {"rate", rate},
                       {"advance", demoAmount(advance)},
                       {"withheld", demoAmount(withheld)},
                       {"due", demoAmount(std::max<qint64>(0, advance - withheld))}};
}

qint64 DemoReports::withheldOf(const QString &business, const QString &from, const QString &to) const
{
    // What clients deducted at source, as the period's receipts record it on their
    // rows of that method; a cancelled or voided receipt withheld nothing.
    const std::optional<std::pair<QDate, QDate>> range = rangeOf(from, to);
    qint64 withheld = 0;
    if (!range)
        return withheld;
    for (const QJsonObject &d : docs.documentsOf(business)) {
        const QDate day = QDate::fromString(d.value("issueDate").toString().left(10), Qt::ISODate);
        if (d.value("status").toString() != u"issued" || !day.isValid() || day < range->first || day > range->second)
            continue;
        for (const QJsonValue &p : d.value("payments").toArray()) {
            if (p.toObject().value("methodKey").toString() == QLatin1String(DEMO_WITHHOLDING_METHOD))
                withheld += DemoDocs::inShekels(d, demoAgorot(p.toObject().value("amount")));
        }
    }
    return withheld;
}

qint64 DemoReports::advanceDue(const QString &business, const QString &from, const QString &to)
{
    return demoAgorot(advanceFigures(business, from, to).value("due"));
}

#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/CashFilter.h"
#include "Core/ui/components/Tone.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct Business;

// The bank-transactions page's own filter choices and the small text rules that
// its bar, table, side panel and transaction window share. Pure functions of their
// inputs (BankFilters::load/save and BankMemory aside); main thread.

// One option of a filter menu: the key the filters keep and its Hebrew label.
struct BankOption
{
    QString key;
    QString label;
};
using BankOptions = QList<BankOption>;

// Period keys in menu order; "custom" uses the saved from/to.
const BankOptions &CASH_DATES();
const BankOptions &CASH_STATUS();
const BankOptions &CASH_CLASS();
const BankOptions &CASH_TYPE();

// The user's filter choices, kept between runs under "cash.filters" as one
// compact JSON object with all eight members. An empty list never narrows.
struct BankFilters
{
    QString q;
    QString date = QStringLiteral("3m");
    QString from; // YYYY-MM-DD or empty
    QString to;
    QStringList src; // account ids
    QStringList status;
    QStringList cls;
    QStringList type;

    static inline const QString KEY = QStringLiteral("cash.filters");

    // The stored value; the defaults when nothing is stored or it breaks any
    // reading rule (every member required and of its JSON type). Never fails.
    static BankFilters load();
    void save() const;
    // The stored text and its reading, apart from the store.
    QByteArray toJson() const;
    static std::optional<BankFilters> fromJson(const QByteArray &json);

    friend bool operator==(const BankFilters &, const BankFilters &) = default;
};

// The client last chosen for a transaction's new document during this run
// (transaction id -> client id). Never saved.
namespace BankMemory {
QHash<QString, QString> &client();
}

// First and last day of the period on `today`; empty texts mean no bound.
std::pair<QString, QString> cashRange(const BankFilters &f, const LocalDate &today);
// The server filter of the choices, given the business's accounts.
CashFilter cashCoreFilter(const BankFilters &f, const QList<CashAccount> &accounts, const LocalDate &today);
// The one picked key of the table, or empty when none or several are picked.
QString cashOne(const QStringList &picked, const BankOptions &table);
// A multi-select's value text and whether the choice narrows the list.
std::pair<QString, bool> cashMselValue(const QStringList &picked, const BankOptions &options);
// The period button's value (a Hebrew source text, or the custom range's dates).
QString cashDateValue(const BankFilters &f);
// "{0} תנועות · זכות … · חובה …", translated, the count grouped.
QString cashSumLine(qint64 total, const Decimal &credit, const Decimal &debit);
// "עודכן לאחרונה …" of the latest import among the accounts, translated.
std::optional<QString> cashUpdatedLong(const QList<CashAccount> &accounts);
// Branch and number, the non-empty ones joined by "-".
QString cashAcctNo(const CashAccount &account);
// Whether the business may issue this document type on that date (an exempt
// dealer may issue tax documents only from the day it was licensed).
bool cashDocAllowed(const QString &type, const std::optional<Business> &business, const QString &date);
// The document state of a transaction (Hebrew source text and tone), if any.
std::optional<std::pair<QString, Tone>> cashTxState(const BankTx &tx);
// A count with the interface language's digit grouping.
QString cashCount(qint64 n);

#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The stored payroll month of a business with its attached files and the
// server's remarks on its amounts, as the payroll operations answer them. Plain
// values decoded by hand; an absent or mistyped member takes its default, and
// every JSON key is the field's own name.

// A remark of the server on one amount.
struct PayrollCheck
{
    QString field; // the amount key
    QString text;  // ready to show

    // The object elements of the list under key in o, in order.
    static QList<PayrollCheck> list(const JObj &o, QAnyStringView key);

    friend bool operator==(const PayrollCheck &, const PayrollCheck &) = default;
};
size_t qHash(const PayrollCheck &c, size_t seed = 0) noexcept;

// A file attached to a payroll month.
struct PayrollFile
{
    QString id;
    QString kind; // "summary" or "payslips"
    QString name;
    QString type; // media type

    static PayrollFile of(const JObj &o);

    friend bool operator==(const PayrollFile &, const PayrollFile &) = default;
};
size_t qHash(const PayrollFile &f, size_t seed = 0) noexcept;

// One stored payroll month.
struct PayrollMonth
{
    QString id;
    QString month;                   // "2024-03"
    QHash<QString, QString> amounts; // the eleven amount keys, read from the record itself
    Decimal employerCost;
    Decimal cost;
    Decimal due102;
    QString due102Date;
    bool remind102 = false;
    QString paid102At; // "" when form 102 was not marked paid
    QString employerTaxId;
    QString deductionsFile;
    QList<PayrollFile> files;
    qint64 fileCount = 0;
    QList<PayrollCheck> checks;

    static PayrollMonth of(const JObj &o);

    friend bool operator==(const PayrollMonth &, const PayrollMonth &) = default;
};
size_t qHash(const PayrollMonth &m, size_t seed = 0) noexcept;

// The server's answer to the upload of a payroll file: the stored file and what
// the server read from it. Not comparable.
struct PayrollUpload
{
    PayrollFile file;                // id, name, type from "upload"; kind as uploaded
    bool read = false;               // the answer has an object "read"
    QString kind;                    // what the server found the file to be
    QString month;                   // "2024-03"
    QHash<QString, QString> amounts; // from "read.amounts"; may be empty
    QStringList unsure;              // amount keys the reading is unsure of
    QList<PayrollCheck> checks;      // from the answer's top level
    bool existing = false;           // saving replaces a stored month
    QString readError;               // "" when none
    QString employerTaxId;
    QString deductionsFile;

    // o: the answer object; kind: what the caller uploaded the file as.
    static PayrollUpload of(const JObj &o, const QString &kind);
};

// The editing state of the month being entered. Not comparable.
struct PayrollEdit
{
    QString month;
    bool monthLocked = false;
    QHash<QString, QString> amounts; // as typed, by amount key
    QStringList unsure;
    QList<PayrollCheck> checks;
    QString kind;
    bool existing = false;
    QString readError;
    QList<PayrollFile> uploads; // to attach when saving
    bool remind = false;
    QString key; // "pr-" and 16 hexadecimal digits, fresh per editing state
    QString employerTaxId;
    QString deductionsFile;
    QStringList miss; // amount keys the payroll page marked missing or not valid
};

// The month a payroll month's key stands for: "2024-03" gives the year "2024" and
// the month 3; nothing unless the text is a year and a month 1 to 12. The pages
// name it in the interface's language (PayrollRules::monthName).
struct PayrollMonthKey
{
    QString year;
    int month = 0;
    friend bool operator==(const PayrollMonthKey &, const PayrollMonthKey &) = default;
};
std::optional<PayrollMonthKey> payrollMonthKey(const QString &text);

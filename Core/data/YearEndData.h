#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

// The year-end summary of one tax year as the server computes it: the figures,
// what is still missing, the form 6111 settings and the accountant package's
// parts. Decoding never fails: a missing or mistyped member takes its default.
struct YearEndData
{
    // The year's amount in one section of form 6111.
    struct Section
    {
        qint64 code = 0;
        QString label;
        Decimal amount;

        friend bool operator==(const Section &, const Section &) = default;
    };

    qint64 year = 0;
    QList<qint64> years; // the years that have a summary
    bool patur = false;  // an exempt dealer: income without VAT
    Decimal income;
    Decimal expenses;
    Decimal profit;
    Decimal turnover;
    bool over = false; // show the turnover with the form 6111 threshold note
    QList<Section> sections;
    Decimal excess;  // expenses not recognised for tax
    Decimal taxable; // taxable income
    QString startsAt; // the date the year's data starts from here, when partial
    // What is still missing ("missing" object).
    qint64 noDocument = 0;
    qint64 noSection = 0;
    qint64 bankOpen = 0;
    qint64 waiting = 0;
    qint64 unallocated = 0;
    QString branch; // industry branch for form 6111
    qint64 kind = 0; // kind of business for form 6111; 0 when none chosen
    QStringList problems;
    bool company = false;
    bool balance = false; // form 6111 carries the balance sheet from the books
    qint64 parts = 1;     // parts of the accountant package, at least 1
    QString asOf;         // passed back with every package part

    static YearEndData of(const JObj &o);

    friend bool operator==(const YearEndData &, const YearEndData &) = default;
};

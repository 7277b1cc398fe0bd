#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct WidgetRow;

// The widget's own texts: every fixed text it shows passes through T::tr, keyed by
// its Hebrew source text, and the texts it makes of the data file's figures (an
// amount, a row's lateness) are made here, with Qt Core alone. The table is compiled in (the widget reads none of the
// application's translation files) and holds English, Arabic and Russian. Any
// other code, a region or capitals included ("he-IL", "EN"), gets the Hebrew text.
//
//     T::tr(u"לתשלום עד {0}"_s, entry.lang, {dayMonth})
//     T::plural(days, u"באיחור יום אחד"_s, u"באיחור {0} ימים"_s, entry.lang)
//
// Thread-safe: the table is built once, then only read.
struct T
{
    using Texts = QHash<QString, QHash<QString, QString>>; // key → language → text

    static const Texts &dict();

    // The key in lang ("he": the key itself), then "{0}", "{1}"… replaced by the
    // arguments, one after the other, as plain text.
    static QString tr(const QString &key, const QString &lang, const QStringList &args = {});

    // A count and its noun, as I18n::plural words it in the program: Hebrew's one
    // or many by Plural::form, another language the form it takes of the many's
    // entry (its forms joined by Plural::MARK). "{0}" is the count, grouped ("1,244").
    static QString plural(qint64 n, const QString &one, const QString &many, const QString &lang);
};

// Whole shekels behind a left-to-right mark: "\u200E₪1,235", "\u200E-₪50". The
// sign follows the amount, not the rounded digits (-0.4 gives -₪0).
QString money0(double value);

// A row's second line: its due date as day/month while not late, else how late.
QString lateness(const WidgetRow &row, const QString &lang);
// "2026-03-15" as "15/03"; a date of another form as it is.
QString dayMonth(const QString &dueDate);

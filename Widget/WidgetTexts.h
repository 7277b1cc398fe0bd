#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The widget's own texts: every fixed text it shows passes through T::tr, keyed by
// its Hebrew source text. The table is compiled in (the widget reads none of the
// application's translation files) and holds English, Arabic and Russian. Any
// other code, a region or capitals included ("he-IL", "EN"), gets the Hebrew text.
//
//     T::tr(u"{0} ימים באיחור"_s, entry.lang, {QString::number(days)})
//
// Thread-safe: the table is built once, then only read.
struct T
{
    using Texts = QHash<QString, QHash<QString, QString>>; // key → language → text

    static const Texts &dict();

    // The key in lang ("he": the key itself), then "{0}", "{1}"… replaced by the
    // arguments, one after the other, as plain text.
    static QString tr(const QString &key, const QString &lang, const QStringList &args = {});
};

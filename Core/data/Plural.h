#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>

// How a count takes its noun in each interface language, for the program (through
// I18n::plural) and for the desktop widget, which links Qt alone: the two show the
// same counted text in the same words. Qt Core only and written here whole, so
// that either links nothing of the other.
//
// A translated counted text holds the language's forms joined by MARK, in the
// order form() numbers them ("{0} day late¦{0} days late"); pick() takes the one
// a count needs, and count() writes the count as every number on the screens is
// written ("1,244").
//     const QString text = Plural::pick(u"ru", 22, forms); // "…{0} дня…"
namespace Plural {

inline constexpr QChar MARK{0x00A6};

// Which of a language's forms a count takes: he and en 0 one, 1 other; ru 0 one,
// 1 few, 2 many; ar 0 zero, 1 one, 2 two, 3 few, 4 many, 5 other. Any other code
// takes he's.
inline int form(QStringView lang, qint64 n)
{
    const qint64 a = n < 0 ? -n : n;
    const qint64 d10 = a % 10, d100 = a % 100;
    if (lang == u"ru") {
        if (d10 == 1 && d100 != 11)
            return 0;
        if (d10 >= 2 && d10 <= 4 && (d100 < 12 || d100 > 14))
            return 1;
        return 2;
    }
    if (lang == u"ar") {
        if (a == 0)
            return 0;
        if (a == 1)
            return 1;
        if (a == 2)
            return 2;
        if (d100 >= 3 && d100 <= 10)
            return 3;
        if (d100 >= 11)
            return 4;
        return 5;
    }
    return a == 1 ? 0 : 1;
}

// How many forms form() gives a language.
inline int forms(QStringView lang)
{
    if (lang == u"ar")
        return 6;
    if (lang == u"ru")
        return 3;
    return 2;
}

// The form of joined forms that a count takes; the last one there is when the
// text has fewer forms than the language.
inline QString pick(QStringView lang, qint64 n, QStringView joined)
{
    const auto all = joined.split(MARK);
    return all.at(std::min<qsizetype>(form(lang, n), all.size() - 1)).toString();
}

// The count's digits grouped by "," in threes, a minus sign before them.
inline QString count(qint64 n)
{
    const QString written = QString::number(n);
    const QStringView digits = n < 0 ? QStringView(written).mid(1) : QStringView(written);
    QString out;
    if (n < 0)
        out += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

} // namespace Plural

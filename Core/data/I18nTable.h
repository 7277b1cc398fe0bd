#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// A translation table compiled into the program when it is built (scripts/i18n-pack
// over Core/data/i18n/<lang>.json, the files people edit): its entries in
// code-point order of their keys, as UTF-16 text that lies in the program image,
// so a language is installed without reading JSON, converting text or sorting.
//
//     if (const auto table = I18nTable::shipped(u"en"))
//         for (qsizetype i = 0; i < table->count; ++i)
//             use(table->key(i), table->value(i));
struct I18nTable
{
    const char16_t *text = nullptr;
    // 2 × count + 1 offsets into text: entry i's key runs from at[2i] to
    // at[2i + 1], its value from there to at[2i + 2].
    const quint32 *at = nullptr;
    qsizetype count = 0;

    QStringView key(qsizetype i) const { return piece(2 * i); }
    QStringView value(qsizetype i) const { return piece(2 * i + 1); }

    // The table of a language shipped with the program; nothing for Hebrew (the
    // texts' own language) or a code without one.
    static std::optional<I18nTable> shipped(QStringView lang);

private:
    QStringView piece(qsizetype n) const { return QStringView(text + at[n], qsizetype(at[n + 1] - at[n])); }
};

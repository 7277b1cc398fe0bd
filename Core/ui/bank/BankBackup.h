#pragma once

#include "Core/Json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The rules of importing a bank account backup: the order the archives are sent
// in, what one answer of the import counts, the result text and the bookmark link
// that carries the bank site's export script. Pure functions; main thread for the
// ones that read the interface language.
namespace BankBackup {

// The Hebrew texts of the script's messages on the bank's site, whose
// translations the bookmark hands to the script.
const QStringList &WORDS();

// The largest archive read for the import (100 MiB): one over it is refused by its
// size before it is read, with the message tooLargeText names.
inline constexpr qint64 MAX_FILE_BYTES = qint64(100) << 20;
// "הקובץ {name} גדול מ-100MB" (the toast translates it).
QString tooLargeText(const QString &name);

// The archives by file name: case ignored, runs of digits by value, letters by the
// interface language; equal names keep their order.
QList<QUrl> ordered(QList<QUrl> files);

// What one answer of the import counts: new transactions, new cheques, and the
// first account problem the server named (white space alone is none).
struct ImportReply
{
    qint64 added = 0;
    qint64 cheques = 0;
    std::optional<QString> error;
};
ImportReply readReply(const JObj &reply);

// "הכול כבר היה ב-Pelvo" untranslated when nothing is new; else the translated
// count of transactions and of cheques, joined by " · ".
QString toast(qint64 added, qint64 cheques);

// The percent-encoding of encodeURIComponent: letters, digits and -_.!~*'() kept,
// every other character as its UTF-8 bytes in upper-case %XX.
QString encodeComponent(const QString &text);

// The script behind a language prefix (none in Hebrew) that tells it the language
// and the translations of WORDS(), as a "javascript:" link; nothing when no link
// can be made. The prefix is written by the JSON writer, never spliced.
std::optional<QUrl> bookmarkUrl(const QString &script);

} // namespace BankBackup

#pragma once

#include "Core/Json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// The shared vocabulary of imports from other invoicing products: source names
// and notes, the kinds of records counted, run statuses and their labels, count
// maps, and the reading of server time stamps. The tables are built once, on
// first use, and only read afterwards, from any thread.

// Records found per kind ("client", "document" ...).
using ImportCounts = QMap<QString, qint64>;
size_t qHashCounts(const ImportCounts &counts, size_t seed = 0) noexcept;

// Source key -> the source's display name.
const QHash<QString, QString> &IMPORT_NAMES();
// Source key -> a one-line note on how that source is imported. Its keys are not
// those of IMPORT_NAMES: each table is looked up by itself.
const QHash<QString, QString> &IMPORT_NOTES();
// (kind key, Hebrew plural label), in the order every count list is shown.
const QList<std::pair<QString, QString>> &IMPORT_KINDS();
// The statuses of a run still in progress.
const QSet<QString> &IMPORT_OPEN();
// Run status -> Hebrew label; screens show the raw status when there is none.
const QHash<QString, QString> &IMPORT_STATUS();

// Digits of the magnitude grouped by "," in threes, "-" in front when negative.
QString importCount(qint64 n);

// A count of one kind's records with its noun in the form the language gives
// that number ("1 לקוח", "2 לקוחות"; "1 client" in English), its digits grouped
// as importCount() groups them. A kind outside IMPORT_KINDS shows the count alone.
QString importKindCount(qint64 n, QStringView kind);

// The positive counts of the known kinds, in IMPORT_KINDS order, with labels.
QList<std::pair<qint64, QString>> importCounts(const ImportCounts &counts);

// The members of the object that are JSON numbers, truncated toward zero (an
// unreadable literal counts 0). Numbers sent as strings are not counts.
ImportCounts countsOf(const std::optional<JObj> &o);

// The moment a server time stamp names: YYYY-MM-DD, "T" or "t", HH:MM, optionally
// :SS and a fraction of up to nine digits, then "Z"/"z" or an offset ±HH[:MM[:SS]]
// of at most 18 hours, and nothing after it. A bare date, a missing zone, an
// impossible day or hour give nothing. The result is in UTC, its milliseconds
// rounded down.
std::optional<QDateTime> importInstant(QStringView text);
inline std::optional<QDateTime> importInstant(const QString &text) { return importInstant(QStringView(text)); }

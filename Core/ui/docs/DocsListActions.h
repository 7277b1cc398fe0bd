#pragma once

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Doc.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The pure rules behind the actions of the documents lists: what one receipt over
// several invoices sends, which picked documents a bulk PDF download saves and
// under which names, the CSV export's bytes and where a document opens. Main
// thread or any, no state.
namespace DocsListActions {

// The documents a bulk download saves: the issued and the cancelled ones, in order.
QList<Doc> savable(const QList<Doc> &picked);

// A file name not yet written in this run: the name itself, else " (2)", " (3)"…
// before its extension. Names differing only in case count as one (a folder may
// not tell them apart). The name returned is added to `used`.
QString uniqueName(const QString &name, QSet<QString> &used);

// The toast after a bulk download: "{0} מסמכים נשמרו" when all were saved, else
// "נשמרו {0} מתוך {1} מסמכים"; translated, placeholders filled.
QString savedToast(int saved, int total);

// The draft of one receipt paying the invoices (ordered as receiptable() gives
// them): the earliest one's client, currency, rate and language, one payment of
// the summed open amounts by `methodKey`, dated `today`.
JObj receiptBody(const QList<Doc> &ordered, const QString &methodKey, const LocalDate &today);

// The payment method of that receipt: the client's last one when the catalog
// knows it, else "transfer".
QString receiptMethod(const std::optional<QString> &last, const std::optional<Catalog> &catalog);

// The export's rows: the picked ones among the documents when any is picked,
// else all of them, in the order given.
QList<Doc> exportRows(const QList<Doc> &docs, const QSet<QString> &sel);
// The CSV file of those rows (header "מספר,תאריך,סוג,לקוח,סכום,מטבע,סטטוס").
QByteArray csv(const QList<Doc> &rows, const LocalDate &today);

// Whether the document opens in the editor (a draft, or any row of the drafts
// list) rather than on its page.
bool opensInEditor(const Doc &doc, bool draftsList);

// The quick look's title: for a draft its type name, " · " and the client; for
// any other its type name, " | ", the number ("טיוטה" without one), " · " and the
// client. The type name is translated.
QString peekTitle(const Doc &doc);

} // namespace DocsListActions

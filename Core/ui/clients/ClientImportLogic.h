#pragma once

#include "Core/data/records/ImportRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class ApiException;

// The pure rules of importing clients from a spreadsheet in the new-client sheet:
// the file card's badge and name, the counts a review gives, the titles and texts
// of the review and the closing toasts, and the waits between commit steps. The
// server reads the sheet; these only show what it answered. No state, any thread.

// One file in the new-client sheet: being read, reviewed, or failed.
struct ClientImportState
{
    QString name; // the file's last path component
    bool reading = false;
    std::optional<ClientsFileReview> review; // none while reading and after a failure
    std::optional<QString> error;            // the text shown instead of a review

    friend bool operator==(const ClientImportState &, const ClientImportState &) = default;
};

namespace ClientImport {

// The badge and the shown name of the file card: a short extension (1 to 5
// characters after a last "." that is not the first character) in upper case,
// cut to 4, and the name with its extension isolated left to right; otherwise
// "CSV" and the name unchanged.
struct FileLabel
{
    QString badge;
    QString shown;
    friend bool operator==(const FileLabel &, const FileLabel &) = default;
};
FileLabel fileLabel(const QString &name);

// The "client" count of the review less the clients the business already has;
// 0 below 1 and without a review.
qint64 newClients(const std::optional<ClientsFileReview> &review);
// The "client" count plus the rows without a name.
qint64 rows(const ClientsFileReview &review);

// "שורה אחת" or "{0} שורות", translated and filled.
QString rowsText(qint64 rows);
// The import button: "מייבאים…" while busy, "ייבוא לקוח אחד", or "ייבוא {0} לקוחות";
// translated and filled.
QString goTitle(qint64 newClients, bool busy);

// One count row of the review: label and note are source texts.
struct Stat
{
    QString label;
    std::optional<QString> note;
    qint64 number = 0;
    friend bool operator==(const Stat &, const Stat &) = default;
};
QList<Stat> stats(const ClientsFileReview &review);

// "העמודות האלה לא ייובאו:" translated, then the quoted, isolated headings.
QString ignoredText(const QStringList &ignored);

// The toast of a finished import, by the created clients of the batch's result.
QString doneToast(const ImportState &state);
// The toast of a commit that stopped in another status.
QString stoppedToast(const ImportState &state);

// The failures of a commit step worth another try: "import_retry", "network",
// "timeout", a step whose answer was lost ("outcome_unknown": the commit is the
// server's, and the next step goes on from wherever it got to), or the statuses
// 502, 503 and 504.
bool stepRetryable(const ApiException &e);
// The wait before the retry after n failed tries in a row (2 s plus n × 2 s, at
// most 10 s), or none when the tries are used up (n above 6).
std::optional<std::chrono::milliseconds> stepWait(int n);

// What the failing upload shows: the server's message, or the text that the
// file could not be read.
inline constexpr char16_t UNREADABLE[] = u"לא הצלחנו לקרוא את הקובץ מהמכשיר. בחרו אותו שוב.";

} // namespace ClientImport

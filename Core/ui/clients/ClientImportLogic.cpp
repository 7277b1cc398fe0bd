/*
 * Turns the server's review and state of a client import into the counts and texts shown, and sets
 * the pace of repeated steps. The counts are worked out once here, so the numbers listed by stats
 * come from the same newClients a caller can pass to goTitle. For a failed step, stepRetryable
 * tells whether the error allows another try and stepWait how long to wait or that the tries are
 * used up.
 */
#include "Core/ui/clients/ClientImportLogic.h"

#include "Core/Saturating.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/I18n.h"

#include <algorithm>

namespace ClientImport {

namespace {

constexpr char16_t CLIENT[] = u"client";
constexpr int LONGEST_EXTENSION = 5;
constexpr int BADGE_LETTERS = 4;
constexpr int MOST_TRIES = 6;
constexpr std::chrono::milliseconds FIRST_WAIT{2000};
constexpr std::chrono::milliseconds WAIT_STEP{2000};
constexpr std::chrono::milliseconds MOST_EXTRA{8000};

qint64 clientCount(const ClientsFileReview &review)
{
    return review.state.review.counts.value(QString::fromUtf16(CLIENT), 0);
}

} // namespace

FileLabel fileLabel(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place does not start an extension, so ".csv" keeps its whole name.
    // "clients.xlsx" gives the badge "XLSX"; "clients.backup" has six letters after the dot and
    // falls through to "CSV". The isolate characters keep the dot and extension together inside
    // right-to-left text.
    if (dot > 0 && name.size() - dot - 1 <= LONGEST_EXTENSION) {
        const QString ext = name.mid(dot + 1);
        return {ext.toUpper().left(BADGE_LETTERS), name.left(dot) + QChar(0x2066) + u'.' + ext + QChar(0x2069)};
    }
    return {QStringLiteral("CSV"), name};
}

qint64 newClients(const std::optional<ClientsFileReview> &review)
{
    if (!review)
        return 0;
    // The server's counts may be anything: a difference that leaves the range stops at its end.
    const qint64 fresh = Saturating::sub(clientCount(*review), review->state.review.clientsExisting);
    // With 10 clients in the file and 12 reported as existing, the difference of -2 becomes 0.
    return fresh < 1 ? 0 : fresh;
}

qint64 rows(const ClientsFileReview &review)
{
    return Saturating::add(clientCount(review), review.sheet.noName);
}

QString rowsText(qint64 rows)
{
    if (rows == 1)
        return I18n::t(QStringLiteral("שורה אחת"));
    return I18n::plural(rows, QStringLiteral("שורה אחת"), QStringLiteral("{0} שורות"));
}

QString goTitle(qint64 newClients, bool busy)
{
    if (busy)
        return I18n::t(QStringLiteral("מייבאים…"));
    return I18n::plural(newClients, QStringLiteral("ייבוא לקוח אחד"), QStringLiteral("ייבוא {0} לקוחות"));
}

QList<Stat> stats(const ClientsFileReview &review)
{
    // The new clients are listed even at 0; the two other lines appear only above 0.
    QList<Stat> out{{QStringLiteral("לקוחות חדשים"), std::nullopt, newClients(review)}};
    const qint64 existing = review.state.review.clientsExisting;
    if (existing > 0)
        out.append({QStringLiteral("כבר אצלך"), QStringLiteral("אותו מספר עוסק או אותו שם. נשארים כמו שהם"), existing});
    if (review.sheet.noName > 0)
        out.append({QStringLiteral("שורות בלי שם"), QStringLiteral("ידולגו"), review.sheet.noName});
    return out;
}

QString ignoredText(const QStringList &ignored)
{
    QStringList quoted;
    quoted.reserve(ignored.size());
    for (const QString &heading : ignored)
        quoted.append(QChar(0x2068) + u'"' + heading + u'"' + QChar(0x2069));
    return I18n::t(QStringLiteral("העמודות האלה לא ייובאו:")) + u' ' + quoted.join(QStringLiteral(", "));
}

QString doneToast(const ImportState &state)
{
    // Stays 0 when the batch has no result or the result has no entry for clients.
    qint64 made = 0;
    if (state.batch.result) {
        const auto kind = state.batch.result->byKind.constFind(QString::fromUtf16(CLIENT));
        if (kind != state.batch.result->byKind.cend())
            made = kind->created;
    }
    return I18n::plural(made, QStringLiteral("נוסף לקוח אחד. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""),
                        QStringLiteral("נוספו {0} לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));
}

QString stoppedToast(const ImportState &state)
{
    if (!state.batch.error.isEmpty())
        return state.batch.error;
    return I18n::t(QStringLiteral("הייבוא נעצר. אפשר להמשיך במסך המעבר מתוכנה אחרת."));
}

bool stepRetryable(const ApiException &e)
{
    return e.transient() || e.code == u"import_retry" || e.code == ErrorCode::OUTCOME_UNKNOWN;
}

std::optional<std::chrono::milliseconds> stepWait(int n)
{
    if (n < 0 || n > MOST_TRIES)
        return std::nullopt;
    // n from 0 to 6 waits 2, 4, 6, 8, 10, 10 and 10 seconds, as the added part stops growing at 8.
    // The range test above also keeps the multiplication small.
    return FIRST_WAIT + std::min(WAIT_STEP * n, MOST_EXTRA);
}

} // namespace ClientImport

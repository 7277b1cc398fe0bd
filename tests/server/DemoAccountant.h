#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QDate;
class QDateTime;
class TestServer;
struct RecordedRequest;

// The demo accountant's office: the client businesses that invited the
// accountant (about 130, so a month comes down as three ZIP parts), each with a
// month's turnover, expenses, VAT to pay and what is still missing; a file's
// reports and expenses archive, the reminder to its owner, client invitations and
// the month's ZIP parts (the second leaves one file out). The demo's own
// businesses the accountant enters come first, their figures and reports from
// their books (setBooksOf(), setBookFileOf()). Only the demo accountant
// (ACCOUNTANT_EMAIL) has files; anyone else has none.
//
// For a business owner, the year end: the years the business holds with their
// figures, form 6111 sections and what is missing, as its books give them (see
// setFiguresOf()); a year has problems until the branch and kind are saved (each
// business keeps its own), and the form 6111 file downloads once nothing stands in
// its way. The year's package for the accountant holds the year's files of the
// business (setPackageOf()) and its form 6111 file once it can be made, split into
// parts of at most PACKAGE_PART_BYTES in the files' order; the summary's "parts"
// counts them and its "asOf" is the moment the package is made as of. A package is
// kept as it was made: every part asked with its "asOf" comes from it, whatever the
// books do after; reading the summary again makes a new one, as of then, only when
// the books no longer give the same files (else it offers the one already made).
// The file carries the summary the page shows: a header record (dealer number,
// year, branch, kind), one record per section in the page's order, the year's
// totals and a closing record counting them (see sixOneOneOne()).
// The owner's own accountant: one active accountant with a last sign-in and both
// mail switches, one pending accountant invitation; inviting adds another,
// cancelling and removal take them away; "refuse@" addresses are refused.
class DemoAccountant
{
public:
    using IsAccountant = std::function<bool(const RecordedRequest &)>;

    static constexpr const char *ACCOUNTANT_EMAIL = "cpa@pelvo.example";
    static constexpr const char16_t *ACCOUNTANT_NAME = u"נועם שגב, רו״ח";
    static constexpr int CLIENTS = 130;
    // The ZIP part that leaves a client's file out.
    static constexpr int PART_LEAVING_ONE_OUT = 2;
    // The clients of a month's ZIP part.
    static constexpr int ZIP_PART_CLIENTS = 60;
    // The most a year-end package part holds (a file larger than that takes a part alone).
    static constexpr qsizetype PACKAGE_PART_BYTES = 1024 * 1024;
    // The packages kept of a business's year, the newest; an older one's parts are
    // no longer given.
    static constexpr int KEPT_PACKAGES = 4;
    // The note a ZIP part that left files out holds, listing them.
    static QString leftOutNoteName();

    void install(TestServer &server, IsAccountant isAccountant);
    // The dealer number of the request's business, for the form 6111 file.
    void setTaxIdOf(std::function<QString(const RecordedRequest &)> of) { taxIdOf = std::move(of); }
    // The business of the request's session, whose year-end settings it reads and saves.
    void setBusinessOf(std::function<std::optional<QString>(const RecordedRequest &)> of) { businessOf = std::move(of); }
    // The files of a year's package of the request's business, made as of a day (the
    // year's records dated up to it), as (path, bytes) in the order they go in.
    using Files = QList<std::pair<QString, QByteArray>>;
    using PackageOf = std::function<Files(const RecordedRequest &, int year, const QDate &until)>;
    void setPackageOf(PackageOf of) { packageOf = std::move(of); }
    // The figures of a year of the request's business (DemoReports::yearFigures());
    // nothing for a year it does not hold.
    using FiguresOf = std::function<std::optional<QJsonObject>(const RecordedRequest &, int year)>;
    void setFiguresOf(FiguresOf of) { figuresOf = std::move(of); }
    // The form 6111 file of a year's summary (the answer of "/api/year-end"), in
    // fixed-width ASCII lines ending in CR LF, amounts in whole shekels:
    //   A<dealer number, 9><year, 4><branch, 4><kind, 2><company 0/1><balance 0/1>
    //   B<section code, 5><sign><amount, 12>        one per section
    //   T<sign><income, 12><sign><expenses, 12><sign><profit, 12><sign><taxable, 12>
    //   Z<records in the file with this one, 5>
    static QByteArray sixOneOneOne(const QJsonObject &summary, const QString &taxId);
    // The client files of the demo's own businesses for a month ("YYYY-MM"), their
    // figures from their books; they come first in the list.
    using BooksOf = std::function<QList<QJsonObject>(const RecordedRequest &, const QString &month)>;
    void setBooksOf(BooksOf of) { booksOf = std::move(of); }
    // A report of such a client file ("vat", "pnl" PDFs, the "expenses" ZIP) for a
    // month, from its books.
    using BookFileOf = std::function<QByteArray(const RecordedRequest &, const QString &id, const QString &kind,
                                                const QString &month)>;
    void setBookFileOf(BookFileOf of) { bookFileOf = std::move(of); }
    // The files of a month ("YYYY-MM"), in the order the server sends them: the
    // demo businesses' own, then other clients to make up CLIENTS.
    QList<QJsonObject> filesOf(const RecordedRequest &request, const QString &month) const;
    // The report of another client's file: it has no books here, so the file's own
    // figures, set out as the report does.
    static QByteArray sampleReport(const QJsonObject &file, const QString &kind, const QString &month);

private:
    ScriptedReply files(const RecordedRequest &request) const;
    ScriptedReply fileCall(const RecordedRequest &request);
    ScriptedReply zip(const RecordedRequest &request) const;
    ScriptedReply invite(const RecordedRequest &request);
    ScriptedReply mine(const RecordedRequest &request) const;
    ScriptedReply mineSettings(const RecordedRequest &request);
    ScriptedReply memberInvite(const RecordedRequest &request);
    ScriptedReply yearEnd(const RecordedRequest &request);
    // The year's summary as the page shows it, with the package it offers (made now,
    // or the one made before when the books still give the same files); nothing for
    // a year it has none of.
    std::optional<QJsonObject> summaryOf(const RecordedRequest &request, int year);
    ScriptedReply yearEndSettings(const RecordedRequest &request);
    ScriptedReply yearEndFile(const RecordedRequest &request, bool package);
    ScriptedReply yearEndPackage(const RecordedRequest &request);
    // The form 6111 settings of the request's business (empty branch and kind 0 until saved).
    std::pair<QString, int> settingsOf(const RecordedRequest &request) const;
    // The package of a year's summary (without its parts) as of a moment, in its parts
    // (at least one).
    QList<Files> packageParts(const RecordedRequest &request, const QJsonObject &summary, const QDateTime &asOf) const;
    // A package as it was made: the moment it is made as of, as the summary gave it,
    // and its parts.
    struct KeptPackage
    {
        QString asOf;
        QList<Files> parts;
        bool offered = false; // made for a summary, rather than asked as of a moment
    };
    // The packages made of one business's year, oldest first, and the last moment
    // given to one (each new package gets a later one, also on a clock that stands still).
    struct YearPackages
    {
        QList<KeptPackage> kept;
        QDateTime last;
    };
    // The package the summary offers now: the last one offered when the books give
    // the same files, else a new one made now.
    KeptPackage offeredPackage(const RecordedRequest &request, const QJsonObject &summary);
    // The package made as of `asOf` (its text as asked): the one kept under it, or one
    // made now of the year up to that moment, kept from then on.
    KeptPackage packageAsOf(const RecordedRequest &request, const QJsonObject &summary, const QString &asOf,
                            const QDateTime &at);
    YearPackages &packagesOf(const RecordedRequest &request, int year);
    // The year's summary without its package's parts.
    std::optional<QJsonObject> figuresWithSettings(const RecordedRequest &request, int year) const;
    // A client file's report of a month ("vat", "pnl" PDFs, the "expenses" ZIP): a demo
    // business's from its books, another's from its own figures (its expenses archive empty).
    QByteArray clientFile(const RecordedRequest &request, const QJsonObject &file, const QString &kind,
                          const QString &month) const;
    // The files of a client file in the month's ZIP, under the client's folder: its
    // reports and, when it has any, its expenses archive.
    Files clientFiles(const RecordedRequest &request, const QJsonObject &file, const QString &month) const;

    IsAccountant isAccountant;
    std::function<QString(const RecordedRequest &)> taxIdOf;
    FiguresOf figuresOf;
    BooksOf booksOf;
    BookFileOf bookFileOf;
    PackageOf packageOf;
    std::function<std::optional<QString>(const RecordedRequest &)> businessOf;
    QSet<QString> reminded; // file id | month
    QList<QJsonObject> invited;
    QList<QJsonObject> accountants; // the owner's accountants
    QList<QJsonObject> pending;     // the owner's accountant invitations
    // The form 6111 settings by business: the branch and the kind.
    QHash<QString, std::pair<QString, int>> yearSettings;
    // The packages made, by business and year ("<business>|<year>").
    QHash<QString, YearPackages> packages;
};

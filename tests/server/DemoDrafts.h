#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The drafts of the demo business, kept in memory per business: what the document
// editor and the new-document wizard read and write. A draft is created, read,
// replaced whole (the server fills each line's net amount and VAT, the totals and
// the paid total from the business's VAT rate), given its editing state, deleted,
// previewed and issued (a number per type, an allocation number above the
// threshold, the e-mail outcome). Around it: the next number of a type with its
// date limits, exchange rates, the catalog items, a client's last payment method,
// a client's bank account and the trading name for a client.
//
// Every endpoint is one row of ROUTES. Installed on its own (tests) every request
// belongs to one business; DemoService installs it with the business of the
// request's session, and a request without one is refused as signed out.
// Handlers run on the server's thread one at a time, as DemoService's do.
class DemoDrafts
{
public:
    // The business a request acts for; nothing when it is not signed in.
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    static constexpr const char *VAT_RATE = "0.18";
    static constexpr qint64 ALLOCATION_THRESHOLD = 10000; // before VAT, in shekels
    static constexpr const char *FIRST_ITEM = "i-demo-1";

    void install(TestServer &server, BusinessOf businessOf = {});

    // Where a change of a draft goes, for the lists to show: after a create, a save,
    // an issue or a cancel, the document as a list shows it (with its lines and
    // payments); after a delete, nothing. Seeded drafts are not published.
    using Publish = std::function<void(const QString &business, const QString &id,
                                       const std::optional<QJsonObject> &listed)>;
    void setPublish(Publish publish) { published = std::move(publish); }
    // Where a mail sent as a draft is issued goes, for the document's page to list the
    // delivery as a mail sent from the page does.
    std::function<void(const QString &business, const QString &id, const QString &to)> mailed;
    // The last day of the business's reported and locked VAT periods ("yyyy-MM-dd"),
    // empty when none is locked: a draft's page and the next number say it, and no
    // document is issued on or before it.
    std::function<QString(const QString &business)> lockedUntil;
    // The client's name a document's lists show it with, for its page to show the
    // same when the document itself names none.
    std::function<QString(const QString &business, const QString &id)> listedClientName;
    // The document as the business's lists hold it (empty when they do not): its
    // page takes from there the credit notes made from it and what it waits for.
    std::function<QJsonObject(const QString &business, const QString &id)> listedCredits;

    // What the documents a credit note credits have left to credit, in their
    // currency's agorot (their totals less the credit notes already issued for them);
    // nothing when it credits none the business holds. A credit note beyond it is
    // not issued.
    std::function<std::optional<qint64>(const QString &business, const QJsonObject &note)> creditRoom;

    // Cancels the invoices an issued credit note for several invoices credits, as
    // asked at its issue: the answer's "original" ("cancelled", and a "message" when
    // one could not be); nothing when the business cancels none itself.
    std::function<std::optional<QJsonObject>(const QString &business, const QJsonObject &note)> cancelCredited;

    // The highest number a business's documents of a type carry (0: none), so an
    // issued draft continues its type's series; without it, every series starts at 1001.
    using LastNumber = std::function<qint64(const QString &business, const QString &type)>;
    void setLastNumber(LastNumber last) { lastNumber = std::move(last); }

    // Whether the business may be given allocation numbers: its tax authority consent
    // is connected. Without it an invoice above the threshold is issued without one,
    // as "allocate later" does; installed on its own, every business may.
    using Allocates = std::function<bool(const QString &business)>;
    void setAllocates(Allocates allocates) { canAllocate = std::move(allocates); }

    // The draft quote the demo's document list shows ("d-demo-2").
    void seedDemo(const QString &business);

    // The first number of a type, while nothing of the type was issued (the guide's
    // choice where a business's numbering starts).
    void setFirstNumber(const QString &business, const QString &type, qint64 next);

    // The last issue date of a type, the earliest a draft of it may take; with
    // `earliest`, a draft may go back to that date once the user confirms it
    // ("canIssueEarlier", "earlierMinIssueDate").
    void setLastIssued(const QString &business, const QString &type, const QString &date,
                       const QString &earliest = QString());

    // The number the business's next issued document of the type takes.
    qint64 upcoming(const QString &business, const QString &type) const { return numberFor(business, type); }
    // Moves a type's series on to at least `next` (an import written into the business).
    void continueAt(const QString &business, const QString &type, qint64 next);
    // Puts a type's series back to `next` (an import undone); a number the business
    // has issued since still comes first.
    void resumeAt(const QString &business, const QString &type, qint64 next);

    // A new draft of the business as POST /api/documents makes it from that body; its id.
    QString make(const QString &business, const QJsonObject &body);
    // A draft put in place by a test or the demo (the answer's "document" fields).
    void seed(const QString &business, const QJsonObject &document, const QJsonArray &lines = {},
              const QJsonArray &payments = {});
    // Changes a kept document in place (a bill paid or cancelled by the part that made
    // it) and shows the change in the lists; an unknown id changes nothing.
    void change(const QString &business, const QString &id, const std::function<void(QJsonObject &document)> &edit);
    // The same, with the document's payment rows.
    void changeWithPayments(const QString &business, const QString &id,
                            const std::function<void(QJsonObject &document, QJsonArray &payments)> &edit);
    // A document as the lists show it (with its lines and payments); nothing when
    // the business has none of the id.
    std::optional<QJsonObject> listed(const QString &business, const QString &id) const;

private:
    // The day's representative rates of the currencies the demo knows; a currency's
    // rate, 1 for the shekel (and one it does not know).
    static const QHash<QString, QString> &rates();
    static QString rateOf(const QString &currency);
    using Answer = ScriptedReply (DemoDrafts::*)(const RecordedRequest &, const QString &business);
    struct Route
    {
        const char *method;
        const char *pattern;
        Answer answer;
    };
    static const Route ROUTES[];

    ScriptedReply create(const RecordedRequest &request, const QString &business);
    ScriptedReply read(const RecordedRequest &request, const QString &business);
    ScriptedReply replace(const RecordedRequest &request, const QString &business);
    ScriptedReply remove(const RecordedRequest &request, const QString &business);
    ScriptedReply action(const RecordedRequest &request, const QString &business);
    ScriptedReply nextNumber(const RecordedRequest &request, const QString &business);
    ScriptedReply exchangeRate(const RecordedRequest &request, const QString &business);
    ScriptedReply items(const RecordedRequest &request, const QString &business);
    ScriptedReply clientPart(const RecordedRequest &request, const QString &business);
    ScriptedReply clientBank(const RecordedRequest &request, const QString &business);
    ScriptedReply brandForClient(const RecordedRequest &request, const QString &business);

    ScriptedReply issue(const QString &business, const QString &id, const QJsonObject &body);
    ScriptedReply detailOf(const QString &business, const QString &id) const;
    // Fills line amounts, totals and the paid total.

    struct Draft
    {
        QJsonObject document;
        QJsonArray lines;
        QJsonArray payments;
        QJsonObject draftState;
        bool hasState = false;
    };
    struct Books
    {
        QHash<QString, Draft> drafts;
        QHash<QString, qint64> nextNumbers;  // per type
        QHash<QString, QString> lastDates;   // per type: the last issue date
        QHash<QString, QString> earliest;    // per type: how early a confirmed draft may go
        QHash<QString, QString> lastMethods; // per client
        qint64 made = 0;
        qint64 allocations = 0;
    };
    static void compute(Draft &draft);
    static QJsonObject listedOf(const Draft &draft);
    void publish(const QString &business, const QString &id) const;
    // The number the next issued document of the type takes.
    qint64 numberFor(const QString &business, const QString &type) const;
    // Whether the business has issued nothing of the type, so its first number may be set.
    bool firstOf(const QString &business, const QString &type) const;

    QHash<QString, Books> books;
    BusinessOf businessOf;
    Publish published;
    LastNumber lastNumber;
    Allocates canAllocate;
};

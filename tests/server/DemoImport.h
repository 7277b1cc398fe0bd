#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct DemoImportRecords;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's import from other programs and its allocation-number check, per
// business of the session:
//
//   GET  /api/import/sources          the sources: three backups (SUMIT, morning,
//        EZcount), the uniform-structure files, spreadsheets, and two programs read
//        by credentials (iCount: e-mail and password, the password "demo1234";
//        Rivhit: an API key, "rv-demo"); other credentials are refused
//   GET  /api/import, /api/import/backups, /api/import/<id>
//        the past runs (one failed; and, where the business holds documents marked
//        as iCount's, the run of iCount three days ago that wrote them, undoable)
//        and one kept backup; one run as it stands
//   POST /api/import/upload?source=..  a file whose name holds "ezcount" or "two"
//        answers an automatic plan over two businesses (the first business and
//        "הדגמה בע״מ"), each item a run of its business that writes its records
//        there once done; its second item is held ("חסרים…") until tried again; a
//        name holding "broken" is refused; anything else starts a run that reads
//        in four steps to a review (counts, documents by type, numbering, clients
//        already here, warnings, a business pending its details), then commits in
//        two steps and can be undone. What a run reads (DemoImportRecords) is what
//        its review counts, what its commit writes into the business's documents,
//        clients, expenses and catalogue items (Store) and what its undo takes out
//        again; the past run the demo starts with is what the business's records
//        show of it.
//        The VAT report and the uniform-structure files count a run's documents
//        and expenses as its commit chose and its switch (reports) turns them,
//        but for those of a locked period. Spreadsheets of clients go to
//        DemoClientImport, whose committed batches the past imports list and read
//        among the business's runs (setOtherBatches). An uploaded backup (either way) is kept for 30 days,
//        listed first among the kept ones. Each imported type's numbering goes on
//        after its last number there, or after the business's own when that is
//        further on; a written run moves the business's series there.
//   POST /api/import/upload/start, PUT /demo-bucket/<id>, /api/import/<id>/upload/
//        resume and done   the ranged upload of a large backup to the demo server
//        itself: the first transfer keeps half the bytes and breaks off, so the
//        client resumes from there
//   POST /api/import/auto             the plan's steps
//   POST /api/import/<id>/step, commit, commit/step, cancel, undo, reports
//   POST /api/import/backups/<id>/import, DELETE /api/import/backups/<id>
//   POST /api/ita/verify              by the allocation number: "123456789" valid
//        with the invoice's details, "111111111" valid without them, "999999999"
//        unknown, "000000000" the service not registered yet, "444444444" a refusal
//        with a message; any other valid; for a business whose tax authority
//        consent is not connected (DemoGuide), consent missing
//
// Handlers run on the server's thread.
class DemoImport
{
public:
    void install(TestServer &server, const DemoService &demo);

    // The number a business's next document of a type takes, and what a committed
    // run leaves it at: the review's numbering goes on from the imported series.
    using NumberOf = std::function<qint64(const QString &business, const QString &type)>;
    // An undone run puts each series back where the commit found it (`resumeAt`),
    // unless the business has numbered past that since.
    using ContinueAt = std::function<void(const QString &business, const QString &type, qint64 next)>;
    void setNumbering(NumberOf current, ContinueAt continueAt, ContinueAt resumeAt)
    {
        numberOf = std::move(current);
        continuing = std::move(continueAt);
        resuming = std::move(resumeAt);
    }

    // The business's records a run reads against and writes into.
    struct Store
    {
        std::function<QList<QJsonObject>(const QString &business)> clients;
        std::function<const QList<QJsonObject> &(const QString &business)> documents;
        std::function<const QList<QJsonObject> &(const QString &business)> expenses;
        std::function<QList<QJsonObject>(const QString &business)> items; // the catalogue's
        // The first day of the business's double-entry books; none without books.
        std::function<QDate(const QString &business)> booksStart;
        // Writes the run's records, its documents and expenses counting in the VAT
        // reports or not as the run chose.
        std::function<void(const QString &business, const DemoImportRecords &records, bool inReports)> write;
        std::function<void(const QString &business, const DemoImportRecords &records)> unwrite;
        // Turns a written run's documents and expenses in or out of the VAT reports,
        // except those dated on or before `lockedUntil`, a reported and locked period;
        // answers how many kept their state for that.
        std::function<int(const QString &business, const DemoImportRecords &records, bool inReports)> mark;
    };
    void setStore(Store s) { store = std::move(s); }

    // Batches another part of the demo keeps for a business (the new-client sheet's
    // spreadsheets of clients): each one's whole state as the business reads it,
    // none when the business has no such batch. Those listed are among the
    // business's past imports, newest first with its runs, and every one is read by id.
    using OtherBatch = std::function<std::optional<QJsonObject>(const QString &business, const QString &id)>;
    void setOtherBatches(OtherBatch of) { otherBatch = std::move(of); }
    // Lists another part's batch among the business's past imports, as its newest.
    void listOther(const QString &business, const QString &id);

private:
    struct Run
    {
        QString id;
        QString source;
        QString sourceName;
        QString status;
        int steps = 0;
        QString createdAt;
        QString committedAt;
        bool inReports = false;
        bool plan = false;  // a backup of several businesses
        qint64 size = 0;    // a ranged upload's size
        qint64 have = 0;    // bytes the demo storage holds
        int puts = 0;
        QString business;   // whose run it is
        QString fileName;   // the uploaded backup's
        // What the run read, made on its first answer and kept: the review counts it,
        // the commit writes it.
        mutable std::shared_ptr<const DemoImportRecords> records;
        bool written = false; // its records are in the business's lists
        QHash<QString, qint64> numberedBefore; // each imported type's next number before the commit
    };
    struct Business
    {
        QString id;
        QHash<QString, Run> runs;
        QList<QString> order; // runs, newest first
        QJsonArray backups;
        bool seeded = false;
        // The plan: its two items' progress.
        int planSteps = 0;
        bool retried = false;
    };

    std::optional<ScriptedReply> get(const RecordedRequest &r);
    std::optional<ScriptedReply> post(const RecordedRequest &r);
    std::optional<ScriptedReply> upload(const RecordedRequest &r, Business &b);
    std::optional<ScriptedReply> runCall(const RecordedRequest &r, Business &b, const QStringList &parts);
    ScriptedReply start(const RecordedRequest &r, Business &b, const QString &biz);
    ScriptedReply put(const RecordedRequest &r);
    ScriptedReply connect(const RecordedRequest &r, Business &b);
    ScriptedReply autoStep(const RecordedRequest &r, Business &session);
    // A plan item's run, in the item's business (made on the plan's first step), and
    // its state at a step; done, its records are written there.
    Run &planRun(const QString &business, const QString &id);
    QJsonObject planItem(const QString &business, const QString &id, const QString &status, int step);
    ScriptedReply planOf(Business &b) const;
    ScriptedReply verify(const RecordedRequest &r) const;
    Run &newRun(Business &b, const QString &source, const QString &name);
    Business &businessOf(const QString &id);
    QJsonObject stateOf(const Run &run) const;
    QJsonObject batchOf(const Run &run) const;
    // The review of what a run read, its numbering going on from the business's own.
    QJsonObject reviewOf(const Run &run) const;
    // The next number of each imported type once the run is written.
    QJsonArray numberingAfter(const Run &run) const;
    const DemoImportRecords &recordsOf(const Run &run) const;
    // The records of the past run the business starts with: its documents marked
    // as brought from iCount; nothing when it holds none.
    std::shared_ptr<const DemoImportRecords> seededRecords(const QString &business) const;
    // The day the imported history ends: the day before the business's own records
    // begin (and before its books start), so the import brings the years before it.
    QDate historyEnd(const QString &business) const;
    QJsonObject countsOf(const Run &run, int step) const;
    QJsonObject resultOf(const Run &run) const;
    void write(Run &run);
    void unwrite(Run &run);
    // Keeps an uploaded backup among the business's kept ones, newest first.
    void keepBackup(Business &b, const QString &name, qint64 size, const QString &source);

    const DemoService *demo = nullptr;
    QHash<QString, Business> businesses;
    QHash<QString, QString> bucketOwner; // run id: business id
    int next = 1;
    int keptSerial = 1;
    NumberOf numberOf;
    ContinueAt continuing;
    ContinueAt resuming;
    Store store;
    OtherBatch otherBatch;
};

#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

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
//        the past runs (one done three days ago, undoable; one failed) and one
//        kept backup; one run as it stands
//   POST /api/import/upload?source=..  a file whose name holds "ezcount" or "two"
//        answers an automatic plan over two businesses (the first business and
//        "הדגמה בע״מ"); its second item is held ("חסרים…") until tried again; a
//        name holding "broken" is refused; anything else starts a run that reads
//        in four steps to a review (counts, documents by type, numbering, clients
//        already here, warnings, a business pending its details), then commits in
//        two steps and can be undone. Spreadsheets of clients go to
//        DemoClientImport.
//   POST /api/import/upload/start, PUT /demo-bucket/<id>, /api/import/<id>/upload/
//        resume and done   the ranged upload of a large backup to the demo server
//        itself: the first transfer keeps half the bytes and breaks off, so the
//        client resumes from there
//   POST /api/import/auto             the plan's steps
//   POST /api/import/<id>/step, commit, commit/step, cancel, undo, reports
//   POST /api/import/backups/<id>/import, DELETE /api/import/backups/<id>
//   POST /api/ita/verify              by the allocation number: "123456789" valid
//        with the invoice's details, "111111111" valid without them, "999999999"
//        unknown, "000000000" the service not registered yet, "555555555" consent
//        missing, "444444444" a refusal with a message; any other valid
//
// Handlers run on the server's thread.
class DemoImport
{
public:
    void install(TestServer &server, const DemoService &demo);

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
    };
    struct Business
    {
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
    ScriptedReply autoStep(const RecordedRequest &r, Business &b);
    ScriptedReply planOf(Business &b) const;
    static ScriptedReply verify(const RecordedRequest &r);
    Run &newRun(Business &b, const QString &source, const QString &name);
    Business &businessOf(const QString &id);
    QJsonObject stateOf(const Run &run) const;
    static QJsonObject batchOf(const Run &run);

    const DemoService *demo = nullptr;
    QHash<QString, Business> businesses;
    QHash<QString, QString> bucketOwner; // run id: business id
    int next = 1;
};

// The import operations: form uploads, the resumable upload's start, resume and
// end, the batch steps, the automatic plan, and the files a document came from.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/DocPdf.h"
#include "Core/data/api/ImportApi.h"
#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/ImportRecords.h"

using namespace ApiTest;

// Tests the import client against a scripted server, checking the request a call sends and what it
// makes of the reply. The show overloads flatten results to one line of text, so that importTable
// can pair a call with its expected request and, reply by reply, its expected text. The test class
// runs that table and adds tests for what a row can't express: multipart bodies, remembered
// answers being dropped, and paths refused before anything is sent. Those tests start a Fixture of
// their own first, script its server, then compare the outcome and the recorded requests.
static QString show(const ImportState &s)
{
    // Id and status are printed even when empty, so an empty reply reads as "state" followed by
    // two blanks, which is what the table expects for {}.
    return u"state " + s.batch.id + u' ' + s.batch.status + (s.background ? u" background" : u"");
}
static QString show(const ImportUploadOut &u)
{
    // The plan is looked at first, and a state set beside it is spelled out. That makes "auto of
    // 1" in the table also prove that no state was filled in, although that reply carries an
    // import as well.
    if (u.autoPlan)
        return u"auto of " + QString::number(u.autoPlan->items.size()) + (u.state ? u" and a state" : u"");
    return u.state ? show(*u.state) : QStringLiteral("nothing");
}
static QString show(const UploadResume &r)
{
    // The labels keep the two byte counts apart: have is what has arrived so far, size the whole
    // upload.
    return r.uploadUrl + u" have=" + show(r.have) + u" size=" + show(r.size) + u" complete=" + show(r.complete);
}
static QString show(const AutoPlan &p)
{
    QStringList items;
    // Only the business and status are printed. The import ids of a plan are checked through the
    // request body instead.
    for (const AutoItem &i : p.items)
        items.append(i.business + u':' + i.status);
    return u'[' + items.join(u',') + u']';
}
static QString show(const ClientsFileReview &r)
{
    return show(r.state) + u" columns=" + show(r.sheet.columns) + u" noName=" + show(r.sheet.noName);
}
static QString show(const DocPdf &p)
{
    return p.name + u' ' + show(p.bytes);
}

namespace {

// A plan as a caller would hand it in, with no status set. Both items therefore print as "reading"
// until a reply says otherwise: with {} the outcome is [b1:reading,b2:reading]. A reply with a
// single item that names no business but has the status done gives [b1:done,b2:reading], so reply
// items are matched by position.
AutoPlan twoBusinesses()
{
    AutoPlan plan;
    AutoItem a;
    a.business = QStringLiteral("b1");
    a.import = QStringLiteral("i1");
    AutoItem b;
    b.business = QStringLiteral("b2");
    b.import = QStringLiteral("i2");
    plan.items = {a, b};
    return plan;
}

// The two optional values decide the name of the downloaded file when the server offers none of
// use. With neither, the name is the type and the word for a draft; with 7 it ends in "7.pdf";
// with 7 and "A/7" the text wins and its slash becomes a dash, giving "A-7.pdf".
Doc imported(std::optional<qint64> number, std::optional<QString> numberText)
{
    Doc d;
    d.id = QStringLiteral("d1");
    d.typeName = QStringLiteral("חשבונית מס");
    d.number = number;
    d.numberText = numberText;
    return d;
}

// The usual good reply of the calls that answer with an import's state; it prints as "state i1
// ready".
const QByteArray STATE = R"({"import":{"id":"i1","status":"ready"}})";

// One row per case: a name, the call, the request it must send, and the replies to try with the
// text expected for each. Ids with a blank or a slash are there to prove path encoding: "i 1" must
// go out as i%201 and "i/1" as i%2F1, or the slash would split the path.
QList<Endpoint> importTable()
{
    // Builds the row for a POST without a body that answers with a state. The call is a generic
    // parameter because every lambda has its own type.
    const auto state = [](const char *name, auto call, QByteArray target) {
        return Endpoint{name, shown(call), Sent::none("POST", std::move(target)),
                        {{json(STATE), "state i1 ready"}, {json("{}"), "state  "}}};
    };
    // Several replies pin how loosely values are read. The text "1024" counts as a number, but the
    // text "true" is not true. For locked, 2 and "1" mean locked while 0 and a JSON true do not. A
    // 404 is an error for the script but "none" for the imported file. An invalid UTF-8 byte in a
    // script becomes the replacement character, and slashes in a file name sent by the server
    // become dashes.
    return {
        {"start an upload", shown([](ImportApi &a) { return a.importUploadStart("גיבוי.zip", 1024); }),
         Sent::json("POST", "/api/import/upload/start", R"({"name":"גיבוי.zip","size":1024})"),
         {{json(R"({"import":{"id":"i1"},"uploadUrl":"https://bucket/x"})"), R"("i1" & "https://bucket/x")"},
          {json("{}"), R"("" & "")"}}},
        {"where an upload stands", shown([](ImportApi &a) { return a.importUploadResume("i 1"); }),
         Sent::none("POST", "/api/import/i%201/upload/resume"),
         {{json(R"({"uploadUrl":"u","have":"1024","size":2048,"complete":"true"})"), "u have=1024 size=2048 complete=false"},
          {json(R"({"complete":true})"), " have=0 size=0 complete=true"}}},
        {"upload done", shown([](ImportApi &a) { return a.importUploadDone("i1"); }),
         Sent::none("POST", "/api/import/i1/upload/done"),
         {{json(STATE), "state i1 ready"},
          {json(R"({"auto":{"items":[{"business":"b1"}]},"import":{"id":"i1"}})"), "auto of 1"}}},
        {"import a backup again", shown([](ImportApi &a) { return a.importBackupAgain("k1"); }),
         Sent::none("POST", "/api/import/backups/k1/import"), {{json(STATE), "state i1 ready"}}},
        {"delete a backup", shown([](ImportApi &a) { return a.deleteImportBackup("k 1"); }),
         Sent::none("DELETE", "/api/import/backups/k%201"), {{json("{}"), "done"}}},
        {"connect", shown([](ApiCore &a) {
             // QMap iterates in key order, so password comes before user in the expected body
             // although it is inserted second.
             QMap<QString, QString> credentials;
             credentials.insert("user", "u@x");
             // The quote inside the password has to arrive escaped in the JSON body.
             credentials.insert("password", "p\"w");
             return a.client<ImportApi>().importConnect("שירות", credentials);
         }),
         Sent::json("POST", "/api/import/connect", R"({"source":"שירות","credentials":{"password":"p\"w","user":"u@x"}})"),
         {{json(STATE), "state i1 ready"}}},
        state("step", [](ApiCore &a) { return a.client<ImportApi>().importStep("i1"); }, "/api/import/i1/step"),
        state("cancel", [](ApiCore &a) { return a.client<ImportApi>().importCancel("i1"); }, "/api/import/i1/cancel"),
        state("commit step", [](ApiCore &a) { return a.client<ImportApi>().importCommitStep("i1"); }, "/api/import/i1/commit/step"),
        state("undo", [](ApiCore &a) { return a.client<ImportApi>().importUndo("i/1"); }, "/api/import/i%2F1/undo"),
        {"commit", shown([](ImportApi &a) { return a.importCommit("i1", true, false); }),
         Sent::json("POST", "/api/import/i1/commit", R"({"inReports":true,"useBusinessDetails":false})"),
         {{json(R"({"import":{"id":"i1","status":"committing"},"background":true})"), "state i1 committing background"}}},
        {"in the reports", shown([](ImportApi &a) { return a.importSetReports("i1", false, std::nullopt); }),
         Sent::json("POST", "/api/import/i1/reports", R"({"inReports":false})"),
         {{json(R"({"inReports":true,"locked":2})"), "true & true"},
          {json(R"({"locked":"1"})"), "false & true"},
          {json(R"({"locked":0})"), "false & false"},
          {json(R"({"locked":true})"), "false & false"}}},
        {"in the reports of a business", shown([](ImportApi &a) { return a.importSetReports("i1", true, QStringLiteral("b1")); }),
         Sent::json("POST", "/api/import/i1/reports", R"({"inReports":true,"business":"b1"})"), {{json("{}"), "false & false"}}},
        {"automatic plan", shown([](ImportApi &a) { return a.importAuto(twoBusinesses(), true, std::nullopt); }),
         Sent::json("POST", "/api/import/auto", R"({"items":[{"business":"b1","import":"i1"},{"business":"b2","import":"i2"}],"step":true})"),
         {{json(R"({"items":[{"state":{"status":"done"}}],"background":true})"), "[b1:done,b2:reading] & true"},
          {json("{}"), "[b1:reading,b2:reading] & false"}}},
        {"automatic plan, retried", shown([](ImportApi &a) { return a.importAuto(AutoPlan(), false, QStringLiteral("b1")); }),
         Sent::json("POST", "/api/import/auto", R"({"items":[],"step":false,"retry":"b1"})"), {{json("{}"), "[] & false"}}},
        {"backup script", shown([](ImportApi &a) { return a.backupScript("/bank-hapoalim.js"); }),
         Sent::none("GET", "/bank-hapoalim.js"),
         {{file("run();\n// שלום"), "\"run();\n// שלום\""},
          {file(QByteArray("a\xff" "b")), QString::fromUtf8("\"a\xEF\xBF\xBD" "b\"")},
          {missing(), "error 404 not_found"}}},
        {"imported file", shown([](ImportApi &a) { return a.importedFile(imported(std::nullopt, std::nullopt)); }),
         Sent::none("GET", "/api/documents/d1/imported-file"),
         {{file("%PDF").header("Content-Disposition", "attachment; filename=\"document.pdf\""), "חשבונית מס טיוטה.pdf bytes:%PDF"},
          {file("%PDF").header("Content-Disposition", "attachment; filename=\"../../x/מקור.pdf\""), "-.-x-מקור.pdf bytes:%PDF"},
          {missing(), "none"}}},
        {"imported file of a numbered document", shown([](ImportApi &a) { return a.importedFile(imported(7, std::nullopt)); }),
         Sent::none("GET", "/api/documents/d1/imported-file"), {{file("x"), "חשבונית מס 7.pdf bytes:x"}}},
        {"imported file with a number text", shown([](ImportApi &a) { return a.importedFile(imported(7, QStringLiteral("A/7"))); }),
         Sent::none("GET", "/api/documents/d1/imported-file"), {{file("x"), "חשבונית מס A-7.pdf bytes:x"}}},
    };
}

// The file parts of a multipart body, as (field name, file name, bytes).
QList<std::tuple<QByteArray, QByteArray, QByteArray>> fileParts(const RecordedRequest &r)
{
    const QByteArray type = r.header("Content-Type");
    // Body delimiters are the header's boundary with two dashes in front; 9 is the length of
    // "boundary=". The rest of the header is taken as it is, so the boundary must be unquoted and
    // come last.
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9);
    QList<std::tuple<QByteArray, QByteArray, QByteArray>> parts;
    qsizetype at = r.body.indexOf(boundary);
    // Each turn takes what lies between two neighbouring delimiters. The closing delimiter starts
    // with the same bytes, so it ends the last part, and the search after it finds nothing and
    // stops the loop.
    while (at >= 0) {
        const qsizetype next = r.body.indexOf(boundary, at + boundary.size());
        if (next < 0)
            break;
        // Cuts the line break after the opening delimiter and the one before the next. With a
        // delimiter of 10 bytes at 0 and the next at 50, the part starts at 12 and is 36 long,
        // ending at 48 where the final line break begins.
        const QByteArray part = r.body.mid(at + boundary.size() + 2, next - at - boundary.size() - 4);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(headEnd);
        // Reads a quoted value from the part's head. The text name=" also occurs inside
        // filename=", so looking up "name" relies on the name standing before the file name.
        const auto quoted = [&head](const QByteArray &key) {
            const QByteArray marker = key + QByteArray("=\"");
            const qsizetype from = head.indexOf(marker) + marker.size();
            return head.mid(from, head.indexOf('"', from) - from);
        };
        // The 4 skips the blank line between head and content; the content is kept byte for byte.
        parts.append({quoted("name"), quoted("filename"), part.mid(headEnd + 4)});
        at = next;
    }
    return parts;
}

} // namespace

class TestApi2Import : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the table and the other tests.
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, importTable)
    void clientsSpreadsheet();
    void uploadAnyQuery();
    void refusedDeletionStillForgets();
    void scriptPathStaysOnTheServer();
};

void TestApi2Import::clientsSpreadsheet()
{
    Fixture f;
    QVERIFY(f.start());
    // The number 2 among the column names is there to be dropped: only the texts reach the result.
    f.server.on("POST", "/api/import/upload",
                json(R"({"import":{"id":"i1","status":"ready"},"sheet":{"columns":["שם",2,"טלפון"],"noName":3}})"));
    QCOMPARE(outcome(shown([](ImportApi &a) { return a.importClientsFile("לקוחות.xlsx", "XLSX"); }), *f.api),
             QStringLiteral("state i1 ready columns=[שם,טלפון] noName=3"));
    const RecordedRequest r = f.server.request(0);
    // The caller gives just a file name and bytes; source and kind are set by the call itself.
    QCOMPARE(r.target, QByteArray("/api/import/upload?source=sheet&kind=clients"));
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const auto parts = fileParts(r);
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0], std::make_tuple(QByteArray("file"), QByteArray("לקוחות.xlsx"), QByteArray("XLSX")));
}

// Checks which parts of the query are sent and how they are encoded, and that several files travel
// in one request.
void TestApi2Import::uploadAnyQuery()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/import/upload", json(STATE));
    const QList<std::pair<QString, QByteArray>> files{{"a.zip", "A"}, {"b.zip", "B"}, {"c.csv", "C"}};
    // A stage of blanks only is left out of the query, not sent as an encoded blank.
    QCOMPARE(outcome(shown([files](ImportApi &a) { return a.importUploadAny("other product", "", files, "   "); }), *f.api),
             QStringLiteral("state i1 ready"));
    QCOMPARE(f.server.request(0).target, QByteArray("/api/import/upload?source=other%20product"));
    const auto parts = fileParts(f.server.request(0));
    // The three files share the field name "file" and keep the order of the list.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0], std::make_tuple(QByteArray("file"), QByteArray("a.zip"), QByteArray("A")));
    QCOMPARE(parts[2], std::make_tuple(QByteArray("file"), QByteArray("c.csv"), QByteArray("C")));

    outcome(shown([](ImportApi &a) { return a.importUploadAny("x", "docs&more", {{"a", "A"}}, "2"); }), *f.api);
    // The ampersand must be encoded as %26, or the server would read "more" as a parameter of its
    // own. Request 1 is the second one this server recorded.
    QCOMPARE(f.server.request(1).target, QByteArray("/api/import/upload?source=x&kind=docs%26more&stage=2"));
}

// A deletion drops the remembered backups and sources even when the server refuses it, so the next
// read has to ask the server again.
void TestApi2Import::refusedDeletionStillForgets()
{
    Fixture f;
    QVERIFY(f.start());
    // Both answers must be remembered before the call; otherwise the checks at the end would pass
    // without proving anything.
    QVERIFY(f.remember("/api/import/backups", R"({"backups":[]})"));
    QVERIFY(f.remember("/api/import/sources", "{}"));
    f.server.on("DELETE", "/api/import/backups/k1", refused());
    QCOMPARE(outcome(shown([](ImportApi &a) { return a.deleteImportBackup("k1"); }), *f.api), REFUSED);
    QVERIFY(!f.remembered("/api/import/backups"));
    QVERIFY(!f.remembered("/api/import/sources"));
}

void TestApi2Import::scriptPathStaysOnTheServer()
{
    Fixture f;
    QVERIFY(f.start());
    // The server would answer any request with a file, so a failure below can only come from the
    // client's own check of the path.
    f.server.setFallback([](const RecordedRequest &) { return file("x"); });
    // Another host with and without a scheme, a climb to the parent folder, a missing leading
    // slash, a blank and a query. The table holds the accepted form, a plain path from the root.
    for (const char *path : {"https://evil.example/x.js", "//evil.example/x.js", "/a/../b.js", "x.js", "/a b.js", "/a?x=1"}) {
        QVERIFY2(outcome(shown([path](ImportApi &a) { return a.backupScript(path); }), *f.api).startsWith("failed"), path);
    }
    // Failing is not enough: no request may have gone out for any of these paths.
    QCOMPARE(f.server.requestCount(), 0);
}

PELVO_TEST_GUILESS_MAIN(TestApi2Import)
#include "tst_api_import.moc"

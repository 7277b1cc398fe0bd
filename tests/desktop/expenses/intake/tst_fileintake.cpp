// Files sent into the received documents over real sockets: dropped files (kept
// regular files only, each failure told in order, then the count), the gate, the
// ids (random for a drop, stable for the folder and batches), batches with their
// last failure, and the follow-up that waits for the reading and removes a file
// from the folder that is no invoice, only when its share is unambiguous.

#include "desktop/platform/IntakeFixtures.h"
#include "core/ui/AppModelTestSupport.h"
#include "desktop/DesktopTest.h"
#include "Core/data/ApiException.h"
#include "Desktop/Expenses/Intake/FileIntake.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>


using namespace ModelTest;
using namespace IntakeFixtures;

namespace {

// The words for a single file; two or more are told with their number instead.
const QString SENT_ONE = QStringLiteral("הקובץ נשלח לקריאה");
const QString NOT_INVOICE = QStringLiteral("הקובץ אינו חשבונית, ולכן לא נוסף");

// Builds the JSON of one received group by joining strings. Nothing is escaped, so a subject must
// hold no quote or backslash. The id comes from the subject, so two groups of the same name also
// have the same id.
QByteArray group(const QByteArray &subject, const QByteArray &items, const QByteArray &channel = "share")
{
    return R"({"id":"g-)" + subject + R"(","subject":")" + subject + R"(","channel":")" + channel + R"(","items":[)" + items
           + "]}";
}

// Builds one item of a group. With read false the whole "doc" object is left out, which is how an
// item that has not been read yet looks; an empty notInvoice inside a doc is a different case.
QByteArray item(const QByteArray &id, const QByteArray &state, const QByteArray &notInvoice, bool read = true)
{
    QByteArray o = R"({"id":")" + id + R"(","state":")" + state + "\"";
    if (read)
        o += R"(,"doc":{"supplierName":"ספק","notInvoice":")" + notInvoice + R"("})";
    return o + "}";
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows, so
// server, app, change log and told texts start fresh every time. Just the temporary folder is
// shared by the whole run.
class TestFileIntake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dropSendsRegularFiles();
    void dropGate_data();
    void dropGate();
    void dropFailures_data();
    void dropFailures();
    void idsRandomForDropsStableForFolder();
    void folderRefusesLinksAndClosedGate();
    void settleRemoves_data();
    void settleRemoves();
    void shareNeverDone();
    void sendMany();

private:
    QString file(const QString &name, const QByteArray &bytes);
    QList<QJsonObject> shares() const;
    bool settled(int announced);

    // Lives as long as the test object, so files from one test are still there in the next; file()
    // replaces them by name.
    QTemporaryDir dir;
    std::unique_ptr<Fixture> f;
    // Borrowed from the fixture: set in init() and nulled in cleanup() once the fixture is gone.
    AppModel *app = nullptr;
    // Built on *app, so it has to go before the fixture does.
    std::unique_ptr<ChangeLog> changes;
    QStringList told;
    // Appends to told. It captures this and not a local, so a follow-up that speaks after the test
    // function has returned still writes to a live list.
    FileIntake::Tell tell;
};

void TestFileIntake::initTestCase()
{
    useMemoryDefaults();
    // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
    // without a folder to write to.
    QVERIFY(dir.isValid());
}

// Scripts the answers for a smooth course: uploads accepted, shares done at the first question, no
// mails to look through. A test that needs something else replaces a single answer with another
// on(), or puts some ahead of it with queue().
void TestFileIntake::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    f->server.on("GET", "/api/expenses/mailbox", json(R"({"available":true,"waiting":1})"));
    f->server.on("POST", "/api/expenses/share", json(R"({"ok":true})"));
    f->server.on("GET", "/api/expense-shares/*", json(R"({"done":true})"));
    f->server.on("GET", "/api/expenses/mail", json(R"({"mails":[]})"));
    f->server.on("DELETE", "/api/expenses/mail/*", json("{}"));
    app = &DesktopTest::settledStore(*f);
    DesktopTest::ready(*app);
    // Made once the app is ready, so changes announced while it was loading are not counted and a
    // test can expect exact numbers from zero.
    changes = std::make_unique<ChangeLog>(*app);
    told.clear();
    tell = [this](const QString &text) { told.append(text); };
}

// Follow-ups can outlast the test that began them, so the server has to fall idle before anything
// is taken down. Then the order is that of dependence: the change log, the fixture, the pointer.
void TestFileIntake::cleanup()
{
    QVERIFY(f->server.waitForIdle());
    settle();
    changes.reset();
    f.reset();
    app = nullptr;
}

// Writes a file into the shared folder and returns its path, or an empty string if the writing
// failed.
QString TestFileIntake::file(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    // Clears what an earlier test or row left under this name.
    QFile::remove(path);
    if (!write(path, bytes))
        return {};
    return path;
}

// The bodies of the uploads in the order the server got them. The server is new for each test and
// row, so the list covers the present one alone.
QList<QJsonObject> TestFileIntake::shares() const
{
    QList<QJsonObject> out;
    for (const RecordedRequest &r : f->server.requestsTo("POST", "/api/expenses/share"))
        out.append(r.json());
    return out;
}

// The expenses have been announced changed this many times since the test began:
// once by each upload and each removal, and once by each follow-up at its end.
bool TestFileIntake::settled(int announced)
{
    // The count is a lower limit, hence >=. The wait for idle comes second, so that requests a
    // follow-up still has under way are recorded before a test counts them.
    return until([this, announced] { return changes->count(ApiRoot::EXPENSES) >= announced; })
           && f->server.waitForIdle();
}

void TestFileIntake::dropSendsRegularFiles()
{
    const QString pdfPath = file(QStringLiteral("חשבונית.pdf"), pdf());
    const QString tiffPath = file(QStringLiteral("scan.tiff"), encoded(picture(30, 20), "tiff"));
    QDir(dir.path()).mkpath(QStringLiteral("folder"));
    // The folder comes first in the list, so a drop that stopped at something it cannot send would
    // send nothing here.
    FileIntake::drop(*app,
                    {QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder"))), QUrl::fromLocalFile(pdfPath),
                     QUrl::fromLocalFile(tiffPath)},
                    tell);
    QVERIFY(until([this] { return !told.isEmpty(); }));
    // Three things were dropped and two are counted: the folder is passed over without a word,
    // neither sent nor told as a failure.
    QCOMPARE(told, QStringList{QStringLiteral("2 קבצים נשלחו לקריאה")});
    const QList<QJsonObject> sent = shares();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].value("name").toString(), QStringLiteral("חשבונית.pdf"));
    // The PDF arrives byte for byte, unlike the picture below.
    QCOMPARE(QByteArray::fromBase64(sent[0].value("file").toString().toLatin1()), pdf());
    // The fallback of -1 keeps an upload without the field from passing as one with 0.
    QCOMPARE(sent[0].value("wait").toInt(-1), 0);
    // The TIFF is sent as a JPEG: the name changes from scan.tiff to scan.jpg, and the content
    // begins with the bytes that open a JPEG.
    QCOMPARE(sent[1].value("name").toString(), QStringLiteral("scan.jpg"));
    QVERIFY(QByteArray::fromBase64(sent[1].value("file").toString().toLatin1()).startsWith("\xFF\xD8\xFF"));
    // One follow-up each: the share awaited, then the lists and the alert reload.
    QVERIFY(settled(2 + 2));
    // The scripted share is done at the first question, so two uploads make two questions.
    QCOMPARE(f->count("GET", "/api/expense-shares/*"), 2);
    QVERIFY(f->count("GET", "/api/expenses/mailbox") >= 1);
    // Nothing of the user's is moved or removed.
    QVERIFY(QFile::exists(pdfPath) && QFile::exists(tiffPath));
}

void TestFileIntake::dropGate_data()
{
    QTest::addColumn<int>("phase"); // 0 signed out, 1 ready without the right, 2 only a folder
    QTest::addColumn<QStringList>("said");
    QTest::newRow("signed out") << 0 << QStringList{FileIntake::signInText()};
    QTest::newRow("no right to add expenses") << 1 << QStringList{FileIntake::noRightText()};
    QTest::newRow("only a folder dropped") << 2 << QStringList();
}

// The three cases share one path and end with no upload. With only a folder the gate is left open,
// so the silence there comes from having no file to send and not from a refusal.
void TestFileIntake::dropGate()
{
    QFETCH(int, phase);
    if (phase == 0)
        AppModelTest::setPhase(*app, Phase::signedOut);
    if (phase == 1)
        AppModelTest::setMe(*app, DesktopTest::user(false));
    QDir(dir.path()).mkpath(QStringLiteral("only"));
    const QUrl target = phase == 2 ? QUrl::fromLocalFile(dir.filePath(QStringLiteral("only")))
                                   : QUrl::fromLocalFile(file(QStringLiteral("a.pdf"), pdf()));
    FileIntake::drop(*app, {target}, tell);
    // Nothing is expected to happen, so there is no event to wait for; the app gets its turn and
    // the server falls idle before the counts are read.
    settle();
    QVERIFY(f->server.waitForIdle());
    QTEST(told, "said");
    QCOMPARE(shares().size(), 0);
}

void TestFileIntake::dropFailures_data()
{
    QTest::addColumn<ScriptedReply>("second"); // the second upload's answer
    QTest::addColumn<QStringList>("said");
    QTest::newRow("refused by the server")
        << ScriptedReply::error(422, "bad_file", "הקובץ פגום") << QStringList{QStringLiteral("הקובץ פגום"), SENT_ONE};
    // The transport's own words ("*": whatever they are) for a proxy's page.
    QTest::newRow("a gateway's page instead of an answer")
        << ScriptedReply::bytes(502, "<html>Bad gateway</html>", "text/html") << QStringList{"*", SENT_ONE};
}

// Two drops in one test: first a file that is turned down before any upload, then one whose upload
// the server fails. In both the failure is told ahead of the count, and the count leaves it out.
void TestFileIntake::dropFailures()
{
    QFETCH(ScriptedReply, second);
    // Three files, the middle one a text file: told in file order, the rest sent.
    const QString a = file(QStringLiteral("a.pdf"), pdf());
    const QString b = file(QStringLiteral("b.txt"), "hello");
    const QString c = file(QStringLiteral("c.png"), encoded(picture(8, 8), "png"));
    FileIntake::drop(*app, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)}, tell);
    QVERIFY(until([this] { return told.size() == 2; }));
    // b.txt is the middle file, yet its refusal comes first, because the count is told after all
    // the files have been gone through. The 2 stands for a.pdf and c.png.
    QCOMPARE(told, (QStringList{UNSUPPORTED, QStringLiteral("2 קבצים נשלחו לקריאה")}));
    // The first drop has to be over before told is cleared and the answers are changed.
    QVERIFY(f->server.waitForIdle());

    // The second upload fails: told, then the one that went.
    told.clear();
    f->server.on("POST", "/api/expenses/share", json("{}"));
    // Queued answers are used up in order, so a.pdf is accepted and c.png gets the row's reply.
    f->server.queue("POST", "/api/expenses/share", {json("{}"), second});
    FileIntake::drop(*app, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(c)}, tell);
    QVERIFY(until([this] { return told.size() == 2; }));
    QFETCH(QStringList, said);
    // Any text will do for "*" as long as it is neither empty nor the success message. Putting the
    // told text in its place lets the comparison below still check the length and the last entry.
    if (said.first() == u"*") {
        QVERIFY(!told.first().isEmpty() && told.first() != SENT_ONE);
        said.first() = told.first();
    }
    QCOMPARE(told, said);
}

// Sends the same bytes four times, twice in a drop and twice from the folder, and compares the ids
// they went out with.
void TestFileIntake::idsRandomForDropsStableForFolder()
{
    const QByteArray bytes = pdf(100);
    const QString path = file(QStringLiteral("same.pdf"), bytes);
    FileIntake::drop(*app, {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}, tell);
    QVERIFY(until([this] { return !told.isEmpty(); }));
    for (int i = 0; i < 2; ++i) {
        // Each call is awaited, so entries 2 and 3 of the list are sure to be the folder's, after
        // the drop's two.
        Async::waitFor(FileIntake::addFromFolder(*app, QUrl::fromLocalFile(path), tell));
    }
    const QList<QJsonObject> sent = shares();
    QCOMPARE(sent.size(), 4);
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    QVERIFY(uuid.match(sent[0].value("id").toString()).hasMatch());
    // The same file dropped twice in one go still makes two separate uploads.
    QVERIFY(sent[0].value("id") != sent[1].value("id"));
    // Worked out from "b1" and the bytes, without the file's name, so sending the same content
    // again carries the same id.
    const QString stable = UploadFile::stableId(QStringLiteral("b1"), bytes);
    QCOMPARE(sent[2].value("id").toString(), stable);
    QCOMPARE(sent[3].value("id").toString(), stable);
}

void TestFileIntake::folderRefusesLinksAndClosedGate()
{
    const QString target = file(QStringLiteral("real.pdf"), pdf());
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    // QFile::link() does not replace an existing file, so the name has to be free first.
    QFile::remove(link);
    QVERIFY(QFile::link(target, link));
    // The link leads to a good PDF that would be sent under its own name, so the refusal is for
    // the link and not for the content.
    QCOMPARE(outcomeOf(FileIntake::addFromFolder(*app, QUrl::fromLocalFile(link), tell)), QStringLiteral("unreadable"));
    QCOMPARE(outcomeOf(FileIntake::addFromFolder(*app, QUrl::fromLocalFile(file(QStringLiteral("x.txt"), "x")), tell)),
             QStringLiteral("unsupported"));

    // A closed gate is a failure with the drop's words, never a quiet success.
    for (bool signedOut : {false, true}) {
        // The user without the right comes first, then the signed-out app. Nothing gives the right
        // back in between, and the second pass is still told to sign in.
        if (signedOut)
            AppModelTest::setPhase(*app, Phase::signedOut);
        else
            AppModelTest::setMe(*app, DesktopTest::user(false));
        try {
            // waitFor() throws the task's exception here; a call that came back normally would run
            // into the QFAIL.
            Async::waitFor(FileIntake::addFromFolder(*app, QUrl::fromLocalFile(target), tell));
            QFAIL("sent with the gate closed");
        } catch (const ApiException &e) {
            QCOMPARE(e.message, signedOut ? FileIntake::signInText() : FileIntake::noRightText());
        }
    }
    QVERIFY(f->server.waitForIdle());
    // Covers the whole function: neither the link, the text file nor the two closed gates led to
    // an upload.
    QCOMPARE(shares().size(), 0);
}

// The first row fulfils all the conditions for removal, and each row after it breaks one and
// expects nothing to go. A reason of a single blank counts as none, so that item is an invoice. In
// the last row all three items are no invoices, but two shares carry the name and either could be
// this file's.
void TestFileIntake::settleRemoves_data()
{
    QTest::addColumn<QByteArray>("mails");
    QTest::addColumn<QStringList>("removed");
    const QByteArray menu = group("menu.pdf", item("i1", "new", "menu") + "," + item("i2", "new", "order"));
    QTest::newRow("no invoice at all") << menu << QStringList{"i1", "i2"};
    QTest::newRow("one item saved") << group("menu.pdf", item("i1", "new", "menu") + "," + item("i2", "saved", "menu"))
                                    << QStringList();
    QTest::newRow("one item unread") << group("menu.pdf", item("i1", "new", "menu") + "," + item("i2", "new", "", false))
                                     << QStringList();
    QTest::newRow("one item an invoice") << group("menu.pdf", item("i1", "new", "menu") + "," + item("i2", "new", " "))
                                         << QStringList();
    QTest::newRow("another name") << group("other.pdf", item("i1", "new", "menu")) << QStringList();
    QTest::newRow("sent by mail, not shared") << group("menu.pdf", item("i1", "new", "menu"), "mail") << QStringList();
    QTest::newRow("two shares of the name") << menu + "," + group("menu.pdf", item("i3", "new", "menu"))
                                            << QStringList();
}

// Adds menu.pdf from the folder, lets the follow-up look through the row's mails, and compares the
// items it deleted.
void TestFileIntake::settleRemoves()
{
    QFETCH(QByteArray, mails);
    QFETCH(QStringList, removed);
    f->server.on("GET", "/api/expenses/mail", json(R"({"mails":[)" + mails + "]}"));
    Async::waitFor(FileIntake::addFromFolder(*app, QUrl::fromLocalFile(file(QStringLiteral("menu.pdf"), pdf())), tell));
    // For two removed items this is 1 upload + 2 removals + 1 end = 4 announcements; where nothing
    // goes it is 1 + 0 + 1 = 2.
    QVERIFY(settled(1 + int(removed.size()) + 1));
    QStringList gone;
    // The item's id is the last part of the path: /api/expenses/mail/i1 gives i1. The comparison
    // below holds the order as well.
    for (const RecordedRequest &r : f->server.requestsTo("DELETE", "/api/expenses/mail/*"))
        gone.append(QString::fromUtf8(r.path()).section(u'/', -1));
    QCOMPARE(gone, removed);
    // Two items removed are told in one message. With nothing removed told stays empty, since a
    // successful upload from the folder says nothing itself.
    QCOMPARE(told, removed.isEmpty() ? QStringList() : QStringList{NOT_INVOICE});
}

void TestFileIntake::shareNeverDone()
{
    f->server.on("GET", "/api/expense-shares/*", json(R"({"done":false})"));
    FileIntake::drop(*app, {QUrl::fromLocalFile(file(QStringLiteral("slow.pdf"), pdf()))}, tell);
    // One upload and one follow-up: even when the share is never done, the follow-up gives up,
    // ends and announces its change.
    QVERIFY(settled(1 + 1));
    QCOMPARE(f->count("GET", "/api/expense-shares/*"), FileIntake::SHARE_POLLS);
    const RecordedRequest last = f->server.requestsTo("GET", "/api/expense-shares/*").last();
    // The questions ask for a wait of 25, whereas the upload itself goes out with 0.
    QCOMPARE(last.queryItem(QStringLiteral("wait")), QStringLiteral("25"));
}

// Three batches on one app, in order: all fail, one of two goes, and the gate closed. The signing
// out comes last because nothing here undoes it.
void TestFileIntake::sendMany()
{
    // Two failing pairs: the later message is kept; nothing sent, no reload.
    f->server.queue("POST", "/api/expenses/share",
                    {ScriptedReply::error(422, "a", "ראשונה"), ScriptedReply::error(422, "b", "שנייה")});
    FileIntake::SendResult r = Async::waitFor(
        FileIntake::sendMany(*app, {{pdf(), QStringLiteral("1.pdf")}, {pdf(70), QStringLiteral("2.pdf")}}));
    QCOMPARE(r.sent, 0);
    QCOMPARE(r.error, std::optional<QString>(QStringLiteral("שנייה")));
    // Compares the total and not just the expenses, so a batch that sent nothing announced no
    // change of any kind.
    QCOMPARE(changes->total(), 0);

    // One of two goes: counted, ids stable, the names as given, the lists reload.
    f->server.queue("POST", "/api/expenses/share", {ScriptedReply::bytes(502, "<html>Bad gateway</html>", "text/html")});
    // One answer is queued, so x.heic gets the gateway's page and y falls through to the accepting
    // answer from init().
    r = Async::waitFor(FileIntake::sendMany(*app, {{pdf(80), QStringLiteral("x.heic")}, {pdf(90), QStringLiteral("y")}}));
    QCOMPARE(r.sent, 1);
    // Also shows that the error belongs to this call and is not the one kept from the batch
    // before.
    QVERIFY(r.error && !r.error->isEmpty() && *r.error != QStringLiteral("שנייה"));
    QVERIFY(changes->count(ApiRoot::EXPENSES) > 0);
    const QJsonObject last = shares().last();
    // A name without an extension goes out unchanged; none is added for the content.
    QCOMPARE(last.value("name").toString(), QStringLiteral("y"));
    QCOMPARE(last.value("id").toString(), UploadFile::stableId(QStringLiteral("b1"), pdf(90)));

    // Closed gate or nothing to send: nothing at all.
    AppModelTest::setPhase(*app, Phase::signedOut);
    r = Async::waitFor(FileIntake::sendMany(*app, {{pdf(), QStringLiteral("z.pdf")}}));
    QCOMPARE(r.sent, 0);
    // A closed gate is no error here: the result is 0 sent and no message, where addFromFolder()
    // throws.
    QCOMPARE(r.error, std::optional<QString>());
    // sendMany() is given no tell, so its outcome lies wholly in the result and it is for the
    // caller to report it.
    QVERIFY(told.isEmpty());
}

PELVO_TEST_MAIN(TestFileIntake)
#include "tst_fileintake.moc"

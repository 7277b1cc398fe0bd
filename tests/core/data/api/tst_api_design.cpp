// Design, images, document texts, PDFs and their file names.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Doc.h"

using namespace ApiTest;

// Template, accent and slogan are enough to tell a decoded design from the default one, which
// shows as classic #2a78d6 with an empty slogan.
static QString show(const Design &d)
{
    return d.templateName + u' ' + d.accent + u" slogan=" + d.slogan;
}
// Joins the file name and the content, so one expected string checks both. The scripted PDFs are
// plain text, which is why the bytes can be read as UTF-8.
static QString show(const DocPdf &p)
{
    return p.name + u" | " + QString::fromUtf8(p.bytes);
}

namespace {

// An empty disposition sends no header at all. That is a different case from a header whose file
// name is blank, and the preview row tries both.
ScriptedReply pdf(const QByteArray &disposition)
{
    ScriptedReply reply = ScriptedReply::bytes(200, "%PDF-1", "application/pdf");
    if (!disposition.isEmpty())
        reply.header("Content-Disposition", disposition);
    return reply;
}

// The accent is left at its default, and the expected request body is made from this same record.
Design modern()
{
    Design d;
    d.templateName = QStringLiteral("modern");
    d.slogan = QStringLiteral("סלוגן");
    return d;
}

// The slash in the id has to go out as %2F. For the name used when the server gives none,
// numberText comes before number, so 17 with A/12 gives A-12, and with neither the name says
// draft. That name has the copy ending whatever the copy flag is.
Doc invoice(std::optional<qint64> number, std::optional<QString> numberText)
{
    Doc d;
    d.id = QStringLiteral("d/7");
    d.typeName = QStringLiteral("חשבונית");
    d.number = number;
    d.numberText = numberText;
    return d;
}

// The design sits under its own member. An answer without it, or with a number in its place, gives
// the default design and no error.
const QByteArray DESIGN_ANSWER = R"({"design":{"template":"modern","accent":"#000","slogan":"s"}})";

QList<Endpoint> designTable()
{
    // A name from the server is cleaned before use: in ../x/y.pdf the slashes become dashes and
    // the leading dots go, leaving -x-y.pdf. A missing, blank or dots-only name gives way to the
    // fallback. In the encoded form %5C is a backslash, which turns into a dash only after
    // decoding.
    return {
        {"update the design", shown([](DocSettingsApi &a) { return a.updateDesign(modern()); }),
         Sent::json("PUT", "/api/design", modern().toJson().description()),
         {{json(DESIGN_ANSWER), "modern #000 slogan=s"}, {json("{}"), "classic #2a78d6 slogan="}}},
        {"preview", shown([](DocsApi &a) { return a.previewPdf("d 1", std::nullopt); }),
         Sent::json("POST", "/api/documents/d%201/preview-pdf", "{}"),
         {{pdf(R"(attachment; filename="../x/y.pdf")"), "-x-y.pdf | %PDF-1"},
          {pdf({}), "תצוגה מקדימה.pdf | %PDF-1"},
          {pdf(R"(attachment; filename="   ")"), "תצוגה מקדימה.pdf | %PDF-1"},
          {pdf(R"(attachment; filename="..")"), "תצוגה מקדימה.pdf | %PDF-1"},
          {missing(), "error 404 not_found"}}},
        {"preview of a day", shown([](DocsApi &a) { return a.previewPdf("d1", QStringLiteral("2024-05-01")); }),
         Sent::json("POST", "/api/documents/d1/preview-pdf?date=2024-05-01", "{}"),
         {{pdf(R"(attachment; filename*=UTF-8''%D7%90%5C%D7%91.pdf)"), "א-ב.pdf | %PDF-1"}}},
        {"practice", shown([](DocsApi &a) { return a.practicePdf(parsed(R"({"type":"receipt","lines":[]})"),
                                                                   QStringLiteral("2024 05")); }),
         Sent::json("POST", "/api/documents/practice/pdf?date=2024%2005", R"({"type":"receipt","lines":[]})"),
         {{pdf({}), "תצוגה מקדימה.pdf | %PDF-1"}}},
        {"warm an issued PDF", shown([](DocsApi &a) { return a.warmIssuedPdf("d1"); }),
         Sent::json("POST", "/api/documents/d1/pdf?warm=1", "{}"), {{pdf({}), "done"}}},
        {"view", shown([](DocsApi &a) { return a.viewPdf("d1"); }),
         Sent::json("POST", "/api/documents/d1/view-pdf", "{}"), {{pdf({}), "bytes:%PDF-1"}}},
        {"document copy", shown([](DocsApi &a) { return a.documentPdf(invoice(17, std::nullopt), true); }),
         Sent::json("POST", "/api/documents/d%2F7/pdf?copy=1", "{}"),
         {{pdf({}), "חשבונית 17-העתק.pdf | %PDF-1"},
          {pdf(R"(attachment; filename="חשבונית 17.pdf")"), "חשבונית 17.pdf | %PDF-1"}}},
        {"document original", shown([](DocsApi &a) { return a.documentPdf(invoice(17, QStringLiteral("A/12")), false); }),
         Sent::json("POST", "/api/documents/d%2F7/pdf", "{}"), {{pdf({}), "חשבונית A-12-העתק.pdf | %PDF-1"},
          {pdf(R"(attachment; filename="חשבונית A-12.pdf")"), "חשבונית A-12.pdf | %PDF-1"}}},
        {"document draft", shown([](DocsApi &a) { return a.documentPdf(invoice(std::nullopt, std::nullopt), true); }),
         Sent::json("POST", "/api/documents/d%2F7/pdf?copy=1", "{}"), {{pdf({}), "חשבונית טיוטה-העתק.pdf | %PDF-1"}}},
        {"design image", shown([](DocSettingsApi &a) { return a.designImage("logo"); }),
         Sent::none("GET", "/api/design/logo"), {{file("PNG"), "bytes:PNG"}, {missing(), "none"}}},
        {"design image upload", shown([](DocSettingsApi &a) { return a.putDesignImage("signature", "PNGDATA"); }),
         Sent{"PUT", "/api/design/signature", "image/png", "PNGDATA"}, {{json("{}"), "done"}}},
        {"design image removed", shown([](DocSettingsApi &a) { return a.deleteDesignImage("logo"); }),
         Sent::none("DELETE", "/api/design/logo"), {{json("{}"), "done"}}},
        {"document texts", shown([](ApiCore &a) {
             // The key in the path is the first argument. The record's own first member is left
             // out of the body, which has just the four texts.
             return a.client<DocSettingsApi>().putDocText("tax invoice", DocText{"ignored", "גוף", "תחתית", "body", "footer"});
         }),
         Sent::json("PUT", "/api/design/texts/tax%20invoice",
                    R"({"body":"גוף","footer":"תחתית","bodyEn":"body","footerEn":"footer"})"),
         {{json(DESIGN_ANSWER), "modern #000 slogan=s"}, {json(R"({"design":1})"), "classic #2a78d6 slogan="}}},
        {"client's last payment", shown([](DocsApi &a) { return a.clientLastPayment("c1"); }),
         Sent::none("GET", "/api/clients/c1/last-payment"),
         {{json(R"({"methodKey":"bank"})"), "\"bank\""}, {json(R"({"methodKey":""})"), "none"},
          {json("{}"), "none"}}},
    };
}

} // namespace

class TestApiDesign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, designTable)
    void pdfsForgetNothing();
    void safeNames_data();
    void safeNames();
};

void TestApiDesign::pdfsForgetNothing()
{
    Fixture f;
    QVERIFY(f.start());
    // One standing answer for every document path, so both PDF calls below are served by it.
    f.server.on("POST", "/api/documents/*", pdf({}));
    QVERIFY(f.remember("/api/documents/d1", "{}"));
    QVERIFY(f.remember("/api/documents", R"({"documents":[]})"));

    QCOMPARE(outcome(shown([](DocsApi &a) { return a.previewPdf("d1", std::nullopt); }), *f.api),
             QStringLiteral("תצוגה מקדימה.pdf | %PDF-1"));
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.documentPdf(invoice(1, std::nullopt), false); }), *f.api),
             QStringLiteral("חשבונית 1-העתק.pdf | %PDF-1"));
    // Both remembered answers are still there although the calls were POSTs, and neither PDF was
    // added beside them.
    QCOMPARE(f.http->cache().paths().size(), 2);
}

void TestApiDesign::safeNames_data()
{
    // The column names and types have to match the QFETCH lines in safeNames, which look them up
    // by name while the test runs.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("safe");

    const QString fb = QStringLiteral("גיבוי.pdf");
    QTest::newRow("plain") << "report.pdf" << fb << "report.pdf";
    QTest::newRow("hebrew with spaces") << "חשבונית מס 5.pdf" << fb << "חשבונית מס 5.pdf";
    // Slashes become dashes, giving ..-..-etc-passwd; each run of dots shrinks to one and the
    // leading dot is dropped, giving -.-etc-passwd.
    QTest::newRow("climbing out") << "../../etc/passwd" << fb << "-.-etc-passwd";
    QTest::newRow("both separators") << "a\\b/c.pdf" << fb << "a-b-c.pdf";
    QTest::newRow("absolute") << "/tmp/x.pdf" << fb << "-tmp-x.pdf";
    QTest::newRow("hidden") << ".bashrc" << fb << "bashrc";
    QTest::newRow("dots inside") << "name..pdf" << fb << "name.pdf";
    QTest::newRow("only dots") << "..." << fb << fb;
    QTest::newRow("only spaces") << " \t " << fb << fb;
    QTest::newRow("empty") << "" << fb << fb;
    // The literal is split because a hex escape takes every hex digit after it: \x01 followed
    // directly by b would be read as \x1b. The bytes c2 85 are the UTF-8 form of the control
    // character U+0085.
    QTest::newRow("controls") << QString::fromUtf8("a\x01" "b\x1f" "c\x7f\xc2\x85.pdf") << fb << "abc.pdf";
    QTest::newRow("line break") << "a\nb.pdf" << fb << "ab.pdf";
    // Built from pieces because a plain C string would end at the NUL.
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b.pdf")) << fb << "ab.pdf";
    // U+202E makes the text after it display from right to left, so the name would look as if it
    // had another ending. The mark is removed and the letters keep their stored order.
    QTest::newRow("override") << QString(QStringLiteral("gpj") + QChar(0x202E) + QStringLiteral("exe.pdf")) << fb
                              << "gpjexe.pdf";
    QTest::newRow("spaces around") << "  a.pdf  " << fb << "a.pdf";
    // The fallback goes through the same cleaning as the name.
    QTest::newRow("unsafe fallback") << "" << "a/../b.pdf" << "a-.-b.pdf";
    // Both name and fallback clean down to nothing, which leaves the fixed word file.
    QTest::newRow("nothing at all") << ".." << ".." << "file";

    const QString longHebrew = QString(300, QChar(0x05D0)) + u".pdf";
    // Length is counted in UTF-8 bytes: 98 letters of two bytes and the four of .pdf make exactly
    // 200. The stem is cut and the extension stays.
    QTest::newRow("long, extension kept") << longHebrew << fb << QString(98, QChar(0x05D0)) + u".pdf";
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    // Each emoji takes four bytes in UTF-8 and two QChars, so 49 of them with .pdf come to 196 + 4
    // = 200.
    QString emoji49;
    for (int i = 0; i < 49; ++i)
        emoji49 += QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("long, whole characters") << emoji + u".pdf" << fb << emoji49 + u".pdf";
    QTest::newRow("long, no extension") << QString(250, u'a') << fb << QString(200, u'a');
    // Thirty letters after the dot are too many to be kept as an extension, so the whole name is
    // cut at 200 bytes and the dot is lost with the rest.
    QTest::newRow("long extension is stem") << QString(250, u'a') + u"." + QString(30, u'b') << fb
                                            << QString(200, u'a');
}

void TestApiDesign::safeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, fallback);
    QFETCH(QString, safe);
    const QString got = safeFileName(name, fallback);
    QCOMPARE(got, safe);
    // Checked on every row, so the limit is held in bytes for short and replaced names too, and
    // the lengths written out above stay tied to the constant.
    QVERIFY(got.toUtf8().size() <= SafeFileName::MAX_BYTES);
}

PELVO_TEST_GUILESS_MAIN(TestApiDesign)
#include "tst_api_design.moc"

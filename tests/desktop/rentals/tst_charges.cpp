// A rent month's extra charges over the loopback test server: the tone chip's
// colours, the charge rows and their clicks, and the add-charge sheet (a bill read
// from a picked file, or refused in words, the billing choices' coupling, the body
// sent, a refusal and the success); pictures under <build>/shots/tenantchecks/.

#include "Core/ui/AppModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Rentals/MChargeAddSheet.h"
#include "Desktop/Rentals/MChargeRows.h"
#include "Desktop/Rentals/MChoiceChips.h"
#include "Desktop/Rentals/MPhotoFileSquares.h"
#include "Desktop/Rentals/MToneChip.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFile>
#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>

using namespace AppTest;

namespace {

// The lease lists charges g1 and g2, while its April month also holds gx, so one month row has no
// lease charge behind it. The paid sums cover the three cases: part (60 of 180), none (0 of 400)
// and full (250 of 250). nextMonth is the source of the May wording and of the "2026-05" in the
// posted body.
const QByteArray LEASE = "{\"id\":\"r1\",\"clientName\":\"נועה לוי\",\"active\":true,\"nextMonth\":\"2026-05\",\n"
" \"charges\":[{\"id\":\"g1\",\"kind\":\"water\",\"name\":\"מים\",\"amount\":\"180\"},{\"id\":\"g2\",\"kind\":\"vaad\",\"name\":\"ועד בית\",\"amount\":\"250\"}],\n"
" \"months\":[{\"period\":\"2026-04\",\"charges\":[{\"id\":\"g1\",\"name\":\"מים\",\"amount\":\"180\",\"paid\":\"60\"},\n"
"   {\"id\":\"gx\",\"name\":\"ארנונה\",\"amount\":\"400\",\"paid\":\"0\"},{\"id\":\"g2\",\"name\":\"ועד בית\",\"amount\":\"250\",\"paid\":\"250\"}]}]}";

// The json must parse to an object, because the result is dereferenced without a check.
Rental chargeLease(const QByteArray &json)
{
    return Rental::of(*JsonParser::parse(json).asObj());
}

// A null widget fails the test but returns only from this helper; the calling test goes on with
// its next line.
void tapCharge(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// Holds what a sheet needs to live and records what it reports back. The fixture is declared
// before the window, so the window and the sheet parented to it are destroyed while the fixture
// still exists.
struct ChargeHost
{
    Fixture f;
    AppModel *app = nullptr;
    QWidget window;
    MChargeAddSheet *sheet = nullptr;
    // One entry for each success the sheet reports: the lease from the reply and the document id,
    // which may be empty.
    QList<std::pair<Rental, QString>> done;
    int closed = 0;

    // Returns false when the server does not start or the window is never exposed, so callers wrap
    // it in QVERIFY before touching sheet. The user is set on the model before the sheet is built
    // from it.
    bool open(const QByteArray &json = LEASE)
    {
        if (!f.start())
            return false;
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = {QStringLiteral("documents.draft")};
        AppModelTest::setMe(*app, me);
        window.resize(900, 1000);
        window.show();
        // Both callbacks capture this and only record the call. Nothing here closes the sheet, so
        // a test can go on using it after a successful add.
        sheet = new MChargeAddSheet(*app, chargeLease(json), [this] { ++closed; },
                                    [this](const Rental &x, const QString &id) { done.append({x, id}); }, &window);
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class TestCharges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Hebrew is the base language because the expected texts below are written in it; renders()
    // switches away and puts it back.
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }
    // Runs after each test function and data row, also a failed one, so a picker hook with one
    // test's path never serves the next.
    void cleanup() { FilePanels::hooks().openFiles = nullptr; }

    void toneChipColours_data()
    {
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("fill");
        // QColor built from a plain number drops the alpha byte and is opaque, which suits the
        // fills and the toned inks.
        QTest::newRow("ok") << "ok" << false << QColor(0xFF0B775C) << QColor(0xFFE3F4EC);
        QTest::newRow("warn dark") << "warn" << true << QColor(0xFFF0C66A) << QColor(0xFF3A2F12);
        QTest::newRow("crit") << "crit" << false << QColor(0xFFB3261E) << QColor(0xFFFBE5E3);
        // An upper-case "OK" is not the "ok" tone and gets neutral colours. That ink is
        // translucent (0x99 is 153 of 255, 60%), so it needs fromRgba to keep its alpha.
        QTest::newRow("case matters") << "OK" << false << QColor::fromRgba(0x99000000) << QColor(0xFFE5EAF0);
        QTest::newRow("plain dark") << "plain" << true << QColor::fromRgba(0xB3FFFFFF) << QColor(0xFF2F3032);
    }
    void toneChipColours()
    {
        QFETCH(QString, tone);
        QFETCH(bool, dark);
        QFETCH(QColor, ink);
        QFETCH(QColor, fill);
        // Both colours are read while the theme is set, and the theme is put back before any
        // comparison: a failing QCOMPARE returns at once and would leave dark mode on for later
        // tests.
        ViewkitTest::useDark(dark);
        MToneChip chip(QStringLiteral("שולם"), tone);
        const QColor gotInk = chip.inkColor();
        const QColor gotFill = chip.fillColor();
        ViewkitTest::useDark(false);
        QCOMPARE(gotInk.rgba(), ink.rgba());
        QCOMPARE(gotFill.rgba(), fill.rgba());
        QVERIFY(chip.sizeHint().width() > 18);
    }

    void rowsHandTheChargeOn()
    {
        const Rental x = chargeLease(LEASE);
        QList<RentalCharge> opened;
        MChargeRows rows(x, x.months.first().charges, QStringLiteral("ינואר 2026"),
                         [&](const RentalCharge &g) { opened.append(g); });
        rows.resize(800, 150);
        rows.show();
        QCOMPARE(rows.rows().size(), 3);
        // The row names what is still owed, 180 - 60 = 120. The left-to-right mark before the
        // currency sign is part of the compared text.
        QCOMPARE(rows.rows().at(0)->accessibleName(), QStringLiteral("מים חסרים \u200E₪120"));
        QCOMPARE(rows.rows().at(2)->accessibleName(), QStringLiteral("ועד בית שולם"));
        // Each month's row of a charge says the same: a reader hears its month too.
        for (MHandButton *row : rows.rows())
            QVERIFY2(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Description).startsWith(u"ינואר 2026"),
                     qPrintable(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Description)));
        tapCharge(rows.rows().at(0));
        tapCharge(rows.rows().at(1)); // no charge of the lease has its id
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().id, QStringLiteral("g1"));
        // The month's JSON carries no kind, so "water" shows that the row hands on the lease's
        // charge found by id, not the month's own entry.
        QCOMPARE(opened.first().kind, QStringLiteral("water"));
        MChargeRows none(x, {}, QString(), [&](const RentalCharge &g) { opened.append(g); });
        QVERIFY(none.rows().isEmpty());
        QVERIFY(none.isHidden());
    }

    // One sheet is taken through the whole path, and each stage relies on what the last one left:
    // the file and the fields filled from it must survive a refused post and reach the second one
    // unchanged.
    void billReadThenAdded()
    {
        QTemporaryDir dir;
        const QString bill = dir.filePath(QStringLiteral("bill.pdf"));
        QFile out(bill);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.4 demo");
        // Closing flushes the bytes to disk before the sheet reads the file.
        out.close();
        // Stands in for the system file dialog. It yields the bill only if PDF is among the
        // offered types, and holds the path by value because the hook outlives this function's
        // locals until cleanup().
        FilePanels::hooks().openFiles = [bill](const QStringList &types, bool) {
            return types.contains(QStringLiteral("application/pdf")) ? QStringList{bill} : QStringList{};
        };
        ChargeHost h;
        QVERIFY(h.open());
        MChargeAddSheet *s = h.sheet;
        QCOMPARE(s->howChips()->chip(QStringLiteral("next"))->accessibleName(), QStringLiteral("עם שכר הדירה של מאי"));
        QVERIFY(s->titleField()->isHidden());
        h.f.server.on("POST", "/api/rentals/charges/read",
                      ScriptedReply::json(200, QByteArray("{\"kind\":\"electricity\",\"supplier\":\"חברת החשמל\",\"amount\":\"486.20\",\"periodText\":\"ינואר-פברואר 2026\"}")));
        tapCharge(s->squares()->fileSquare());
        QVERIFY(until([&] { return s->noteText()->text() == u"מולאו הפרטים מהחשבון. בודקים לפני ההוספה."; }));
        // The bill travels as base64 inside the JSON, under its bare file name without the folder.
        QCOMPARE(h.f.server.requestsTo("POST", "/api/rentals/charges/read").first().body,
                 QByteArray("{\"file\":\"") + QByteArray("%PDF-1.4 demo").toBase64() + "\",\"name\":\"bill.pdf\"}");
        QCOMPARE(s->kindChips()->current(), QStringLiteral("electricity"));
        // The reply's "486.20" loses its trailing zero in the field, and the same "486.2" is
        // posted later.
        QCOMPARE(s->amountField()->text(), QStringLiteral("486.2"));
        QVERIFY(s->fileRow()->isVisible());
        QVERIFY(s->squares()->isHidden());
        // "now" turns monthly off; monthly brings "next" back.
        tapCharge(s->howChips()->chip(QStringLiteral("now")));
        // The switch was turned off by "now", so this tap turns monthly on again; the posted body
        // then carries how "next" with monthly true.
        tapCharge(s->monthlySwitch());
        QCOMPARE(s->howChips()->current(), QStringLiteral("next"));
        // A reader hears the ways as radio buttons, the chosen one checked.
        for (const QString &how : {QStringLiteral("next"), QStringLiteral("now")}) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(s->howChips()->chip(how));
            QCOMPARE(face->role(), QAccessible::RadioButton);
            QVERIFY2(face->state().checkable && bool(face->state().checked) == (how == u"next"), qPrintable(how));
        }
        s->shareSelect()->setValue(QStringLiteral("50"));
        // Emitted by hand so the sheet hears of the new share as it would after a user's choice.
        Q_EMIT s->shareSelect()->valueChanged(QStringLiteral("50"));
        // The replies are used in order: the first add is refused with 422, the second succeeds.
        // The refusal's own words are what the sheet shows.
        h.f.server.queue("POST", "/api/rentals/r1/charges",
                         {ScriptedReply::error(422, "invalid_amount", QStringLiteral("צריך סכום חיובי לחיוב.")),
                          ScriptedReply::json(200, QByteArray("{\"rental\":{\"id\":\"r1\",\"clientName\":\"נועה לוי\"},\"documentId\":\"\"}"))});
        tapCharge(s->addButton());
        QVERIFY(until([&] { return s->errorText()->isVisible(); }));
        QCOMPARE(s->errorText()->text(), QStringLiteral("צריך סכום חיובי לחיוב."));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(s->errorText())->role(), QAccessible::Notification);
        QCOMPARE(s->amountField()->text(), QStringLiteral("486.2"));
        // Pressed again with nothing re-entered, so the refusal must have kept the form and left
        // the button usable.
        tapCharge(s->addButton());
        QVERIFY(until([&] { return h.done.size() == 1; }));
        const QByteArray body = h.f.server.requestsTo("POST", "/api/rentals/r1/charges").last().body;
        // Compared byte by byte, so key order counts too, and an unused title is sent as an empty
        // string rather than left out.
        QCOMPARE(body, QByteArray("{\"kind\":\"electricity\",\"title\":\"\",\"amount\":\"486.2\",\"share\":\"50\",\"periodText\":\"ינואר-פברואר 2026\",\"how\":\"next\",\"monthly\":true,\"month\":\"2026-05\",\"file\":\"")
                           + QByteArray("%PDF-1.4 demo").toBase64() + "\",\"fileName\":\"bill.pdf\"}");
        QVERIFY(toastIs(*h.app, QStringLiteral("החיוב נוסף")));
        QCOMPARE(h.done.first().first.id, QStringLiteral("r1"));
        // Removing the bill drops the note too, but not what it filled in.
        tapCharge(s->fileRemove());
        QVERIFY(s->squares()->isVisible());
        QVERIFY(s->noteText()->isHidden());
        QCOMPARE(s->amountField()->text(), QStringLiteral("486.2"));
        // A successful add calls the done callback alone; the close callback is not run with it.
        QCOMPARE(h.closed, 0);
    }

    // A bill picked from a folder (no regular file) is refused in words; nothing
    // is sent to be read and the squares stay for another pick.
    void refusedBillSaysWhy()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("bill.pdf"));
        // A directory with a PDF's name: the refusal has to come from what lies at the path, not
        // from its extension.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bill.pdf")));
        FilePanels::hooks().openFiles = [folder](const QStringList &, bool) { return QStringList{folder}; };
        ChargeHost h;
        QVERIFY(h.open());
        MChargeAddSheet *s = h.sheet;
        tapCharge(s->squares()->fileSquare());
        QVERIFY(until([&] { return toastIs(*h.app, QStringLiteral("לא הצלחנו לפתוח את הקובץ")); }));
        // A request that should not happen cannot be waited for, so the count is taken once the
        // server is idle; otherwise a late one would go unseen.
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.server.requestsTo("POST", "/api/rentals/charges/read").size(), 0);
        QVERIFY(s->squares()->isVisible());
        QVERIFY(s->fileRow()->isHidden());
    }

    // A title typed under "other" is kept and sent even after another kind hides its field. No
    // amount is typed either, and the post is still expected to go out.
    void otherKindKeepsItsTitle()
    {
        ChargeHost h;
        // The slash in the id must be escaped in the path (r%2F2), or it would split into two
        // segments. This lease also has no nextMonth and no charges.
        QVERIFY(h.open("{\"id\":\"r/2\",\"clientName\":\"דני כהן\"}"));
        MChargeAddSheet *s = h.sheet;
        tapCharge(s->kindChips()->chip(QStringLiteral("other")));
        QVERIFY(s->titleField()->isVisible());
        s->titleField()->setText(QStringLiteral("ניקיון חדר מדרגות"));
        tapCharge(s->kindChips()->chip(QStringLiteral("gas")));
        QVERIFY(s->titleField()->isHidden());
        h.f.server.on("POST", "/api/rentals/r%2F2/charges",
                      ScriptedReply::json(200, QByteArray("{\"rental\":{\"id\":\"r/2\"},\"documentId\":\"D7\"}")));
        tapCharge(s->addButton());
        QVERIFY(until([&] { return h.done.size() == 1; }));
        const QJsonObject sent = h.f.server.requestsTo("POST", "/api/rentals/r%2F2/charges").first().json();
        QCOMPARE(sent.value("title").toString(), QStringLiteral("ניקיון חדר מדרגות"));
        QCOMPARE(sent.value("kind").toString(), QStringLiteral("gas"));
        QVERIFY(!sent.contains("file"));
        // With no nextMonth given, the sheet must still supply a month in the seven-character
        // form, as in "2026-05".
        QVERIFY(sent.value("month").toString().size() == 7);
        QCOMPARE(h.done.first().second, QStringLiteral("D7"));
    }

    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        // Gives four rows, from "he light" to "en dark".
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                    << QString::fromLatin1(lang) << dark;
    }
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        useLang(lang);
        ViewkitTest::useDark(dark);
        ChargeHost h;
        QVERIFY(h.open());
        QVERIFY(ViewkitTest::atRest());
        const QDir dirName = ViewkitTest::shotsDir(QStringLiteral("tenantchecks"));
        QVERIFY(h.window.grab().toImage().save(ViewkitTest::shotFile(dirName, QStringLiteral("charge-add"), lang, dark)));
        // The lease and its charges are the test's data.
        const QStringList data = AnsweredTexts::hebrewOf(LEASE);
        // The lease's Hebrew names stay Hebrew on the English screen too, so they are passed along
        // as known data.
        QStringList faults = ViewkitTest::screenFaults(&h.window, {}, data);
        const Rental x = chargeLease(LEASE);
        MChargeRows rows(x, x.months.first().charges, QStringLiteral("ינואר 2026"), [](const RentalCharge &) {});
        rows.resize(800, 120);
        rows.show();
        QVERIFY(ViewkitTest::atRest());
        QVERIFY(rows.grab().toImage().save(ViewkitTest::shotFile(dirName, QStringLiteral("charge-rows"), lang, dark)));
        faults.append(ViewkitTest::screenFaults(&rows, {}, data));
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        // Faults of the sheet and the rows are gathered and judged last, after language and theme
        // are restored, so a reported fault does not carry this row's settings into the next test.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestCharges)
#include "tst_charges.moc"

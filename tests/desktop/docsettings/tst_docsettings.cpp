// The document settings over the demo business on the loopback test server, the
// delayed saves driven by a fake clock: the design's coalesced save and the
// sample that follows it, the texts per type (the delay, a scope change, the
// save-before-leaving pass), the logo's upload and removal, the numbering series
// and its sheet, the failures that matter (a refusal, a declined step-up, failed
// loads), and pictures in Hebrew and English, light and dark, under
// <build>/shots/docsettings/.

#include "Core/FakeClock.h"
#include "Core/data/SessionStore.h"
#include "Core/data/StepAsk.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docsettings/DocSettingsModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/DocSettings/MBankFields.h"
#include "Desktop/DocSettings/MDocSettings.h"
#include "Desktop/DocSettings/MSeriesSheet.h"
#include "Desktop/DocSettings/MTextArea.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/HeldFifo.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace AppTest;

namespace {

QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

bool press(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    if (!b)
        return false;
    b->click();
    return true;
}

// A screen over a ready demo, its waits on a fake clock.
struct Screen
{
    Fixture f;
    AppModel *app = nullptr;
    FakeClock clock;
    Clock *before = nullptr;
    MRouter router;
    std::unique_ptr<MDocSettings> s;

    bool open()
    {
        app = readyDemo(f);
        if (!app)
            return false;
        before = Clock::setCurrent(&clock);
        s = std::make_unique<MDocSettings>(*app, router);
        s->resize(1120, 900);
        s->show();
        return until([&] { return s->model().design() && s->model().sample() && s->model().series(); });
    }
    ~Screen()
    {
        s.reset();
        if (app)
            Clock::setCurrent(before);
    }
    void advance(int ms) { clock.advance(std::chrono::milliseconds(ms)); }
    int count(const QByteArray &method, const QByteArray &path) const { return f.count(method, path); }
    QWidget *find(const QString &name) const { return s->findChild<QWidget *>(name); }
};

} // namespace

class TestDocSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void designSaveCoalesces()
    {
        Screen t;
        QVERIFY(t.open());
        QVERIFY(t.find(QStringLiteral("samplePages"))->isVisibleTo(t.s.get()));
        const int samples = t.count("POST", "/api/design/sample");
        // Three swatches within the delay: one save, with the last colour.
        QVERIFY(press(t.find(QStringLiteral("swatch#6b5bd6"))));
        QVERIFY(press(t.find(QStringLiteral("swatch#12a37f"))));
        QVERIFY(press(t.find(QStringLiteral("swatch#444444"))));
        QCOMPARE(t.s->model().design()->accent, QStringLiteral("#444444")); // shown at once
        t.advance(599);
        Async::drain();
        QVERIFY(t.f.server.waitForIdle());
        QCOMPARE(t.count("PUT", "/api/design"), 0);
        t.advance(1);
        QVERIFY(until([&] {
            return t.count("PUT", "/api/design") == 1 && t.count("POST", "/api/design/sample") == samples + 1;
        }));
        QCOMPARE(bodyOf(t.f.server.requestsTo("PUT", "/api/design").last()).value("accent").toString(),
                 QStringLiteral("#444444"));
        QVERIFY(until([&] { return BusinessStore::of(*t.app).design().accent == u"#444444"; }));

        // A description of 100 characters keeps and sends its first 80.
        auto *he = t.s->findChild<MFloatField *>(QStringLiteral("sloganHe"));
        QVERIFY(he);
        auto *line = he->findChild<QLineEdit *>();
        QVERIFY(line);
        line->selectAll();
        line->insert(QString(100, u'ש')); // as typed or pasted
        QCOMPARE(t.s->model().design()->slogan.size(), 80);
        t.advance(600);
        QVERIFY(until([&] { return t.count("PUT", "/api/design") == 2; }));
        QCOMPARE(bodyOf(t.f.server.requestsTo("PUT", "/api/design").last()).value("slogan").toString(), QString(80, u'ש'));

        // A slogan idea writes both slogans in one change.
        t.s->model().moreSlogans();
        QVERIFY(until([&] { return !t.s->model().ideas().isEmpty() && !t.s->model().sloganBusy(); }));
        QVERIFY(until([&] { return t.find(QStringLiteral("idea1")) != nullptr; }));
        QVERIFY(press(t.find(QStringLiteral("idea1"))));
        QCOMPARE(t.s->model().sloganChosen(), 1);
        QCOMPARE(t.s->model().design()->sloganEn, t.s->model().ideas()[1].en);
        t.advance(600);
        QVERIFY(until([&] { return t.count("PUT", "/api/design") == 3; }));
    }

    void businessSwitchDropsSave()
    {
        Screen t;
        QVERIFY(t.open());
        QVERIFY(press(t.find(QStringLiteral("swatch#e0457b"))));
        auto business = *BusinessStore::of(*t.app).business();
        business.id = QStringLiteral("another");
        AppModelTest::setBusiness(*t.app, business);
        t.advance(600);
        Async::drain();
        QVERIFY(t.f.server.waitForIdle());
        QCOMPARE(t.count("PUT", "/api/design"), 0);
    }

    void textsSave()
    {
        Screen t;
        QVERIFY(t.open());
        t.s->setTab(QStringLiteral("content"));
        auto *body = t.s->findChild<MTextArea *>(QStringLiteral("bodyArea"));
        QVERIFY(body);
        QCOMPARE(body->text(), QStringLiteral("תודה שבחרתם בנו!"));
        body->box()->editor()->setPlainText(QStringLiteral("abc"));
        body->box()->editor()->setPlainText(QStringLiteral("abcd"));
        t.advance(600);
        QVERIFY(until([&] { return t.count("PUT", "/api/design/texts/all") == 1; }));
        QCOMPARE(bodyOf(t.f.server.requestsTo("PUT", "/api/design/texts/all").last()).value("body").toString(),
                 QStringLiteral("abcd"));

        // A scope change sends the typed text at once, under the old scope.
        body->box()->editor()->setPlainText(QStringLiteral("xyz"));
        t.s->model().setScope(QStringLiteral("quote"));
        QVERIFY(until([&] { return t.count("PUT", "/api/design/texts/all") == 2; }));
        QCOMPARE(body->text(), QStringLiteral("ההצעה בתוקף ל-30 יום."));
        QVERIFY(t.find(QStringLiteral("footerArea"))->isVisibleTo(t.s.get()));

        // 700 characters pasted leave 600 in the box.
        body->box()->editor()->setPlainText(QString(700, u'x'));
        QCOMPARE(body->text().size(), 600);

        // The save-before-leaving pass sends what the delay still holds.
        QVERIFY(t.app->hasUnsaved(t.s->model().saver().get()));
        Async::waitFor(t.app->saveUnsaved());
        QVERIFY(until([&] { return t.count("PUT", "/api/design/texts/quote") == 1; }));

        // Clearing the type empties the four texts and sends them after the delay.
        QVERIFY(press(t.find(QStringLiteral("clearScope"))));
        QCOMPARE(toastText(*t.app), QStringLiteral("הטקסטים של הסוג הזה נוקו"));
        t.advance(600);
        QVERIFY(until([&] { return t.count("PUT", "/api/design/texts/quote") == 2; }));
        QCOMPARE(bodyOf(t.f.server.requestsTo("PUT", "/api/design/texts/quote").last()).value("footer").toString(),
                 QString());

        // Leaving the screen right after an edit still sends it.
        body->box()->editor()->setPlainText(QStringLiteral("אחרון"));
        t.s.reset();
        QVERIFY(until([&] { return t.count("PUT", "/api/design/texts/quote") == 3; }));
    }

    void logo()
    {
        Screen t;
        QVERIFY(t.open());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.jpg"));
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, "JPG"));
        int panels = 0;
        FilePanels::hooks().openFiles = [&](const QStringList &, bool) {
            ++panels;
            return panels == 1 ? QStringList{} : QStringList{path};
        };
        QVERIFY(press(t.find(QStringLiteral("logoBox")))); // cancelled
        QVERIFY(!t.s->model().busyLogo());
        {
            // Refused unread, each said, nothing sent.
            const TestFiles::RefusedPicks picks(dir.path(), UploadFile::MAX_ON_DISK, QStringLiteral("הקובץ גדול מ-60MB"),
                                                QStringLiteral("לא הצלחנו לפתוח את הקובץ"));
            QVERIFY(picks.made);
            for (const auto &[refused, said] : picks.rows) {
                AppModelTest::setToast(*t.app, std::nullopt);
                FilePanels::hooks().openFiles = [&, &refused = refused](const QStringList &, bool) {
                    return QStringList{refused};
                };
                QVERIFY(press(t.find(QStringLiteral("logoBox"))));
                QVERIFY(until([&, &said = said] { return t.app->toast() && t.app->toast()->text == said; }));
            }
            QVERIFY(!picks.fifo.rescued());
            // Read whole, but no picture: said too, nothing sent.
            const QString text = dir.filePath(QStringLiteral("notes.png"));
            QFile notes(text);
            QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not a picture") > 0);
            notes.close();
            AppModelTest::setToast(*t.app, std::nullopt);
            FilePanels::hooks().openFiles = [&](const QStringList &, bool) { return QStringList{text}; };
            QVERIFY(press(t.find(QStringLiteral("logoBox"))));
            QVERIFY(until([&] { return t.app->toast() && t.app->toast()->text == QStringLiteral("אפשר להעלות קובץ תמונה בלבד"); }));
            QCOMPARE(t.count("PUT", "/api/design/logo"), 0);
            FilePanels::hooks().openFiles = [&](const QStringList &, bool) {
                ++panels;
                return panels == 1 ? QStringList{} : QStringList{path};
            };
        }
        QVERIFY(press(t.find(QStringLiteral("logoBox"))));
        // The picture is read and made a PNG in the pool, then uploaded.
        QVERIFY(until([&] { return t.count("PUT", "/api/design/logo") == 1 && !t.s->model().busyLogo(); }));
        const QByteArray png = t.f.server.requestsTo("PUT", "/api/design/logo").last().body;
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png).size(), QSize(50, 50));
        QVERIFY(until([&] { return BusinessStore::of(*t.app).logo() && t.find(QStringLiteral("logoTrash")); }));
        // The box draws the logo once it is decoded in the pool (never in its paint);
        // the picture went through JPEG, so its colour is near the one drawn.
        QVERIFY(until([&] {
            QWidget *box = t.find(QStringLiteral("logoBox"));
            const QImage shot = box ? box->grab().toImage() : QImage();
            if (shot.isNull())
                return false;
            const QColor seen = shot.pixelColor(shot.width() / 3, shot.height() / 2);
            const QColor drawn(Qt::darkCyan);
            return qAbs(seen.red() - drawn.red()) < 12 && qAbs(seen.green() - drawn.green()) < 12
                   && qAbs(seen.blue() - drawn.blue()) < 12;
        }));

        // Cancel deletes nothing; the red button deletes.
        t.s->askRemoveLogo();
        QVERIFY(press(t.s->logoSheet()->findChild<QWidget *>(QStringLiteral("logoCancel"))));
        QVERIFY(!t.s->logoSheet());
        t.s->askRemoveLogo();
        QVERIFY(press(t.s->logoSheet()->findChild<QWidget *>(QStringLiteral("logoRemove"))));
        QVERIFY(until([&] { return t.count("DELETE", "/api/design/logo") == 1; }));
        QVERIFY(until([&] { return !BusinessStore::of(*t.app).logo(); }));
        FilePanels::hooks().openFiles = nullptr;
    }

    void numbering()
    {
        Screen t;
        QVERIFY(t.open());
        t.s->setTab(QStringLiteral("numbering"));
        QCOMPARE(t.s->model().series()->size(), 4);
        // The locked series' row takes no clicks; the others do.
        QCOMPARE(t.s->tabContent()->findChildren<MHandButton *>(QStringLiteral("simpleRow")).size(), 3);

        // Nothing issued yet: three fields; a bad digit count sends nothing.
        t.s->editSeries(3);
        MSeriesSheet *sheet = t.s->seriesSheet();
        QVERIFY(sheet && sheet->nextField());
        sheet->prefixField()->setText(QStringLiteral(" DN- "));
        sheet->digitsField()->setText(QStringLiteral("13"));
        sheet->submit();
        QVERIFY(until([&] { return toastText(*t.app) == QStringLiteral("מספר הספרות אינו תקין") && !sheet->busy(); }));
        QCOMPARE(t.count("PUT", "/api/numbering/delivery_note"), 0);
        sheet->digitsField()->setText(QStringLiteral("8"));
        sheet->nextField()->setText(QStringLiteral("1,000"));
        sheet->submit();
        QVERIFY(until([&] { return t.count("PUT", "/api/numbering/delivery_note") == 1; }));
        const RecordedRequest put = t.f.server.requestsTo("PUT", "/api/numbering/delivery_note").last();
        QCOMPARE(put.body, QByteArray(R"({"prefix":"DN-","digits":8,"nextNumber":1000})"));
        QVERIFY(until([&] { return !t.s->seriesSheet() && t.s->model().series()->at(3).digits == 8; }));
        QCOMPARE(toastText(*t.app), QStringLiteral("המספור נשמר"));

        // Something issued: two fields, and no first number is sent.
        t.s->editSeries(2);
        QVERIFY(!t.s->seriesSheet()->nextField());
        t.s->seriesSheet()->submit();
        QVERIFY(until([&] { return t.count("PUT", "/api/numbering/quote") == 1; }));
        // No first number: the API client leaves the member out, which the server reads as null.
        QVERIFY(!bodyOf(t.f.server.requestsTo("PUT", "/api/numbering/quote").last()).contains("nextNumber"));
    }

    void failures()
    {
        Screen t;
        QVERIFY(t.open());
        // A refused design save: the server's message; the copy keeps the change.
        t.f.server.queue("PUT", "/api/design",
                         {ScriptedReply::error(400, QStringLiteral("bad"), QStringLiteral("הצבע לא נשמר"))});
        QVERIFY(press(t.find(QStringLiteral("swatch#0e2240"))));
        t.advance(600);
        QVERIFY(until([&] { return toastText(*t.app) == QStringLiteral("הצבע לא נשמר"); }));
        QCOMPARE(t.s->model().design()->accent, QStringLiteral("#0e2240"));

        // A declined step-up on a series save: a message, the sheet stays open.
        t.s->setTab(QStringLiteral("numbering"));
        t.f.server.queue("PUT", "/api/numbering/receipt",
                         {ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה"))});
        t.s->editSeries(1);
        t.s->seriesSheet()->submit();
        QVERIFY(until([&] { return t.app->pwAsk() != nullptr; }));
        t.app->pwAsk()->result.complete(false);
        QVERIFY(until([&] { return !t.s->seriesSheet()->busy(); }));
        QVERIFY(!toastText(*t.app).isEmpty());
        QCOMPARE(t.count("PUT", "/api/numbering/receipt"), 1);

        // A text save that cannot reach the server: the toast names it.
        t.s->setTab(QStringLiteral("content"));
        t.f.server.queue("PUT", "/api/design/texts/all",
                         {ScriptedReply::closeConnection(), ScriptedReply::closeConnection(), ScriptedReply::closeConnection()});
        t.s->findChild<MTextArea *>(QStringLiteral("bodyArea"))->box()->editor()->setPlainText(QStringLiteral("חדש"));
        t.advance(600);
        QVERIFY(until([&] { return toastText(*t.app).startsWith(QStringLiteral("הטקסטים לא נשמרו: ")); }));
    }

    // Without the rights: the design's cards greyed out while the sample still
    // loads, no logo rows, and no series row opens its sheet.
    void withoutRights()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Me me = *app->me();
        me.permissions.remove(QStringLiteral("settings.business"));
        me.permissions.remove(QStringLiteral("settings.numbering"));
        AppModelTest::setMe(*app, me);
        MRouter router;
        MDocSettings s(*app, router);
        s.show();
        QVERIFY(until([&] { return s.model().design() && s.model().sample() && s.model().series(); }));
        auto *box = s.findChild<QWidget *>(QStringLiteral("logoBox"));
        QVERIFY(box && !box->isEnabledTo(&s));
        QVERIFY(!s.findChild<QWidget *>(QStringLiteral("swatch#444444"))->isEnabledTo(&s));
        QVERIFY(!s.findChild<QWidget *>(QStringLiteral("logoTrash")));
        s.setTab(QStringLiteral("numbering"));
        QVERIFY(s.tabContent()->findChildren<MHandButton *>(QStringLiteral("simpleRow")).isEmpty());
    }

    void failedLoads()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("GET", "/api/design", {ScriptedReply::closeConnection(), ScriptedReply::closeConnection()});
        f.server.queue("GET", "/api/numbering", {ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x"))});
        f.server.queue("POST", "/api/design/sample", {ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x"))});
        apiCoreOf(*app).forget();
        MRouter router;
        MDocSettings s(*app, router);
        s.show();
        QVERIFY(until([&] { return s.model().design().has_value(); }));
        QCOMPARE(*s.model().design(), BusinessStore::of(*app).design()); // the application's design, no message
        Async::drain();
        QVERIFY(f.server.waitForIdle());
        QVERIFY(!s.model().series());
        QVERIFY(!s.model().sample());
        s.setTab(QStringLiteral("mail"));
        QVERIFY(s.tabContent()->findChild<MBtn *>(QStringLiteral("openWeb")));
        QVERIFY(s.webAddress().endsWith(u"/#docsettings"));
    }

    // Digits report at once; the IBAN on Return (and Tab, and leaving the field),
    // trimmed, and only when it changed.
    void bankFields()
    {
        BankParts start;
        start.code = QStringLiteral("12");
        QList<BankParts> reported;
        MBankFields bank(start, [&](BankParts p) { reported.append(p); });
        bank.resize(392, 120);
        bank.show();
        auto *code = bank.codeField()->findChild<QLineEdit *>();
        QVERIFY(code);
        code->selectAll();
        code->insert(QStringLiteral("9a87"));
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.last().code, QStringLiteral("987"));
        code->selectAll();
        code->insert(QStringLiteral("987x")); // the filter undoes it: nothing reported
        QCOMPARE(reported.size(), 1);
        auto *iban = bank.ibanField()->findChild<QLineEdit *>();
        QVERIFY(iban);
        iban->setFocus();
        iban->insert(QStringLiteral(" IL62 0108 "));
        QCOMPARE(reported.size(), 1); // typing reports nothing
        QTest::keyClick(iban, Qt::Key_Return);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported.last().iban, QStringLiteral("IL62 0108"));
        QCOMPARE(reported.last().code, QStringLiteral("987"));
        bank.commitIban(); // unchanged: nothing
        QCOMPARE(reported.size(), 2);
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            AppModelTest::setLang(*app, look.lang);
            for (const char *tab : {"design", "content", "numbering"}) {
                MRouter router;
                MDocSettings s(*app, router);
                s.resize(1120, 1100);
                s.show();
                QVERIFY(until([&] { return s.model().design() && s.model().sample() && s.model().series(); }));
                s.setTab(QString::fromLatin1(tab));
                if (std::strcmp(tab, "numbering") != 0) {
                    auto *pages = s.tabContent()->findChild<MPdfPages *>();
                    QVERIFY(pages);
                    QVERIFY(until([&] { return !pages->pages().isEmpty(); }));
                }
                QVERIFY(LookShots::grab(&s).save(ViewkitTest::shotsDir(QStringLiteral("docsettings"))
                                                     .filePath(QString::fromLatin1(tab) + u'-' + look.tag()
                                                               + QStringLiteral(".png"))));
            }
        }
    }
};

PELVO_TEST_MAIN(TestDocSettings)
#include "tst_docsettings.moc"

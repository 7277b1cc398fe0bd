/*
 * Builds the settings page again for each picture, in one language and appearance at a time,
 * brings it into the wanted state, saves the image and checks its content. The test slots just
 * name a shot and say how to open it; shoot does the rest. One Session serves all of them, so
 * whatever a shot changes on the server stays for the later ones, and the codes sent to one
 * address add up.
 */
#include "Desktop/Components/MField.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MAccountEmailCard.h"
#include "Desktop/Security/MAcctEditDialog.h"
#include "Desktop/Security/MBankDevicesBox.h"
#include "Desktop/Security/MSecRow.h"
#include "Desktop/Security/MSecurityFail.h"
#include "Desktop/Security/MTrustedBox.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/TestMain.h"

#include <QDir>

using namespace SettingsTest;

// Renders the settings page, its cards, dialogs and sheets, in Hebrew and English,
// light and dark, at a pixel ratio of 1 with the bundled font, into
// <build>/shots/settings/, so that a person can look at them. The checks only make
// sure that something was drawn.
class TestSettingsShots : public QObject
{
    Q_OBJECT

    Session s;
    QDir out;
    // The server sends an address five codes in ten minutes: a shot that sends one
    // is made in Hebrew and English, light and dark, and in Arabic.
    const QStringList CODE_LANGS{QStringLiteral("he"), QStringLiteral("en"), QStringLiteral("ar")};

    // Makes the page in each language and appearance, lets `prepare` open what
    // the shot shows, and saves the window (or the widget `pick` gives).
    void shoot(const QString &name, const std::function<void(MAppSettings *)> &prepare,
               const std::function<QWidget *(MAppSettings *)> &pick = {},
               const QStringList &langs = QStringList{QStringLiteral("he"), QStringLiteral("en")} + ViewkitTest::MORE_LANGS)
    {
        // shoot returns void because a failed QVERIFY returns from it, which also skips the
        // languages and appearances still to come for that shot.
        for (const QString &lang : langs) {
            for (const bool dark : {false, true}) {
                // The added languages are drawn in light alone. With CODE_LANGS that gives he and
                // en twice and ar once, 5 codes in all, which just fits the limit; one more
                // picture would be refused.
                if (dark && ViewkitTest::MORE_LANGS.contains(lang))
                    continue;
                useLang(lang);
                Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                // Language and theme are set before this, so the page is built with them. The
                // window lives for one pass, so no open dialog or sheet carries over into the next
                // picture.
                PageWindow w(*s.m);
                w.window->setLayoutDirection(Theme::direction());
                w.window->setAutoFillBackground(true);
                QPalette pal = w.window->palette();
                // The window fills its background from its own palette, so the page's colour for
                // the current theme is put there; otherwise the default window colour would show
                // behind the page.
                pal.setColor(QPalette::Window, W::c().bg.now());
                w.window->setPalette(pal);
                QVERIFY(w.loaded());
                // The bank list has its own request, so loaded alone could leave that box
                // unfinished in the picture.
                QVERIFY(until([&] { return w.page->bankBox()->list().has_value(); }));
                prepare(w.page);
                QCoreApplication::processEvents();
                // Movement has to be over before the grab, or the image would catch a half-open
                // sheet or dialog.
                QVERIFY(ViewkitTest::atRest());
                QWidget *target = pick ? pick(w.page) : w.window.get();
                QVERIFY(target);
                const QImage img = target->grab().toImage();
                QCOMPARE(img.devicePixelRatio(), 1.0);
                const QString file = ViewkitTest::shotFile(out, name, lang, dark);
                // Saved before the checks on its content, so the picture is there to look at when
                // one of them fails.
                QVERIFY(img.save(file));
                QVERIFY2(ViewkitTest::sampledColours(img) > 20, qPrintable(file));
                const QString faults = ViewkitTest::layoutReport(target, file);
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
                // The demo data and the Hebrew language's own name are passed along as text that
                // may stay Hebrew in the other languages.
                const QString hebrew = ViewkitTest::hebrewReport(target, lang, file, ViewkitTest::DEMO_DATA + QStringList{QStringLiteral("עברית")});
                QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        out = ViewkitTest::shotsDir(QStringLiteral("settings"));
        QVERIFY(out.exists());
        QVERIFY(s.start());
    }
    void cleanupTestCase()
    {
        // Language and theme belong to the process, so the last shot's choice is undone here.
        useLang(QStringLiteral("he"));
        Theme::shared().setChoice(QStringLiteral("light"));
    }

    void accountTab() { shoot(QStringLiteral("account"), [](MAppSettings *) {}); }
    void appTab()
    {
        shoot(QStringLiteral("app"), [](MAppSettings *p) { p->setTab(QStringLiteral("app")); });
    }
    void emailDialog()
    {
        shoot(QStringLiteral("dialog-email"), [](MAppSettings *p) { p->openDialog(QStringLiteral("email")); });
    }
    void phoneDialog()
    {
        shoot(QStringLiteral("dialog-phone"), [](MAppSettings *p) { p->openDialog(QStringLiteral("phone")); });
    }
    void phoneLandline()
    {
        shoot(QStringLiteral("dialog-phone-landline"), [](MAppSettings *p) {
            p->openDialog(QStringLiteral("phone"));
            auto *d = qobject_cast<MAcctEditDialog *>(p->dialogView());
            // Typing the number is enough to switch the dialog to its landline form; nothing is
            // sent, so this shot uses up no code.
            d->field()->setText(QStringLiteral("03-1234567"));
        });
    }
    void codeStep()
    {
        shoot(QStringLiteral("dialog-email-code"), [](MAppSettings *p) {
            p->openDialog(QStringLiteral("email"));
            auto *d = qobject_cast<MAcctEditDialog *>(p->dialogView());
            d->field()->setText(QStringLiteral("shots@pelvo.example"));
            d->send();
            // The wait keeps the picture from showing the address step; if it fails, just this
            // lambda returns.
            QVERIFY(until([&] { return d->step() == QLatin1String("code"); }));
        }, {}, CODE_LANGS);
    }
    void googleDialogs()
    {
        shoot(QStringLiteral("dialog-google"), [](MAppSettings *p) { p->openDialog(QStringLiteral("google")); });
        shoot(QStringLiteral("dialog-google-remove"), [](MAppSettings *p) { p->openDialog(QStringLiteral("gremove")); });
    }
    void sheets()
    {
        shoot(QStringLiteral("sheet-trusted"), [](MAppSettings *p) {
            // The click opens the sheet without removing anything, so the device is still there
            // for the next language.
            p->trustedHolder()->findChild<MTrustedBox *>()->rows().at(0)->click();
        });
        shoot(QStringLiteral("sheet-bank"), [](MAppSettings *p) { p->bankBox()->rows().at(0)->click(); });
    }
    void passwordCode()
    {
        shoot(QStringLiteral("password-code"), [](MAppSettings *p) {
            // This code goes to the account's own address, not the one in codeStep, so the two
            // shots don't share one limit.
            p->sendPassCode();
            QVERIFY(until([&] { return !p->sendingCode(); }));
        }, {}, CODE_LANGS);
    }
};

PELVO_TEST_MAIN(TestSettingsShots)
#include "tst_settingsshots.moc"

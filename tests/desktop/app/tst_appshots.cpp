#include "Desktop/App/MRoot.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace AppTest;

// Pictures of the phase screens in Hebrew and English, light and dark, under
// <build>/shots/app/, for people to look at. The checks only make sure that
// something was drawn over the window background.
// The languages checked over the shipped tables, English neither first nor last.
const QStringList SHIPPED_ORDER{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ru")};

class TestAppShots : public QObject
{
    Q_OBJECT

    // The user's stored appearance that matches a look: the root applies the
    // stored one over whatever was in force when it is made.
    static QString lookTheme(const LookShots::Look &look)
    {
        return look.dark ? QStringLiteral("dark") : QStringLiteral("light");
    }

    static QString shotPath(const QString &name)
    {
        return ViewkitTest::shotsDir(QStringLiteral("app")).filePath(name + QStringLiteral(".png"));
    }

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void phases()
    {
        const QList<std::pair<QString, Phase>> phases{
            {QStringLiteral("starting"), Phase::starting},
            {QStringLiteral("signedout"), Phase::signedOut},
            {QStringLiteral("weakpassword"), Phase::weakPassword},
            {QStringLiteral("setpassword"), Phase::setPassword},
            {QStringLiteral("offline"), Phase::offline(QStringLiteral("אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב."))},
        };
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            AppModelTest::setLang(m, look.lang);
            AppModelTest::setTheme(m, lookTheme(look));
            for (const auto &[name, phase] : phases) {
                MRouter router;
                MRoot root(m, router);
                root.resize(1280, 860);
                AppModelTest::setPhase(m, phase);
                // The root applies the user's stored appearance: the picture is of the look's.
                QCOMPARE(Theme::shared().dark(), look.dark);
                const QImage image = LookShots::grab(&root);
                QVERIFY(image.save(shotPath(name + u'-' + look.tag())));
                const QString faults = ViewkitTest::layoutReport(&root, name + u'-' + look.tag());
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
                // Something besides the background was drawn in the middle.
                const QColor bg = W::c().bg.now();
                int other = 0;
                for (int y = 300; y < 560; y += 4)
                    for (int x = 400; x < 880; x += 4)
                        if (image.pixelColor(x, y) != bg)
                            ++other;
                QVERIFY2(other > 20, qPrintable(name + u' ' + look.tag()));
            }
        }
        // The same screens over the shipped tables: no Hebrew of their own.
        for (const QString &lang : SHIPPED_ORDER) {
            ViewkitTest::useLang(lang);
            AppModelTest::setLang(m, lang);
            for (const auto &[name, phase] : phases) {
                MRouter router;
                MRoot root(m, router);
                root.resize(1280, 860);
                AppModelTest::setPhase(m, phase);
                const QString hebrew = ViewkitTest::hebrewReport(&root, lang, name + u'-' + lang, ViewkitTest::DEMO_DATA);
                QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
            }
        }
    }

    void readyShell()
    {
        Fixture f;
        AppModel *m = readyDemo(f);
        QVERIFY(m);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            AppModelTest::setLang(*m, look.lang);
            AppModelTest::setTheme(*m, lookTheme(look));
            MRouter router;
            MRoot root(*m, router);
            root.resize(1280, 860);
            QCOMPARE(root.screen(), MRoot::Screen::shell);
            QCOMPARE(Theme::shared().dark(), look.dark);
            QVERIFY(LookShots::grab(&root).save(shotPath(QStringLiteral("ready-") + look.tag())));
            // A balance's label stands over its amount, at the amounts' trailing edge.
            ViewkitTest::LayoutAllow overAmounts;
            overAmounts.trailing = [](const QWidget *w) {
                return w->parentWidget() && w->parentWidget()->findChild<MAmount *>(QString(), Qt::FindDirectChildrenOnly);
            };
            const QString faults = ViewkitTest::layoutReport(&root, QStringLiteral("ready-") + look.tag(), overAmounts);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
        }
        // Over the shipped tables, in the order above.
        for (const QString &lang : SHIPPED_ORDER) {
            ViewkitTest::useLang(lang);
            AppModelTest::setLang(*m, lang);
            MRouter router;
            MRoot root(*m, router);
            root.resize(1280, 860);
            const QString hebrew = ViewkitTest::hebrewReport(&root, lang, QStringLiteral("ready-") + lang, ViewkitTest::DEMO_DATA);
            QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
        }
    }
};

PELVO_TEST_MAIN(TestAppShots)
#include "tst_appshots.moc"

// The words of the demo business's screens in English, as the window draws them:
// the bank page, a journal entry, the wizard's type step, document numbering and a
// document's page. What the window paints is collected whole; no Hebrew word of
// the program's own is left, "חובה" reads as the books' debit and not as a form's
// "required", a date stands apart from its words, and the way back points back.

#include "Core/Task.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Doc.h"
#include "Core/data/api/DocRecords.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/DocSettings/MDocSettings.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LayoutCheck.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace AppTest;

namespace {

// The arrow drawn on the line of the text, next to it (a glyph of another font is
// drawn as a text of its own): its text and whether it stands before the text.
std::optional<std::pair<QString, bool>> arrowBy(const QList<ViewkitTest::DrawnText> &drawn,
                                                const ViewkitTest::DrawnText &text)
{
    for (const ViewkitTest::DrawnText &a : drawn) {
        const QString t = a.text.trimmed();
        if ((t != u"←" && t != u"→") || std::abs(a.box.center().y() - text.box.center().y()) > text.box.height() / 2)
            continue;
        if (a.box.right() <= text.box.left() + 2 && text.box.left() - a.box.right() < 24)
            return std::pair{t, true};
        if (a.box.left() >= text.box.right() - 2 && a.box.left() - text.box.right() < 24)
            return std::pair{t, false};
    }
    return std::nullopt;
}

// Hebrew words of the program's own that the screens below once left untranslated.
const QStringList LEFT_IN_HEBREW{QStringLiteral("סוגי מסמכים נוספים"), QStringLiteral("ידנית"),
                                 QStringLiteral("הבא:"), QStringLiteral("חובה"), QStringLiteral("זכות"),
                                 QStringLiteral("נכון ל")};

struct Case
{
    const char *name;
    MScreen screen;
    QRegularExpression shows; // a text the screen draws once it has its data
};

} // namespace

class TestShellWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The screens show a year of the demo's entries, which run from January of last
    // year to its day: the calendar stands at a December.
    void initTestCase()
    {
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        setUp();
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void englishScreens();
};

void TestShellWords::englishScreens()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    app->chooseLang(QStringLiteral("en"));
    QVERIFY(until([&] { return I18n::lang() == u"en"; }));
    const JObj manual = Async::waitFor(apiOf<BooksApi>(*app).bookEntries(israelToday().year(), QStringLiteral("manual"), 0));
    QVERIFY(!manual.objs("entries").isEmpty());
    const DocPage docs = Async::waitFor(apiOf<DocsApi>(*app).documents());
    const auto issued = std::find_if(docs.items.cbegin(), docs.items.cend(),
                                     [](const Doc &d) { return d.status == u"issued" && d.type == u"tax_invoice"; });
    QVERIFY(issued != docs.items.cend());

    const QList<Case> cases{
        {"bank page", MScreen(MScreen::Kind::cash), QRegularExpression(QStringLiteral("^Debit"))},
        {"journal entry", MScreen::bookEntry(manual.objs("entries").first().text("id")),
         QRegularExpression(QStringLiteral("^Manual"))},
        {"wizard", MScreen::wtype(), QRegularExpression(QStringLiteral("more types? ›$"))},
        {"numbering", MScreen(MScreen::Kind::docsettings), QRegularExpression(QStringLiteral("^Next: "))},
        {"document page", MScreen::doc(issued->id), QRegularExpression(QStringLiteral("Back to documents"))},
    };
    const QRegularExpression dateGlued(QStringLiteral("[A-Za-z]\\d{1,2}/\\d{1,2}/\\d{4}"));
    QStringList faults;
    for (const Case &c : cases) {
        MRouter router;
        MShell shell(*app, router);
        shell.resize(1280, 820);
        shell.show();
        // A document opened from the documents list, whose back link leads there.
        if (c.screen.kind() == MScreen::Kind::doc)
            router.go(MScreen::Kind::docs);
        router.go(c.screen);
        QList<ViewkitTest::DrawnText> drawn;
        // Document settings open on their first tab; numbering is a tab of its own.
        if (until([&] { return shell.screenOf(router.active()) && shell.screenOf(router.active())->current(); }))
            if (auto *settings = qobject_cast<MDocSettings *>(shell.screenOf(router.active())->current()))
                settings->setTab(QStringLiteral("numbering"));
        const bool ready = until(
            [&] {
                drawn = ViewkitTest::drawnTexts(&shell);
                return std::any_of(drawn.cbegin(), drawn.cend(),
                                   [&](const ViewkitTest::DrawnText &t) { return c.shows.match(t.text).hasMatch(); });
            });
        const QString name = QString::fromLatin1(c.name);
        if (!ready) {
            QStringList texts;
            for (const ViewkitTest::DrawnText &t : std::as_const(drawn))
                texts.append(t.text);
            faults.append(name + QStringLiteral(": never drew ") + c.shows.pattern() + QStringLiteral(" whole, among ")
                          + texts.join(QStringLiteral(" | ")));
            continue;
        }
        for (const ViewkitTest::DrawnText &d : std::as_const(drawn)) {
            const QString &t = d.text;
            for (const QString &hebrew : LEFT_IN_HEBREW)
                if (t.contains(hebrew))
                    faults.append(name + QStringLiteral(": Hebrew left in \"") + t + u'"');
            if (t.contains(QStringLiteral("Required")))
                faults.append(name + QStringLiteral(": \"") + t + QStringLiteral("\" where the books mean debit"));
            if (dateGlued.match(t).hasMatch())
                faults.append(name + QStringLiteral(": a date glued to a word in \"") + t + u'"');
            if (t.contains(QStringLiteral("Back to documents"))) {
                std::optional<std::pair<QString, bool>> arrow = arrowBy(drawn, d);
                if (t.startsWith(u'←') || t.startsWith(u'→'))
                    arrow = std::pair{t.left(1), true};
                // A link's arrow drawn apart from its words: the back arrow points to
                // the leading side, left on an English screen.
                const auto *link = qobject_cast<const MLink *>(d.painter);
                if (link && link->arrow() == MLink::Arrow::back && !d.rtl)
                    arrow = std::pair{QStringLiteral("←"), true};
                if (!arrow || arrow->first != u"←" || !arrow->second)
                    faults.append(name + QStringLiteral(": the way back does not point back in \"") + t + u'"');
            }
        }
    }
    app->chooseLang(QStringLiteral("he"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestShellWords)
#include "tst_shell_words.moc"

// The texts a widget is given once, from their Hebrew sources, follow a change of
// the language under the widget: a reader's name and description, a tool tip, a
// placeholder, a composition of translated pieces and a label's composed words.
// A part given other words since keeps them, a part given again follows its new
// source, a second composition takes the first one's place, and a page's redraw
// runs once the change has gone through, once for changes in a row.

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace ViewkitTest;

namespace {

// The language switched as the program's root switches it: the language in
// force, then the change sent down the tree.
void switchTo(QWidget &root, const QString &lang)
{
    useLang(lang);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&root, &change);
}

const QString CLOSE = QStringLiteral("סגירה");
const QString CANCEL = QStringLiteral("ביטול");

} // namespace

class TestKitLang : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { useLang(QStringLiteral("he")); }
    void cleanup() { useLang(QStringLiteral("he")); }

    void partsFollow_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("name") << QStringLiteral("name");
        QTest::newRow("description") << QStringLiteral("description");
        QTest::newRow("tool tip") << QStringLiteral("tip");
        QTest::newRow("placeholder") << QStringLiteral("placeholder");
    }
    void partsFollow()
    {
        QFETCH(QString, part);
        QWidget root;
        auto *edit = new QLineEdit(&root);
        const std::function<QString()> shown = [&]() -> QString {
            if (part == u"name")
                return edit->accessibleName();
            if (part == u"description")
                return edit->accessibleDescription();
            if (part == u"tip")
                return edit->toolTip();
            return edit->placeholderText();
        };
        const auto give = [&](const QString &source, const QStringList &args = {}) {
            if (part == u"name")
                Kit::speak(edit, source, args);
            else if (part == u"description")
                Kit::describe(edit, source, args);
            else if (part == u"tip")
                Kit::tip(edit, source, args);
            else
                Kit::placeholder(edit, source, args);
        };
        give(CLOSE);
        QCOMPARE(shown(), CLOSE);
        switchTo(root, QStringLiteral("en"));
        QCOMPARE(shown(), QStringLiteral("Close"));
        switchTo(root, QStringLiteral("he"));
        QCOMPARE(shown(), CLOSE);

        // Given again: the new source is the one followed.
        give(CANCEL);
        switchTo(root, QStringLiteral("en"));
        QCOMPARE(shown(), QStringLiteral("Cancel"));
        switchTo(root, QStringLiteral("he"));

        // A template fills in its arguments in every language.
        give(QStringLiteral("{0} לקוחות"), {QStringLiteral("7")});
        QCOMPARE(shown(), QStringLiteral("7 לקוחות"));
        switchTo(root, QStringLiteral("en"));
        QCOMPARE(shown(), QStringLiteral("7 clients"));
    }

    // Words the widget was given since by other means (its own, the server's) are
    // not overwritten with the old source's.
    void ownWordsStay()
    {
        QWidget root;
        auto *edit = new QLineEdit(&root);
        Kit::speak(edit, CLOSE);
        Kit::tip(edit, CLOSE);
        edit->setAccessibleName(QStringLiteral("דנה לוי"));
        switchTo(root, QStringLiteral("en"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("דנה לוי"));
        QCOMPARE(edit->toolTip(), QStringLiteral("Close"));
        switchTo(root, QStringLiteral("he"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("דנה לוי"));
        QCOMPARE(edit->toolTip(), CLOSE);
    }

    // A composition runs now and at each change; a later one takes its place.
    void compositionsFollow()
    {
        QWidget root;
        auto *w = new QWidget(&root);
        int first = 0;
        int second = 0;
        Kit::followLang(w, [&first] { ++first; });
        QCOMPARE(first, 1);
        switchTo(root, QStringLiteral("en"));
        QCOMPARE(first, 2);
        Kit::followLang(w, [&second] { ++second; });
        QCOMPARE(second, 1);
        switchTo(root, QStringLiteral("he"));
        QCOMPARE(first, 2);
        QCOMPARE(second, 2);
    }

    // A redraw waits for the change to go through the tree and for the loop to
    // turn, then runs once, also for two changes in a row.
    void redrawRunsOnceAfterTheChange()
    {
        QWidget root;
        auto *page = new QWidget(&root);
        int drawn = 0;
        Kit::redoOnLang(page, [&drawn] { ++drawn; });
        QCOMPARE(drawn, 0);
        switchTo(root, QStringLiteral("en"));
        switchTo(root, QStringLiteral("ru"));
        QCOMPARE(drawn, 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(drawn, 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(drawn, 1);
        switchTo(root, QStringLiteral("he"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(drawn, 2);
    }

    // A label's composed words are made again in a new language, until it is
    // given a text of its own.
    void composedLabels()
    {
        QWidget root;
        auto *label = new MText(QString(), &root);
        label->compose([] { return I18n::plural(7, QStringLiteral("{0} לקוח"), QStringLiteral("{0} לקוחות")); });
        QCOMPARE(label->shown(), QStringLiteral("7 לקוחות"));
        switchTo(root, QStringLiteral("en"));
        QCOMPARE(label->shown(), QStringLiteral("7 clients"));
        label->setText(QStringLiteral("דנה לוי"));
        label->setVerbatim(true);
        switchTo(root, QStringLiteral("he"));
        QCOMPARE(label->shown(), QStringLiteral("דנה לוי"));
    }
};

PELVO_TEST_MAIN(TestKitLang)
#include "tst_kitlang.moc"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Screens/MRouter.h"
#include "tests/TestMain.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

// A page's content replaced, and a widget discarded, leave the tree at once: a screen
// that redraws while a press in its old content is still running must not find that
// content again (by name, by focus, by a walk over its children), and the old widget
// is gone once the events in flight are handled.
class TestPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacedContentLeavesTheTreeAtOnce_data()
    {
        QTest::addColumn<bool>("withNew");
        QTest::newRow("a new content") << true;
        QTest::newRow("no content") << false;
    }

    void replacedContentLeavesTheTreeAtOnce()
    {
        QFETCH(bool, withNew);
        MRouter router;
        MPage page(router, QStringLiteral("p"));
        auto *old = new QLabel(QStringLiteral("old"));
        old->setObjectName(QStringLiteral("shown"));
        page.setContent(old);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPointer<QWidget> guard(old);

        auto *next = withNew ? new QLabel(QStringLiteral("new")) : nullptr;
        if (next)
            next->setObjectName(QStringLiteral("shown"));
        page.setContent(next);
        QVERIFY(!page.isAncestorOf(old));
        QVERIFY(old->isHidden());
        QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("shown")).size(), withNew ? 1 : 0);
        QCOMPARE(page.content(), next);
        if (next)
            QVERIFY(page.isAncestorOf(next) && next->isVisible());
        QTRY_VERIFY(guard.isNull());
    }

    void discardTakesAWidgetOutAtOnce()
    {
        QWidget holder;
        auto *child = new QLabel(QStringLiteral("c"), &holder);
        holder.show();
        QPointer<QWidget> guard(child);
        Kit::discard(child);
        QVERIFY(holder.findChildren<QLabel *>().isEmpty());
        QVERIFY(child->isHidden());
        QTRY_VERIFY(guard.isNull());
        Kit::discard(nullptr);
    }
};

PELVO_TEST_MAIN(TestPage)
#include "tst_page.moc"

/*
 * Drives the camera button's anchor view with in-memory data, temporary files and a stubbed
 * chooser, so no file dialog opens. Apart from the type-priority case, which uses a bare view, the
 * cases place a view over a QPushButton through PhotoAnchor::place, which records it in a
 * PhotoMenu, and then check what reached the callbacks. Offered or pasted data arrives within the
 * call, while a chosen file is read in the background and has to be waited for. The chooser is
 * static state shared by the cases.
 */
#include "Desktop/Expenses/Photo/PhotoAnchor.h"
#include "Desktop/Expenses/Photo/PhotoAnchorView.h"
#include "Desktop/Expenses/Photo/PhotoMenu.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <sys/stat.h>

using namespace ViewkitTest;

// The camera anchor: its menu, the picture types it reads and the file item.
class TestPhotoMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    // Qt Test calls this after each test function and data row. The chooser set below captures a
    // local string by reference, so it must not stay installed once its test has returned.
    void cleanup() { PhotoAnchorView::setChooser({}); }

    void readsTheFirstTypeThatIsThere_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QByteArray>("expected"); // empty: nothing read
        // The offered order does not decide: jpeg comes first here, yet pdf is read. Likewise png
        // wins over tiff two rows down.
        QTest::newRow("pdf and jpeg") << QStringList{"image/jpeg", "application/pdf"} << QByteArray("application/pdf");
        QTest::newRow("tiff only") << QStringList{"image/tiff"} << QByteArray("image/tiff");
        QTest::newRow("png and tiff") << QStringList{"image/tiff", "image/png"} << QByteArray("image/png");
        QTest::newRow("none of them") << QStringList{"text/plain", "image/gif"} << QByteArray();
    }

    void readsTheFirstTypeThatIsThere()
    {
        QFETCH(QStringList, types);
        QFETCH(QByteArray, expected);
        PhotoAnchorView view;
        QList<QByteArray> got;
        view.picked = [&got](const QByteArray &b) { got.append(b); };
        QMimeData data;
        // Each type carries its own name as its bytes, so the bytes handed to picked tell which
        // type was read.
        for (const QString &t : types)
            data.setData(t, t.toUtf8());
        QCOMPARE(view.readSelection(&data), !expected.isEmpty());
        // Comparing the whole list also catches a second delivery: one call on a hit, none on a
        // miss.
        QCOMPARE(got, expected.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{expected});
    }

    void menuAndTheLatestFileAction()
    {
        QPushButton button(QStringLiteral("מצלמה"));
        button.resize(80, 30);
        PhotoMenu menu;
        QStringList runs;
        PhotoAnchorView *view = PhotoAnchor::place(&menu, &button, [&runs] { runs.append("old"); }, {});
        QCOMPARE(menu.view.data(), view);
        QCOMPARE(view->geometry(), button.rect());
        // The view covers the whole button, so without this attribute it would take the clicks
        // meant for the button.
        QVERIFY(view->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Its menu leaves it the focus: a reader resting there hears the button's name.
        QCOMPARE(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name), QStringLiteral("מצלמה"));
        // A later placement replaces the actions on the same view.
        QCOMPARE(PhotoAnchor::place(&menu, &button, [&runs] { runs.append("new"); }, {}), view);
        // Not in a shown window: it still pops its menu up, without the focus.
        QMenu *popup = view->showMenu();
        QCOMPARE(popup->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(popup->actions().size(), 1);
        QCOMPARE(popup->actions().first()->text(), QStringLiteral("בחירת קובץ…"));
        popup->actions().first()->trigger();
        QCOMPARE(runs, QStringList{"new"});
        popup->close();
        // Qt holds back a hidden widget's resize event until it is shown, so the button is shown
        // before the change of size that the view must follow.
        button.show();
        button.resize(120, 40);
        QCOMPARE(view->geometry(), button.rect());
    }

    void goneViewOpensNothing()
    {
        PhotoMenu menu;
        {
            QPushButton button;
            PhotoAnchor::place(&menu, &button, {}, {});
            QVERIFY(menu.view);
        }
        // The view went with its button at the end of the block; menu.view reads null instead of
        // dangling, and show() reports that nothing opened.
        QVERIFY(!menu.view);
        QVERIFY(!menu.show());
    }

    void defaultFileActionReadsTheChosenFile()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("%PDF-1.7 test");
        file.close();
        QString chosen = file.fileName();
        // Captured by reference: assigning to chosen below changes the next answer without
        // installing a new chooser.
        PhotoAnchorView::setChooser([&chosen](QWidget *) { return chosen; });
        QPushButton button;
        PhotoMenu menu;
        QList<QByteArray> got;
        PhotoAnchorView *view = PhotoAnchor::place(&menu, &button, {}, [&got](const QByteArray &b) { got.append(b); });
        view->chooseFile();
        QTRY_COMPARE(got, QList<QByteArray>{"%PDF-1.7 test"}); // read in the pool
        chosen.clear(); // cancelled
        view->chooseFile();
        // A FIFO chosen by mistake is no file: nothing comes, and the window never waits.
        QTemporaryDir dir;
        chosen = dir.filePath(QStringLiteral("photo.jpg"));
        // Opening a FIFO for reading normally blocks until a writer opens it, and this one has no
        // writer.
        QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
        view->chooseFile();
        file.open();
        chosen = file.fileName(); // a last good file shows the FIFO's read has ended
        view->chooseFile();
        // Two deliveries in all, from the first and the last choice; the cancelled one and the
        // FIFO added nothing.
        QTRY_COMPARE(got.size(), 2);
        QCOMPARE(got.last(), QByteArray("%PDF-1.7 test"));
    }

    void pastedPictureArrives()
    {
        QPushButton button;
        button.show();
        PhotoMenu menu;
        QList<QByteArray> got;
        PhotoAnchorView *view = PhotoAnchor::place(&menu, &button, {}, [&got](const QByteArray &b) { got.append(b); });
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/png"), QByteArray("png-bytes"));
        QGuiApplication::clipboard()->setMimeData(data);
        // The platform's paste shortcut goes straight to the view, and the bytes are compared
        // without waiting because they arrive within this call.
        QTest::keySequence(view, QKeySequence::Paste);
        QCOMPARE(got, QList<QByteArray>{"png-bytes"});
    }
};

PELVO_TEST_MAIN(TestPhotoMenu)
#include "tst_photomenu.moc"

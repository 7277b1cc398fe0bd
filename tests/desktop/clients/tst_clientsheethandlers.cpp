// What the client sheets' views start with and what their handlers do: the
// labelled field's focus requests, its autofocus a moment after it appears and
// its focus reports; the new-client sheet's state as first shown and its head
// button; the card form's and the logo row's starting state.

#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/MClientBadge.h"
#include "Desktop/Clients/MClientForm.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace AppTest;

class TestClientSheetHandlers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void fieldFocus()
    {
        QWidget window;
        auto *col = new QVBoxLayout(&window);
        auto *first = new MClientField(QStringLiteral("שם"), QString(), false);
        auto *second = new MClientField(QStringLiteral("טלפון"), QString(), true);
        col->addWidget(first);
        col->addWidget(second);
        QSignalSpy reports(second, &MClientField::focusedChanged);

        // A field without autofocus takes nothing when shown; one with it takes
        // the focus as it shows, before the window's first turn of events.
        second->setAutofocus(true);
        window.show();
        QCOMPARE(window.focusWidget(), second->field()->edit());
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.focusWidget(), second->field()->edit());

        // A changed request moves the focus; the same value again does not.
        first->setFocusAsk(1);
        QCOMPARE(window.focusWidget(), first->field()->edit());
        second->setFocusAsk(3);
        QCOMPARE(window.focusWidget(), second->field()->edit());
        first->setFocusAsk(1);
        QCOMPARE(window.focusWidget(), second->field()->edit());
        first->setFocusAsk(2);
        QCOMPARE(window.focusWidget(), first->field()->edit());

        // Gaining and losing the focus is reported.
        QCOMPARE(QApplication::focusWidget(), first->field()->edit());
        QVERIFY(reports.count() >= 2);
        QCOMPARE(reports.first().first().toBool(), true);
        QCOMPARE(reports.last().first().toBool(), false);
    }

    void startingState()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QWidget layer;
        layer.resize(800, 900);
        MRouter router;
        int closed = 0;
        MNewClientSheet sheet(*app, router, QStringLiteral("דנה"), false, true, [&] { ++closed; }, {}, {}, &layer);
        QVERIFY(!sheet.occasional());
        QVERIFY(!sheet.busy());
        QVERIFY(!sheet.taxLeft());
        QVERIFY(!sheet.nameFocused());
        QVERIFY(!sheet.waking());
        QVERIFY(!sheet.dropping());
        QVERIFY(!sheet.importBusy());
        QVERIFY(!sheet.tenantOn());
        QCOMPARE(sheet.importRun(), 0);
        QVERIFY(!sheet.importOpen());
        QVERIFY(!sheet.importState());
        QVERIFY(!sheet.warning());
        QVERIFY(sheet.wakeError().isEmpty());

        // The head button picks a file: a cancelled choice changes nothing, a
        // chosen one starts its reading.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name\nלקוח\n");
        file.close();
        QString answer;
        FilePanels::hooks().openFiles = [&](const QStringList &types, bool many) {
            return !many && types.contains(QStringLiteral("*.csv")) && !answer.isEmpty() ? QStringList{answer}
                                                                                           : QStringList{};
        };
        QVERIFY(sheet.importButton());
        sheet.importButton()->click();
        QCOMPARE(sheet.importRun(), 0);
        QVERIFY(!sheet.importState());
        answer = path;
        sheet.importButton()->click();
        FilePanels::hooks().openFiles = nullptr;
        QCOMPARE(sheet.importRun(), 1);
        QVERIFY(sheet.importState());
        QCOMPARE(sheet.importState()->name, QStringLiteral("a.csv"));
        QVERIFY(until([&] { return sheet.importState()->review.has_value(); }));
        QCOMPARE(closed, 0);

        Client c;
        c.id = QStringLiteral("c-demo-1");
        c.name = QStringLiteral("לקוח");
        std::optional<ClientFormValues> edits;
        MClientForm form(*app, c, [&] { return edits; }, [&](std::optional<ClientFormValues> v) { edits = v; }, {});
        QVERIFY(!form.busy());
        QVERIFY(!form.taxLeft());
        QVERIFY(form.logo());
        QVERIFY(!form.logo()->busy());
        QVERIFY(form.logo()->pickButton());
    }
};

PELVO_TEST_MAIN(TestClientSheetHandlers)
#include "tst_clientsheethandlers.moc"

// A page that goes while its dialog is open: a business switch or a sign-out
// takes the shell apart while the question box or the open panel it showed waits
// for the user, who then answers it. Nothing of the page is touched after it
// went, the dialog goes with it, and the answer reaches nothing: no write is sent.

#include "Desktop/App/MRoot.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/app/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/TestServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace AppTest;

namespace {

// The question box or open panel shown now, if any.
QDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (qobject_cast<QMessageBox *>(w) || qobject_cast<QFileDialog *>(w)))
            return static_cast<QDialog *>(w);
    }
    return nullptr;
}

// Answers the dialog as the user would: the box's confirming button, or the
// panel with a picture chosen.
void answer(QDialog *dialog, const QString &picture)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        for (QAbstractButton *b : box->buttons()) {
            if (box->buttonRole(b) == QMessageBox::AcceptRole || box->buttonRole(b) == QMessageBox::DestructiveRole) {
                b->click();
                return;
            }
        }
    } else if (auto *panel = qobject_cast<QFileDialog *>(dialog)) {
        panel->selectFile(picture);
        static_cast<QDialog *>(panel)->accept(); // the public slot, which the panel overrides
    }
}

} // namespace

class TestDialogsGone : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // The report settings' unlock asks first; the document settings' logo opens
    // the open panel. Each page goes, by a business switch or a sign-out, with its
    // dialog open; the dialog is answered if it is still there.
    void pageGoneUnderItsDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("signOut");
        QTest::newRow("unlock question, business switch") << true << false;
        QTest::newRow("unlock question, sign-out") << true << true;
        QTest::newRow("logo panel, business switch") << false << false;
        QTest::newRow("logo panel, sign-out") << false << true;
    }
    void pageGoneUnderItsDialog()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, signOut);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("logo.png"));
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(picture));

        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        // The root in a window of its own, as the program holds it: the window
        // goes (hiding the toast) while the root is still whole.
        QWidget window;
        window.resize(1280, 800);
        auto *root = new MRoot(*app, router, servicesOf(f), &window);
        root->resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        router.go(MScreen(confirm ? MScreen::Kind::acctsettings : MScreen::Kind::docsettings));
        const QString name = confirm ? QStringLiteral("unlock") : QStringLiteral("logoBox");
        QPointer<QWidget> opener;
        QVERIFY(until([&] {
            opener = root->findChild<QWidget *>(name);
            return opener && opener->isVisible() && opener->isEnabled();
        }));
        QVERIFY(f.server.waitForIdle());
        const QPointer<QWidget> shell = root->screenView();
        QVERIFY(shell);

        // The steps run from the event loop: a dialog that waits in a loop of its
        // own keeps the click below from returning until it is answered.
        QString failure;
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            QPointer<QDialog> dialog;
            if (!until([&] { return (dialog = openDialog()) != nullptr; })) {
                failure = QStringLiteral("no dialog opened");
            } else {
                if (signOut)
                    app->logout();
                else
                    app->switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
                if (!until([&] { return !shell; }))
                    failure = QStringLiteral("the page stayed");
                else if (dialog)
                    answer(dialog, picture);
            }
            done = true;
        });
        QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
        QVERIFY(until([&] { return done; }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(until([&] {
            return signOut ? app->phase() == Phase::signedOut
                           : app->phase() == Phase::ready && app->business()
                                 && app->business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
        }));
        QVERIFY(until([&] { return openDialog() == nullptr; }));
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(f.count("DELETE", "/api/reports/vat/lock"), 0);
        QCOMPARE(f.count("PUT", "/api/design/logo"), 0);
    }
};

PELVO_TEST_MAIN(TestDialogsGone)

#include "tst_dialogsgone.moc"

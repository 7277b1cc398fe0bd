// The users page over the demo server, driven through its widgets: the members
// and invitations in one table (one's own row takes no click), an invitation sent
// (the address emptied, the role kept) and refused, a declined step-up prompt,
// the permission sheet of a member and of an invitation with their removal, a
// user without the invite right; and the page and sheet rendered in Hebrew and
// English, light and dark.

#include "Core/ui/settings/UsersModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MChip.h"
#include "Desktop/Security/MDialogErr.h"
#include "Desktop/Security/MRedBtn.h"
#include "Desktop/Settings/MPermSheet.h"
#include "Desktop/Settings/MUsers.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>

#include <memory>

using namespace SettingsTest;
using namespace MembersLogic;
using ModelTest::toastText;

namespace {

struct UsersWindow : PageHost<MUsers>
{
    explicit UsersWindow(AppModel &m)
        : PageHost(m, {1100, 900})
    {
    }
    bool loaded() { return until([&] { return page->model().members().has_value(); }); }
    std::optional<PermRow> row(const QString &key) const
    {
        for (const PermRow &r : page->model().rows()) {
            if (r.key == key)
                return r;
        }
        return std::nullopt;
    }
};

// The demo business's people, shown as the server names them.
const QStringList PEOPLE{QStringLiteral("נועה כהן"), QStringLiteral("אבי מזרחי"), QStringLiteral("רוני לוי, רו״ח"),
                         QStringLiteral("שירה אלון"), QStringLiteral("משתמש הדגמה (me)")};

} // namespace

class TestUsers : public QObject
{
    Q_OBJECT

    // A demo of its own for each function, and the look put back after each: what
    // one function changes is not there for the next, whichever runs next.
    std::unique_ptr<Session> s;

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
    }
    void init()
    {
        s = std::make_unique<Session>();
        QVERIFY(s->start());
    }
    void cleanup()
    {
        s.reset();
        restoreLook();
    }

    void tableAndOwnRow()
    {
        UsersWindow w(*s->m);
        QVERIFY(w.loaded());
        QVERIFY(w.page->findChild<QWidget *>(QStringLiteral("usersTable")));
        const QList<PermRow> rows = w.page->model().rows();
        QCOMPARE(rows.size(), 6);
        QVERIFY(rows.first().isMe);
        QVERIFY(!rows.first().canDelete);
        QCOMPARE(rows[4].key, QStringLiteral("i:inv-m-1")); // the newer invitation first
        QVERIFY(hasText(w.window.get(), QStringLiteral("משתמש הדגמה (אני)")));
        QVERIFY(hasText(w.window.get(), QStringLiteral("מושעה")));
        // The live invitation waits; the expired one says it has expired.
        auto *table = w.page->findChild<QWidget *>(QStringLiteral("usersTable"));
        QCOMPARE(countText(table, QStringLiteral("מחכה לאישור")), 1);
        QCOMPARE(countText(table, QStringLiteral("פג תוקף")), 1);
    }

    // The user's own name, Hebrew as the server has it, is followed by the window's
    // word for "me" in the window's reading order: in English the word stands to the
    // right of the name.
    void ownNameInTheWindowsOrder_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ru") << QStringLiteral("ru");
    }
    void ownNameInTheWindowsOrder()
    {
        QFETCH(QString, lang);
        const auto back = qScopeGuard([] { useLang(QStringLiteral("he")); });
        useLang(lang);
        UsersWindow w(*s->m);
        w.window->setLayoutDirection(Theme::direction());
        QVERIFY(w.loaded());
        QCoreApplication::processEvents();
        const QString me = I18n::t(QStringLiteral("אני"));
        std::optional<QRectF> name, word;
        for (const ViewkitTest::DrawnText &t : ViewkitTest::drawnTexts(w.window.get())) {
            if (t.text.contains(QStringLiteral("משתמש")))
                name = t.box;
            // The word is a run of its own (its brackets may be drawn apart).
            if (QString(t.text).remove(u'(').remove(u')').trimmed() == me)
                word = t.box;
        }
        QVERIFY(name && word);
        QVERIFY2(word->left() >= name->right() - 1,
                 qPrintable(QStringLiteral("name %1-%2, word %3-%4").arg(name->left()).arg(name->right()).arg(word->left()).arg(word->right())));
    }

    // Sending: the address emptied, the role kept, the list read again; a refusal
    // keeps the form; a declined prompt says so.
    void invite()
    {
        UsersWindow w(*s->m);
        QVERIFY(w.loaded());
        MBtn *send = w.page->sendButton();
        QVERIFY(send->disabled());
        typeLine(w.page->emailField()->edit(), QStringLiteral("  dana@studio-gal.co.il \n"));
        QVERIFY(!send->disabled());
        w.page->findChild<MSelect *>(QStringLiteral("inviteRole"))->setValue(QStringLiteral("partner"));
        Q_EMIT w.page->findChild<MSelect *>(QStringLiteral("inviteRole"))->valueChanged(QStringLiteral("partner"));
        clickCentre(w.page->sendButton());
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("ההזמנה נשלחה"); }));
        QVERIFY(until([&] { return !w.page->model().inviting(); }));
        const QJsonObject body = s->f.server.requestsTo("POST", "/api/members/invite").last().json();
        QCOMPARE(body.value("email").toString(), QStringLiteral("dana@studio-gal.co.il"));
        QCOMPARE(body.value("roleKey").toString(), QStringLiteral("partner"));
        QCOMPARE(body.value("isExternal").toBool(true), false);
        QVERIFY(w.page->emailField()->text().isEmpty());
        QCOMPARE(w.page->model().role(), QStringLiteral("partner"));
        QVERIFY(until([&] { return w.page->model().rows().size() == 7; }));

        typeLine(w.page->emailField()->edit(), QStringLiteral("refuse@x.co"));
        clickCentre(w.page->sendButton());
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("הכתובת הזאת כבר הוזמנה."); }));
        QVERIFY(until([&] { return !w.page->model().inviting(); }));
        QCOMPARE(w.page->emailField()->text(), QStringLiteral("refuse@x.co"));

        s->f.server.queue("POST", "/api/members/invite",
                         {ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה"))});
        AppModelTest::setToast(*s->m, std::nullopt);
        clickCentre(w.page->sendButton());
        QVERIFY(until([&] { return s->m->pwAsk() != nullptr; }));
        s->m->pwAsk()->result.complete(false);
        QVERIFY(until([&] { return !w.page->model().inviting(); }));
        QVERIFY(toastText(*s->m) != QStringLiteral("<none>"));
    }

    void wrongAddress_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("left"); // the field was left after the typing
        QTest::addColumn<QString>("said"); // the line under the field; empty: hidden
        const QString wrong = QStringLiteral("כתובת הדוא״ל אינה תקינה");
        QTest::newRow("half typed, still in the field") << "he" << "dana@" << false << "";
        QTest::newRow("no domain, left") << "he" << "dana@" << true << wrong;
        QTest::newRow("no at sign, left, in English") << "en" << "dana.studio-gal.co.il" << true << wrong;
        QTest::newRow("an address, left") << "en" << "dana@studio-gal.co.il" << true << "";
        QTest::newRow("empty, left") << "he" << "" << true << "";
    }

    // An address that is none keeps the send button off and, once the field is
    // left, the line under the field says why, in the interface's language.
    void wrongAddress()
    {
        QFETCH(QString, lang);
        QFETCH(QString, typed);
        QFETCH(bool, left);
        QFETCH(QString, said);
        useLang(lang);
        const auto back = qScopeGuard([] { restoreLook(); });
        UsersWindow w(*s->m);
        w.window->setLayoutDirection(Theme::direction());
        QVERIFY(w.loaded());
        QLineEdit *edit = w.page->emailField()->edit();
        w.window->activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w.page->emailField()->focused());
        typeLine(edit, typed);
        if (left) {
            edit->clearFocus();
            QTRY_VERIFY(!w.page->emailField()->focused());
        }
        MText *line = w.page->emailWrongLine();
        QVERIFY(line);
        QCOMPARE(line->isVisibleTo(w.window.get()), !said.isEmpty());
        QCOMPARE(w.page->sendButton()->disabled(), !w.page->model().emailOk());
        if (said.isEmpty())
            return;
        QVERIFY(w.page->sendButton()->disabled());
        QCOMPARE(line->text(), said);
        QCoreApplication::processEvents();
        const QString faults = ViewkitTest::layoutReport(w.window.get(), QStringLiteral("users, wrong address"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QString hebrew = ViewkitTest::hebrewReport(line, lang, QStringLiteral("users, wrong address"));
        QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
        // Typing on follows the typing: a whole address takes the line away.
        typeLine(edit, QStringLiteral("dana@studio-gal.co.il"));
        QVERIFY(!line->isVisibleTo(w.window.get()));
        QVERIFY(!w.page->sendButton()->disabled());
    }

    // The sheet of a member and of an invitation: what they show, a refusal in
    // red, then the removal closes the sheet and the row leaves the list.
    void sheets()
    {
        UsersWindow w(*s->m);
        QVERIFY(w.loaded());
        w.page->model().setOpen(w.row(QStringLiteral("m:u-avi")));
        MPermSheet *sheet = w.page->sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<MChip *>(QStringLiteral("permChip"))->text(), QStringLiteral("מושעה"));
        QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("permRole")));
        QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("permDate")));
        QCOMPARE(sheet->deleteButton()->titleText()->text(), QStringLiteral("מחיקת ההרשאה"));
        s->f.server.queue("DELETE", "/api/members/*",
                         {ScriptedReply::error(409, QStringLiteral("busy"), QStringLiteral("אי אפשר להסיר כרגע."))});
        clickCentre(sheet->deleteButton());
        QVERIFY(until([&] { return w.page->sheet() && w.page->sheet()->findChild<MDialogErr *>(); }));
        QCOMPARE(w.page->sheet()->findChild<MDialogErr *>()->text(), QStringLiteral("אי אפשר להסיר כרגע."));
        clickCentre(w.page->sheet()->deleteButton());
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("ההרשאה נמחקה"); }));
        QVERIFY(until([&] { return !w.page->sheet() && !w.row(QStringLiteral("m:u-avi")); }));

        w.page->model().setOpen(w.row(QStringLiteral("i:inv-m-2")));
        sheet = w.page->sheet();
        QCOMPARE(sheet->findChild<MChip *>(QStringLiteral("permChip"))->text(), QStringLiteral("פג תוקף"));
        QCOMPARE(sheet->findChild<MText *>(QStringLiteral("permTitle"))->text(), QStringLiteral("office@tamar-tax.co.il"));
        QVERIFY(!sheet->findChild<MText *>(QStringLiteral("permEmail")));
        clickCentre(sheet->deleteButton());
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("ההזמנה בוטלה"); }));
        QVERIFY(until([&] { return !w.page->sheet() && !w.row(QStringLiteral("i:inv-m-2")); }));
        // The owner's row: the owners' words and no role box.
        PermRow owner = *w.row(QStringLiteral("m:u-demo"));
        QCOMPARE(MPermSheet::roleText(owner), QStringLiteral("בעלים"));
    }

    // Without the invite right: no card, invitation rows still open, no cancel.
    void withoutInvite()
    {
        std::optional<Me> me = s->m->me();
        Me less = *me;
        less.permissions.remove(QStringLiteral("users.invite"));
        AppModelTest::setMe(*s->m, less);
        {
            UsersWindow w(*s->m);
            QVERIFY(w.loaded());
            QVERIFY(!w.page->findChild<QWidget *>(QStringLiteral("inviteCard")));
            w.page->model().setOpen(w.row(QStringLiteral("i:inv-m-1")));
            QVERIFY(w.page->sheet());
            QVERIFY(!w.page->sheet()->deleteButton());
        }
        AppModelTest::setMe(*s->m, me);
    }

    void shots()
    {
        const QDir out = ViewkitTest::shotsDir(QStringLiteral("settings"));
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                for (const bool sheet : {false, true}) {
                    UsersWindow w(*s->m);
                    w.window->setLayoutDirection(Theme::direction());
                    w.window->setAutoFillBackground(true);
                    QPalette pal = w.window->palette();
                    pal.setColor(QPalette::Window, W::c().bg.now());
                    w.window->setPalette(pal);
                    QVERIFY(w.loaded());
                    if (sheet)
                        w.page->model().setOpen(w.row(QStringLiteral("m:u-noa")));
                    QCoreApplication::processEvents();
                    QVERIFY(ViewkitTest::atRest());
                    const QImage img = w.window->grab().toImage();
                    const QString file = ViewkitTest::shotFile(out, sheet ? QStringLiteral("users-sheet") : QStringLiteral("users"), lang, dark);
                    QVERIFY(img.save(file));
                    const QString faults = ViewkitTest::layoutReport(w.window.get(), file);
                    QVERIFY2(faults.isEmpty(), qPrintable(faults));
                    const QString hebrew = ViewkitTest::hebrewReport(w.window.get(), lang, file, ViewkitTest::DEMO_DATA + PEOPLE);
                    QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
                }
            }
        }
    }

private:
    static qsizetype countText(QWidget *root, const QString &text)
    {
        const QList<MText *> all = root->findChildren<MText *>();
        return std::count_if(all.cbegin(), all.cend(), [&text](const MText *t) { return t->text() == text; });
    }
    static bool hasText(QWidget *root, const QString &text)
    {
        // Marks that set a name apart in its own direction are not seen.
        static const QRegularExpression isolates(QStringLiteral("[\u2066-\u2069]"));
        for (MText *t : root->findChildren<MText *>()) {
            if (QString(t->text()).remove(isolates) == text)
                return true;
        }
        return false;
    }
};

PELVO_TEST_MAIN(TestUsers)
#include "tst_users.moc"

// The business settings page over the demo server, driven through its widgets:
// the details saved (trimmed, the activity only when changed, never the legal
// identity) and refused, the setup form while the details are pending (filled,
// refused, sent), a user without "settings.business", the inactive-business sheet
// (reactivation and the owner's deactivation, declined and confirmed), leaving
// (cancelled and confirmed), the licensed-dealer dialog (on a copy made exempt,
// and on the demo's exempt café with a later date and today's), the new business
// sheet with a taken number and a lost answer; and the page and its layers
// rendered in Hebrew and English, light and dark.

#include "Core/Task.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/settings/BusinessSettingsModel.h"
#include "Desktop/Settings/BusinessForm/MBusinessForm.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/FloatFrame.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Settings/MBusinessSettings.h"
#include "Desktop/Settings/MLicensedDialog.h"
#include "Desktop/Settings/MNewBusinessSheet.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QLineEdit>

using namespace SettingsTest;
using ModelTest::toastText;

namespace {

struct BizWindow : PageHost<MBusinessSettings>
{
    explicit BizWindow(AppModel &m)
        : PageHost(m, {1100, 1300})
    {
    }
    template<class T>
    T *named(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    void type(const char *field, const QString &text)
    {
        typeLine(named<MFloatField>(field)->edit(), text);
    }
};

bool openBusiness(AppModel &m, const char *business)
{
    BusinessStore::of(m).switchBusiness(QString::fromLatin1(business));
    return until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business() && BusinessStore::of(m).business()->id == QLatin1String(business); });
}

} // namespace

class TestBusinessSettings : public QObject
{
    Q_OBJECT

    Session s;

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        QVERIFY(s.start());
    }
    void cleanup() { MConfirm::hook() = nullptr; }
    void cleanupTestCase() { restoreLook(); }

    void saveDetails()
    {
        BizWindow w(*s.m);
        QVERIFY(until([&] { return w.page->model().loaded(); }));
        QCOMPARE(w.named<MFloatField>("trade")->text(), BusinessStore::of(*s.m).business()->tradeName);
        w.type("trade", QStringLiteral("  סטודיו הדגמה החדש "));
        w.type("phone", QStringLiteral("03-5551234"));
        w.type("activity", QStringLiteral(" ") + BusinessStore::of(*s.m).business()->activity + QStringLiteral(" "));
        clickCentre(w.named<MBtn>("bizSave"));
        QVERIFY(until([&] { return toastText(*s.m) == QStringLiteral("הפרטים נשמרו"); }));
        const QJsonObject body = s.f.server.requestsTo("PUT", "/api/business").last().json();
        QCOMPARE(body.value("tradeName").toString(), QStringLiteral("סטודיו הדגמה החדש"));
        QCOMPARE(body.value("phone").toString(), QStringLiteral("03-5551234"));
        QVERIFY(!body.contains("activity"));
        QVERIFY(!body.contains("legalName") && !body.contains("taxId") && !body.contains("entityType"));
        QVERIFY(body.value("address").toObject().contains("country"));
        QCOMPARE(BusinessStore::of(*s.m).business()->tradeName, QStringLiteral("סטודיו הדגמה החדש"));
        QVERIFY(until([&] { return !w.page->model().busy(); }));
        // A refusal: its words, the fields as typed.
        s.f.server.queue("PUT", "/api/business",
                         {ScriptedReply::error(422, QStringLiteral("bad_phone"), QStringLiteral("מספר הטלפון אינו תקין."))});
        w.type("phone", QStringLiteral("12"));
        clickCentre(w.named<MBtn>("bizSave"));
        QVERIFY(until([&] { return toastText(*s.m) == QStringLiteral("מספר הטלפון אינו תקין."); }));
        QCOMPARE(w.named<MFloatField>("phone")->text(), QStringLiteral("12"));
        // The words stay on the page, over its button, after the toast is gone, and
        // go with the next save; a lost answer is checked against the details read
        // again, and these were not kept.
        const auto saveError = [&] {
            auto *line = w.named<MText>("bizSaveError");
            return line ? line->shown() : QStringLiteral("<none>");
        };
        QVERIFY(until([&] { return !w.page->model().busy(); }));
        QCOMPARE(saveError(), QStringLiteral("מספר הטלפון אינו תקין."));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(w.named<MText>("bizSaveError"))->role(), QAccessible::Notification);
        s.f.server.queue("PUT", "/api/business", {ScriptedReply::closeConnection()});
        clickCentre(w.named<MBtn>("bizSave"));
        QCOMPARE(saveError(), QStringLiteral("<none>"));
        QVERIFY(until([&] { return !w.page->model().busy(); }));
        QCOMPARE(saveError(), QStringLiteral("לא נשמר. אפשר לנסות שוב."));
        w.type("phone", QStringLiteral("03-5551234"));
        clickCentre(w.named<MBtn>("bizSave"));
        QVERIFY(until([&] { return !w.page->model().busy(); }));
        QCOMPARE(saveError(), QStringLiteral("<none>"));
        // Pasting past the limit keeps the first 200.
        w.named<MFloatField>("activity")->edit()->setText(QString(250, u'א'));
        Q_EMIT w.named<MFloatField>("activity")->textChanged(QString(250, u'א'));
        QCOMPARE(w.page->model().fields().activity.size(), 200);
    }

    // The header's logo is the server's picture: decoded in the pool, never while
    // the page is built, at the tile's size; one over the pixel budget leaves the
    // letter on the tile blue.
    void headerLogo()
    {
        const std::shared_ptr<const DesignImage> before = BusinessStore::of(*s.m).logo();
        const auto png = [](const QImage &image) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        };
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
        };
        QImage normal(600, 600, QImage::Format_RGB32);
        normal.fill(Qt::darkCyan);
        AppModelTest::setLogo(*s.m, DesignImage::of(png(normal)));
        {
            BizWindow w(*s.m);
            QVERIFY(w.page->logoPending());
            QVERIFY(until([&] { return !w.page->logoPending(); }));
            QWidget *tile = w.named<QWidget>("bizLogo");
            QVERIFY(until([&] {
                const QImage shot = tile->grab().toImage();
                return near(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::darkCyan));
            }));
        }
        // 6,000 × 6,000 claims more pixels than the budget: refused unread.
        QImage huge(6000, 6000, QImage::Format_Mono);
        huge.fill(0);
        const QByteArray hugePng = png(huge);
        QVERIFY(ImageDecode::decode(hugePng).isNull());
        AppModelTest::setLogo(*s.m, DesignImage::of(hugePng));
        {
            BizWindow w(*s.m);
            QVERIFY(w.page->logoPending());
            QVERIFY(until([&] { return !w.page->logoPending(); }));
            const QImage shot = w.named<QWidget>("bizLogo")->grab().toImage();
            QVERIFY(near(shot.pixelColor(4, shot.height() / 2), QColor(W::c().avatar)));
        }
        AppModelTest::setLogo(*s.m, before);
    }

    void withoutRight()
    {
        std::optional<Me> me = s.m->me();
        Me less = *me;
        less.permissions.remove(QStringLiteral("settings.business"));
        AppModelTest::setMe(*s.m, less);
        {
            BizWindow w(*s.m);
            QVERIFY(until([&] { return w.page->model().loaded(); }));
            QVERIFY(!w.named<QWidget>("detailsBox")->isEnabled());
            QVERIFY(!w.named<QWidget>("activityBox")->isEnabled());
            // Each field reads as one that cannot be changed: greyed text on a washed
            // box, not the look of a field waiting for input.
            for (const char *name : {"trade", "nameEn", "street", "city", "zip", "phone", "email", "activity"}) {
                auto *field = w.named<MFloatField>(name);
                QVERIFY2(field, name);
                QVERIFY2(!field->isEnabled(), name);
                QCOMPARE(field->edit()->palette().color(QPalette::Disabled, QPalette::Text), W::c().muted.now());
                QImage drawn(field->size(), QImage::Format_ARGB32);
                drawn.fill(Qt::transparent);
                field->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
                const QRectF box = FloatFrame::box(field->width());
                const QPoint inside(int(box.left()) + FloatFrame::style().padH / 2, int(box.center().y()));
                QVERIFY2(drawn.pixelColor(inside).alpha() > 0, name); // the wash, where an open field is clear
            }
            QVERIFY(!w.named<MBtn>("bizSave"));
            QVERIFY(w.named<MBtn>("bizNew"));
            QVERIFY(w.named<QWidget>("migrationCard"));
            QVERIFY(!w.named<QWidget>("namesRow"));
        }
        AppModelTest::setMe(*s.m, me);
    }

    // A business whose details are pending shows the setup form in place of its
    // legal identity: a blank form sends nothing, what the page reads meanwhile
    // (here that a second owner lets the user leave) redraws it with the entries
    // kept and the keyboard where the user was typing, a refusal shows its words
    // on the form with the entries kept, and a set-up that takes shows the
    // identity as sent (an exempt dealer: with the switch to licensed dealer).
    void setupForm()
    {
        QVERIFY(openBusiness(*s.m, DemoService::THIRD_BUSINESS));
        QVERIFY(s.f.server.waitForIdle());
        // The page's read of the members waits until the form is filled in.
        s.f.server.queue("GET", "/api/members", {ScriptedReply::never()});
        const int membersBefore = s.f.count("GET", "/api/members");
        {
            BizWindow w(*s.m);
            QVERIFY(until([&] { return w.page->model().loaded() && w.named<MBusinessForm>("setupForm"); }));
            QVERIFY(until([&] { return s.f.count("GET", "/api/members") == membersBefore + 1; }));
            auto *form = w.named<MBusinessForm>("setupForm");
            QVERIFY(!w.named<QWidget>("licensedRow"));
            clickCentre(form->mainButton());
            QVERIFY(!form->busy());
            QCOMPARE(s.f.count("PUT", "/api/business/setup"), 0);
            typeLine(form->legalField()->edit(), QStringLiteral("  יעל גל "));
            typeLine(form->taxField()->edit(), QStringLiteral("514235613"));
            QCOMPARE(form->entitySelect()->value(), QStringLiteral("osek_patur"));
            // The user is typing in the number, the cursor in its middle.
            w.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
            QLineEdit *typing = form->taxField()->edit();
            typing->setFocus(Qt::MouseFocusReason);
            typing->setCursorPosition(3);
            QCOMPARE(QApplication::focusWidget(), typing);
            const QByteArray members = R"({"members": [
                {"userId": "u1", "fullName": "יעל גל", "roleKey": "owner", "status": "active", "isMe": true},
                {"userId": "u2", "fullName": "דן גל", "roleKey": "owner", "status": "active"}], "invitations": []})";
            QVERIFY(s.f.server.respond(s.f.server.requestsTo("GET", "/api/members").last().index,
                                       ScriptedReply::json(200, members)));
            QVERIFY(until([&] { return w.page->model().canLeave() && w.named<QWidget>("leaveButton"); }));
            QCOMPARE(w.named<MBusinessForm>("setupForm"), form);
            QVERIFY(form->isVisible());
            QCOMPARE(form->legalField()->text(), QStringLiteral("  יעל גל "));
            QCOMPARE(form->taxField()->text(), QStringLiteral("514235613"));
            QCOMPARE(QApplication::focusWidget(), typing);
            QCOMPARE(typing->cursorPosition(), 3);
            if (form->termsShown())
                clickCentre(form->termsSwitch());
            s.f.server.queue("PUT", "/api/business/setup",
                             {ScriptedReply::error(422, QStringLiteral("bad_tax"), QStringLiteral("מספר העוסק אינו תקין."))});
            clickCentre(form->mainButton());
            QVERIFY(until([&] { return form->error() == std::optional<QString>(QStringLiteral("מספר העוסק אינו תקין.")); }));
            QVERIFY(!form->busy());
            QCOMPARE(form->legalField()->text(), QStringLiteral("  יעל גל "));
            QVERIFY(BusinessStore::of(*s.m).business()->detailsPending);
            QCOMPARE(w.named<MBusinessForm>("setupForm"), form);
            clickCentre(form->mainButton());
            QVERIFY(until([&] { return !BusinessStore::of(*s.m).business()->detailsPending && !w.named<MBusinessForm>("setupForm"); }));
            const QJsonObject body = s.f.server.requestsTo("PUT", "/api/business/setup").last().json();
            QCOMPARE(body.value("legalName").toString(), QStringLiteral("יעל גל"));
            QCOMPARE(body.value("taxId").toString(), QStringLiteral("514235613"));
            QCOMPARE(body.value("entityType").toString(), QStringLiteral("osek_patur"));
            QCOMPARE(BusinessStore::of(*s.m).business()->legalName, QStringLiteral("יעל גל"));
            QVERIFY(until([&] { return w.named<QWidget>("licensedRow") != nullptr; }));
        }
        QVERIFY(openBusiness(*s.m, DemoService::FIRST_BUSINESS));
    }

    // The inactive-business sheet: reactivation, then the owner's deactivation
    // (declined: nothing; confirmed: sent, the sheet closed, and the session
    // resolved again, with the business's words as a note).
    void inactiveSheet()
    {
        BizWindow w(*s.m);
        QVERIFY(until([&] { return !s.m->inactiveBusinesses().isEmpty() && w.named<QWidget>("offRow"); }));
        // The page's own reading of the list first: a later answer would bring the row back.
        QVERIFY(s.f.server.waitForIdle());
        Async::drain();
        w.page->openLayer(QStringLiteral("off"));
        QVERIFY(w.named<QWidget>("offSheet"));
        clickCentre(w.named<MBtn>("activate"));
        QVERIFY(until([&] { return toastText(*s.m) == QStringLiteral("העסק פעיל שוב ומופיע ברשימת העסקים"); }));
        const bool done = until([&] { return s.m->inactiveBusinesses().isEmpty() && w.page->model().sheetBusy().isEmpty(); });
        QVERIFY2(done, qPrintable(QStringLiteral("inactive %1 busy %2").arg(s.m->inactiveBusinesses().size()).arg(w.page->model().sheetBusy())));
        // An owner keeps the sheet: the deactivation button is there.
        QVERIFY(w.named<MBtn>("deactivate"));
        MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return false; };
        clickCentre(w.named<MBtn>("deactivate"));
        QCOMPARE(w.page->layerShown(), QStringLiteral("off"));
        QCOMPARE(s.f.count("POST", "/api/business/deactivate"), 0);
        // The demo keeps the business active: the session comes back to it.
        const QString name = BusinessStore::displayName(*BusinessStore::of(*s.m).business());
        AppModelTest::setToast(*s.m, std::nullopt);
        MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return true; };
        clickCentre(w.named<MBtn>("deactivate"));
        QVERIFY(w.page->layerShown().isEmpty());
        QVERIFY(until([&] { return s.f.count("POST", "/api/business/deactivate") == 1; }));
        QVERIFY(until([&] { return toastText(*s.m) == QStringLiteral("״%1״ אינו פעיל עכשיו").arg(name); }));
        QVERIFY(until([&] { return s.m->phase() == Phase::ready && BusinessStore::of(*s.m).business().has_value(); }));
        QVERIFY(s.f.server.requestsTo("POST", "/api/business/deactivate").last().body.isEmpty());
    }

    // The owner of the demo business is its only owner: no leave button. A
    // partner may leave; the sheet's button hands over to the model.
    void leave()
    {
        {
            BizWindow w(*s.m);
            QVERIFY(until([&] { return s.f.count("GET", "/api/members") > 0; }));
            QVERIFY(s.f.server.waitForIdle());
            QVERIFY(!w.page->model().canLeave());
        }
        QList<BusinessRef> refs = s.m->businesses();
        for (BusinessRef &r : refs)
            r.roleKey = QStringLiteral("partner");
        AppModelTest::setBusinesses(*s.m, refs);
        BizWindow w(*s.m);
        QVERIFY(until([&] { return w.page->model().canLeave() && w.named<QWidget>("leaveButton"); }));
        clickCentre(w.named<QWidget>("leaveButton"));
        QVERIFY(w.named<QWidget>("leaveSheet"));
        clickCentre(w.named<MBtn>("leaveCancel"));
        QVERIFY(w.page->layerShown().isEmpty());
        QCOMPARE(s.f.count("POST", "/api/members/leave"), 0);
        // Confirmed in the sheet: sent, and the session resolved again with the note.
        const QString name = BusinessStore::displayName(*BusinessStore::of(*s.m).business());
        AppModelTest::setToast(*s.m, std::nullopt);
        clickCentre(w.named<QWidget>("leaveButton"));
        clickCentre(w.named<MBtn>("leave"));
        QVERIFY(w.page->layerShown().isEmpty());
        QVERIFY(until([&] { return s.f.count("POST", "/api/members/leave") == 1; }));
        QVERIFY(until([&] { return toastText(*s.m) == QStringLiteral("יצאת מ") + name; }));
        QVERIFY(until([&] { return s.m->phase() == Phase::ready && BusinessStore::of(*s.m).business().has_value(); }));
    }

    // The licensed-dealer dialog on the exempt… demo has none: an exempt copy of
    // the business in the model shows the row; a past date switches it.
    // The card that leads to the import has one action, drawn as a button: not a
    // grey line under its text.
    void migrationLeadsToTheImport()
    {
        BizWindow w(*s.m);
        QVERIFY(until([&] { return w.page->model().loaded() && w.named<MBtn>("migrate") != nullptr; }));
        MBtn *go = w.named<MBtn>("migrate");
        QVERIFY(until([&] { return go->isVisible() && go->width() > 0; }));
        QVERIFY(ViewkitTest::drawnAsButton(go));
    }

    void licensed()
    {
        Business b = *BusinessStore::of(*s.m).business();
        b.entityType = QStringLiteral("osek_patur");
        b.licensedFrom.reset();
        AppModelTest::setBusiness(*s.m, b);
        BizWindow w(*s.m);
        QVERIFY(until([&] { return w.named<QWidget>("licensedRow") != nullptr; }));
        w.page->openLayer(QStringLiteral("lic"));
        auto *dialog = w.page->findChild<MLicensedDialog *>();
        QVERIFY(dialog);
        const LocalDate next = israelToday().plusMonths(1);
        QCOMPARE(*w.page->model().licDate(), LocalDate(next.year(), next.monthValue(), 1));
        w.page->model().setLicDate(LocalDate(2025, 4, 5));
        clickCentre(w.page->findChild<MBtn *>(QStringLiteral("licSave")));
        QVERIFY(until([&] { return toastText(*s.m) == QStringLiteral("העסק עבר לעוסק מורשה"); }));
        QCOMPARE(s.f.server.requestsTo("PUT", "/api/business/licensed").last().json().value("from").toString(),
                 QStringLiteral("2025-04-05"));
        QVERIFY(until([&] { return w.page->layerShown().isEmpty(); }));
        QCOMPARE(BusinessStore::of(*s.m).business()->entityType, QStringLiteral("osek_murshe"));
        QVERIFY(until([&] { return w.named<QWidget>("licensedRow") == nullptr; }));
    }

    // The demo's café, once reactivated, is an exempt dealer in the switcher: its
    // page offers the switch; a later date is recorded and keeps the row with
    // the date, today's switches it and the row goes.
    void demoExemptDealer()
    {
        const auto cafeListed = [&] {
            for (const BusinessRef &r : s.m->businesses())
                if (r.id == QLatin1String(DemoService::CAFE_BUSINESS))
                    return true;
            return false;
        };
        // Inactive until the sheet's case reactivates it; the inactive list is read
        // only by the page, so the switcher's list tells, whatever ran before.
        if (!cafeListed())
            QCOMPARE(Async::waitFor(BusinessStore::of(*s.m).activateBusiness(QString::fromLatin1(DemoService::CAFE_BUSINESS))), std::nullopt);
        QVERIFY(until(cafeListed));
        QVERIFY(openBusiness(*s.m, DemoService::CAFE_BUSINESS));
        QCOMPARE(BusinessStore::of(*s.m).business()->entityType, QStringLiteral("osek_patur"));
        {
            BizWindow w(*s.m);
            QVERIFY(until([&] { return w.page->model().loaded() && w.named<QWidget>("licensedRow"); }));
            const LocalDate later = israelToday().plusMonths(2);
            const LocalDate first(later.year(), later.monthValue(), 1);
            const QString shown = QString::asprintf("%02d/%02d/%04d", 1, int(first.monthValue()), int(first.year()));
            for (const LocalDate &date : {first, israelToday()}) {
                // What the last save set going (the business read again) has ended, on
                // a busy machine too: a click on a button still busy with it is lost.
                QVERIFY(settle());
                AppModelTest::setToast(*s.m, std::nullopt);
                w.page->openLayer(QStringLiteral("lic"));
                QVERIFY(w.page->findChild<MLicensedDialog *>());
                w.page->model().setLicDate(date);
                QVERIFY(settle()); // the dialog drawn again for the date, its old button gone
                QVERIFY(until([&] {
                    const MBtn *save = w.page->findChild<MBtn *>(QStringLiteral("licSave"));
                    return save && !save->disabled() && !save->busy();
                }));
                clickCentre(w.page->findChild<MBtn *>(QStringLiteral("licSave")));
                QVERIFY(until([&] { return w.page->layerShown().isEmpty() && toastText(*s.m) != u"<none>"; }));
                if (date == first) {
                    QCOMPARE(toastText(*s.m), QStringLiteral("המעבר לעוסק מורשה נקבע ל-") + shown);
                    QCOMPARE(BusinessStore::of(*s.m).business()->entityType, QStringLiteral("osek_patur"));
                    QVERIFY(BusinessStore::of(*s.m).business()->licensedFrom.has_value());
                    QVERIFY(until([&] { return w.named<QWidget>("licensedRow") != nullptr; }));
                } else {
                    QCOMPARE(toastText(*s.m), QStringLiteral("העסק עבר לעוסק מורשה"));
                    QCOMPARE(BusinessStore::of(*s.m).business()->entityType, QStringLiteral("osek_murshe"));
                    QVERIFY(until([&] { return w.named<QWidget>("licensedRow") == nullptr; }));
                }
            }
        }
        QVERIFY(openBusiness(*s.m, DemoService::FIRST_BUSINESS));
    }

    // The new business sheet: a taken number (named and not), a lost answer.
    void newBusiness()
    {
        BizWindow w(*s.m);
        // The note under the locked identity sends the user to the header's button,
        // by its name: it is no link, so it says no "here".
        const auto *note = w.named<MText>("identityNote");
        QVERIFY(note);
        QVERIFY(note->text().contains(w.named<MBtn>("bizNew")->title()));
        clickCentre(w.named<MBtn>("bizNew"));
        auto *sheet = w.page->findChild<MNewBusinessSheet *>();
        QVERIFY(sheet);
        QVERIFY(sheet->openButton()->disabled());
        typeLine(sheet->legalField()->edit(), QStringLiteral("  עסק שני "));
        typeLine(sheet->taxField()->edit(), QStringLiteral("51-0000011"));
        QVERIFY(!sheet->openButton()->disabled());
        clickCentre(sheet->openButton());
        QVERIFY(until([&] { return BusinessStore::of(*s.m).taxIdYours().has_value() && sheet->takenBox(); }));
        const QJsonObject body = s.f.server.requestsTo("POST", "/api/businesses").last().json();
        QCOMPARE(body.value("taxId").toString(), QStringLiteral("510000011"));
        QCOMPARE(body.value("legalName").toString(), QStringLiteral("עסק שני"));
        QCOMPARE(body.value("tradeName").toString(), QString());
        QCOMPARE(body.value("entityType").toString(), QStringLiteral("company"));
        QVERIFY(!sheet->findChild<MBtn *>(QStringLiteral("newBizChat")));
        // Lost answer, the session still in the same business: the words show.
        sheet->taxField()->edit()->clear();
        typeLine(sheet->taxField()->edit(), QStringLiteral("000000000"));
        clickCentre(sheet->openButton());
        QVERIFY(until([&] { return BusinessStore::of(*s.m).newBusinessError().has_value() && sheet->findChild<MText *>(QStringLiteral("newBizError")); }));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet->findChild<MText *>(QStringLiteral("newBizError")))->role(), QAccessible::Notification);
        w.page->closeLayer();
        QVERIFY(!BusinessStore::of(*s.m).taxIdTaken());
        QVERIFY(!BusinessStore::of(*s.m).newBusinessError()); // opened again, the sheet shows no old refusal
    }

    void shots()
    {
        const QDir out = ViewkitTest::shotsDir(QStringLiteral("settings"));
        const QStringList layers{QString(), QStringLiteral("newBiz"), QStringLiteral("off"), QStringLiteral("leave"),
                                 QStringLiteral("lic")};
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                for (const QString &layer : layers) {
                    BizWindow w(*s.m);
                    w.window->setLayoutDirection(Theme::direction());
                    w.window->setAutoFillBackground(true);
                    QPalette pal = w.window->palette();
                    pal.setColor(QPalette::Window, W::c().bg.now());
                    w.window->setPalette(pal);
                    QVERIFY(until([&] { return w.page->model().loaded(); }));
                    if (!layer.isEmpty())
                        w.page->openLayer(layer);
                    QCoreApplication::processEvents();
                    QVERIFY(ViewkitTest::atRest());
                    const QImage img = w.window->grab().toImage();
                    const QString file = ViewkitTest::shotFile(out, layer.isEmpty() ? QStringLiteral("business")
                                                                                    : QStringLiteral("business-") + layer,
                                                               lang, dark);
                    QVERIFY(img.save(file));
                    // A layer is checked by itself: the page under its scrim is the page's shot.
                    QWidget *checked = layer.isEmpty() ? w.window.get() : w.page->layerWidget();
                    // The demo business's details and the trade name an earlier case saved (a
                    // write's answer, which no read cached) are the server's words.
                    const QStringList data =
                        ViewkitTest::DEMO_DATA + QStringList{QStringLiteral("סטודיו הדגמה החדש")};
                    const QString faults = ViewkitTest::screenReport(checked, file, {}, data);
                    QVERIFY2(faults.isEmpty(), qPrintable(faults));
                }
            }
        }
    }
};

PELVO_TEST_MAIN(TestBusinessSettings)
#include "tst_businesssettings.moc"

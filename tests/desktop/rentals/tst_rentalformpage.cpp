// The rental form over the loopback test server: where it starts (new, a draft,
// a building's unit, the offer, an edit with and without the stored lease), its
// saves answered with a draft, a lease and a refusal; and pictures of the form
// (new, draft, exempt dealer, a building's unit) under <build>/shots/tenants/.

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MKindChips.h"
#include "Desktop/Rentals/MRentalForm.h"
#include "Desktop/Components/MChoiceChip.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QJsonDocument>

#include <algorithm>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace AppTest;

namespace {

// Drives MRentalForm against a scripted loopback server and checks what the form shows, what it
// sends and where it leads. FormHost holds one run: start() brings up the server, the app and a
// signed-in user, then open() builds the form and waits for its tenants. A new form takes its
// starting values from the HandOver that the app's RentalsStore keeps, so a test fills handOver()
// after start() and before open(). The same hand-over, the router and the static
// MClientPage::openTab show what a save left behind. The kind chips are also tested alone, without
// a server.
const char *FORM_CLIENTS = R"({"clients":[{"id":"c1","name":"נועה לוי"},{"id":"c2","name":"דני כהן"},
 {"id":"c3","name":"אבי מזרחי","status":"archived"}]})";

// The counting month differs from the start on purpose: startsOn is 2024-05-01 and countFrom is
// 2024-06-01, so edits() can tell which of them firstMonth is made from. The lease has no unitId,
// which edits() relies on too.
const char *FORM_LEASE = R"({"rental":{"id":"r9","clientId":"c2","clientName":"דני כהן","address":"הרצל 40, חיפה",
 "description":"חנות 2","kind":"shop","rent":"7600","payDay":10,"payMethod":"checks","startsOn":"2024-05-01",
 "countFrom":"2024-06-01","openDebt":"0","type":"tax_receipt","autoDraft":true,"remind":false,"payEvery":2}})";

// A draft of tenant c1, the tenant that saves() picks. Its id d1 differs from the d5 of the
// answers, so a test can see whether the old draft was replaced, removed or left.
RentalDraft oldDraft()
{
    RentalDraft d;
    d.id = QStringLiteral("d1");
    d.clientId = QStringLiteral("c1");
    return d;
}

// The order of the members matters: the form is built on the app and the router, and as the last
// member it is destroyed first, while both still exist. The app pointer does not own its object;
// the fixture makes it.
struct FormHost
{
    Fixture f;
    MRouter router;
    AppModel *app = nullptr;
    std::unique_ptr<MRentalForm> form;

    // Returns false when the fixture does not start, and then app stays null. handOver() and
    // open() dereference app, so a test has to stop on false. The entity type is the business's;
    // renders() passes osek_patur for its exempt dealer.
    bool start(const QString &entity = QStringLiteral("osek_murshe"))
    {
        f.server.on("GET", "/api/clients", ModelTest::json(FORM_CLIENTS));
        if (!f.start())
            return false;
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = {QStringLiteral("documents.draft"), QStringLiteral("documents.view")};
        me.rentals = true;
        AppModelTest::setMe(*app, me);
        Business b;
        b.id = QStringLiteral("b1");
        b.entityType = entity;
        b.rentalsOn = true;
        AppModelTest::setBusiness(*app, b);
        return true;
    }
    // Gives the store's own object, not a copy: what a test writes here is what the next form
    // reads, and what a save changes can be read back through it.
    RentalsStore::HandOver &handOver() { return AppStores::of(*app).rentals().handOver(); }
    // An empty id opens a new lease, any other id an edit of that lease. It may be called again on
    // one host: the new form is built first, and the assignment then deletes the one before it.
    bool open(const QString &id = QString())
    {
        // The router has to stand on the form's own route before the form is used, as saves()
        // tells "stayed on the form" from "moved on" by the route on top.
        router.go(MScreen::rentalForm(id));
        form = std::make_unique<MRentalForm>(*app, router, MScreen::rentalForm(id));
        form->resize(1100, 1200);
        form->show();
        // On a second open() the request count is already met by the first, so the filled select
        // is what proves this form ready. More than one option is asked for because the select has
        // an entry besides the tenants: two active clients make three options. The null check
        // covers a form that has no tenant select yet.
        return until([&] { return f.count("GET", "/api/clients") >= 1 && form->select(QStringLiteral("client")) &&
                                  form->select(QStringLiteral("client"))->options().size() > 1; });
    }
    // Picks by the visible text, so titles must be in the language in use. The first match wins.
    // With no match nothing is chosen and nothing is reported, so the caller has to check the
    // effect.
    void choose(MSelect *select, const QString &title)
    {
        QMenu *menu = select->openMenu();
        for (QAction *a : menu->actions()) {
            if (a->text() == title) {
                a->trigger();
                break;
            }
        }
        menu->close();
    }
    QJsonObject sent(const QByteArray &method, const QByteArray &path)
    {
        // Takes the latest request to the path. With none sent it gives an empty object, whose
        // values read as empty strings, so a comparison fails with a message instead of the test
        // crashing on last().
        const auto list = f.server.requestsTo(method, path);
        return list.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(list.last().body).object();
    }
};

} // namespace

class TestRentalFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        // The tests look up menu entries and compare titles in Hebrew. renders() changes the
        // language and therefore puts it back at its end.
        useLang(QStringLiteral("he"));
    }
    // openTab is static and outlives the form. Qt Test runs cleanup() after each data row, so a
    // "rent" left by one row of saves() cannot satisfy the check of the next.
    void cleanup() { MClientPage::openTab.reset(); }

    // A new lease needs only its tenant; the answer decides where the user lands.
    void saves_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("top");   // the route in the form's place, "" when it stays
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("error");
        QTest::newRow("draft") << 201 << R"({"draft":{"id":"d5","clientId":"c1","clientName":"נועה לוי","missing":["rent"]}})"
                               << "client c1" << "השכירות נשמרה כטיוטה" << "";
        // An answer may carry both records. The draft decides then: the user lands on client c1
        // with the draft's toast, not on rental r5.
        QTest::newRow("draft and lease: the draft") << 201
            << R"({"draft":{"id":"d5","clientId":"c1"},"rental":{"id":"r5","clientId":"c1"}})" << "client c1"
            << "השכירות נשמרה כטיוטה" << "";
        QTest::newRow("lease") << 201 << R"({"rental":{"id":"r5","clientId":"c1","clientName":"נועה לוי"}})"
                               << "rental r5" << "השכירות נוספה" << "";
        // A refusal keeps the form in place, shows no toast and puts the server's own message in
        // the model's error.
        QTest::newRow("refusal") << 422 << R"({"error":{"code":"bad","message":"הכתובת ארוכה מדי."}})" << ""
                                 << "" << "הכתובת ארוכה מדי.";
        // A successful answer with neither record leads nowhere: the form stays, with no toast and
        // no error.
        QTest::newRow("neither") << 200 << "{}" << "" << "" << "";
    }
    void saves()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, top);
        QFETCH(QString, toast);
        QFETCH(QString, error);
        FormHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/rentals", ScriptedReply::json(status, QJsonDocument::fromJson(answer.toUtf8()).object()));
        // Filling the list makes the optional hold a value, which the dereferences further down
        // need. Traced by row: the list starts as [d1]; "draft" leaves [d5], and "lease" leaves it
        // empty.
        h.handOver().knownDrafts = QList<RentalDraft>{oldDraft()};
        QVERIFY(h.open());
        QCOMPARE(h.form->framePage()->title(), QStringLiteral("שוכר חדש"));
        // No tenant is chosen yet, which alone keeps the save shut; choosing one below opens it
        // with the other fields untouched.
        QVERIFY(h.form->saveButton()->disabled());
        // The archived client is not offered.
        QCOMPARE(h.form->select(QStringLiteral("client"))->options().size(), 3);
        h.choose(h.form->select(QStringLiteral("client")), QStringLiteral("נועה לוי"));
        QVERIFY(!h.form->saveButton()->disabled());
        QTest::mouseClick(h.form->saveButton(), Qt::LeftButton);
        // A form that has not sent anything is not busy either, so the count shows that the
        // request reached the server, and busy falling shows that the answer was dealt with.
        QVERIFY(until([&] { return !h.form->model().busy() && h.f.count("POST", "/api/rentals") == 1; }));
        QVERIFY(until([&] { return !h.form->model().busy(); }));
        const QJsonObject body = h.sent("POST", "/api/rentals");
        QCOMPARE(body.value("clientId").toString(), QStringLiteral("c1"));
        // Only the tenant was chosen, so the zero debt and the receipt type are values the form
        // supplies by itself for a new lease.
        QCOMPARE(body.value("openDebt").toString(), QStringLiteral("0"));
        QCOMPARE(body.value("type").toString(), QStringLiteral("receipt"));
        const MScreen shown = h.router.current().top();
        // Builds the same text as the "top" column, kind and id with a space between, such as
        // "client c1". While the form is still on top it gives the empty text of the rows that
        // stay.
        const QString where = shown.kind() == MScreen::Kind::rentalForm ? QString()
                                                                         : MScreen::caseName(shown.kind()) + u' ' + shown.id();
        QCOMPARE(where, top);
        // No toast at all reads as empty text, so the rows that expect none compare equal without
        // a null being dereferenced.
        QCOMPARE(h.app->toast() ? h.app->toast()->text : QString(), toast);
        QCOMPARE(h.form->model().error().value_or(QString()), error);
        if (top.startsWith(u"client")) {
            QCOMPARE(MClientPage::openTab, std::optional<QString>(QStringLiteral("rent")));
            QCOMPARE(h.handOver().knownDrafts->size(), 1); // the new draft replaced the tenant's old one
            QCOMPARE(h.handOver().knownDrafts->first().id, QStringLiteral("d5"));
        }
        if (top.startsWith(u"rental")) {
            // The saved lease travels to its page through the hand-over, so it has to be there
            // once the route has changed.
            QVERIFY(h.handOver().one && h.handOver().one->id == u"r5");
            QVERIFY(h.handOver().knownDrafts->isEmpty()); // the tenant's draft is done
        }
    }

    // What each hand-over puts in the form's fields.
    void starts()
    {
        // One host opens the form three times, each time after filling another part of the
        // hand-over: a draft, a building's unit, an offer. The values checked differ between the
        // rounds, so a form still showing the round before would fail.
        FormHost h;
        QVERIFY(h.start());
        RentalDraft d;
        d.id = QStringLiteral("d1");
        d.clientId = QStringLiteral("c2");
        d.data.clientId = d.clientId;
        d.data.draftId = d.id;
        d.data.address = QStringLiteral("הנרקיס 4");
        d.data.kind = QStringLiteral("shop");
        // "rent" is not what the form shows as the document type: for this shop, let by an
        // osek_murshe, the select comes out as "tax_receipt" below.
        d.data.type = QStringLiteral("rent");
        h.handOver().draft = d;
        QVERIFY(h.open());
        QCOMPARE(h.form->field(QStringLiteral("address"))->text(), QStringLiteral("הנרקיס 4"));
        QCOMPARE(h.form->select(QStringLiteral("client"))->value(), QStringLiteral("c2"));
        QCOMPARE(h.form->select(QStringLiteral("type"))->value(), QStringLiteral("tax_receipt"));
        // Opening the form uses the draft up. If it stayed, the unit's form opened next would find
        // it still waiting.
        QVERIFY(!h.handOver().draft);
        // Picking a flat's chip applies the kind rule and clears the VAT switch.
        QTest::mouseClick(h.form->kindChips()->chip(QStringLiteral("apartment")), Qt::LeftButton);
        QCOMPARE(h.form->model().input().type, QStringLiteral("receipt"));
        // isHidden() reads the widget's own hide flag, so this holds only if the switch's parent
        // was itself hidden, whatever the window around it does.
        QVERIFY(h.form->toggle(QStringLiteral("autoDraft"))->parentWidget()->isHidden());

        // The unit's name ends up in the description field, and its id goes into the input without
        // a field of its own being checked. Kind and size come separately, in unitKind.
        h.handOver().unit = RentalsStore::HandOver::Unit{QStringLiteral("הגפן 12"), QStringLiteral("דירה 13"), QStringLiteral("u13")};
        h.handOver().unitKind = RentalsStore::HandOver::UnitKind{QStringLiteral("office"), *Decimal::strict(u"60")};
        QVERIFY(h.open());
        QCOMPARE(h.form->field(QStringLiteral("description"))->text(), QStringLiteral("דירה 13"));
        QCOMPARE(h.form->field(QStringLiteral("size"))->text(), QStringLiteral("60"));
        QCOMPARE(h.form->model().input().unitId, QStringLiteral("u13"));
        QVERIFY(h.form->kindChips()->chip(QStringLiteral("office"))->on());

        // An offer brings the tenant along, so this form starts with c1 chosen. The day is a
        // number here and the text "5" as the select's value.
        RentalOffer o;
        o.clientId = QStringLiteral("c1");
        o.rent = QStringLiteral("4800");
        o.payDay = 5;
        o.startsOn = QStringLiteral("2026-09-01");
        h.handOver().prefill = o;
        QVERIFY(h.open());
        QCOMPARE(h.form->field(QStringLiteral("rent"))->text(), QStringLiteral("4800"));
        QCOMPARE(h.form->select(QStringLiteral("payDay"))->value(), QStringLiteral("5"));
        QCOMPARE(h.form->select(QStringLiteral("client"))->value(), QStringLiteral("c1"));
    }

    // An edit route edits its lease: the stored one, else the one read.
    void edits()
    {
        FormHost h;
        QVERIFY(h.start());
        // The store was given no lease, so the form has to read it, and the single GET counted
        // below proves that. The PUT answers with the old rent of 7600, so the new rent is checked
        // in the body sent, not in the answer.
        h.f.server.on("GET", "/api/rentals/r9", ModelTest::json(FORM_LEASE));
        h.f.server.on("PUT", "/api/rentals/r9", ModelTest::json(FORM_LEASE));
        QVERIFY(h.open(QStringLiteral("r9")));
        // base() is the lease being edited. Both it and the button are awaited, since the form has
        // no save button until it has a lease to edit.
        QVERIFY(until([&] { return h.form->saveButton() && h.form->model().base(); }));
        QCOMPARE(h.f.count("GET", "/api/rentals/r9"), 1);
        QCOMPARE(h.form->framePage()->title(), QStringLiteral("עריכת השכירות"));
        QCOMPARE(h.form->field(QStringLiteral("address"))->text(), QStringLiteral("הרצל 40, חיפה"));
        QVERIFY(!h.form->saveButton()->disabled());
        // A rent of zero shuts the save on an otherwise complete lease. "7,900" opens it again,
        // and the body carries "7900": the thousands comma is typed but never sent.
        h.form->field(QStringLiteral("rent"))->setText(QStringLiteral("0"));
        QVERIFY(h.form->saveButton()->disabled());
        h.form->field(QStringLiteral("rent"))->setText(QStringLiteral("7,900"));
        QVERIFY(!h.form->saveButton()->disabled());
        QTest::mouseClick(h.form->saveButton(), Qt::LeftButton);
        QVERIFY(until([&] { return h.f.count("PUT", "/api/rentals/r9") == 1 && !h.form->model().busy(); }));
        QCOMPARE(h.f.count("POST", "/api/rentals"), 0); // an edit never creates
        const QJsonObject body = h.sent("PUT", "/api/rentals/r9");
        QCOMPARE(body.value("rent").toString(), QStringLiteral("7900"));
        // The first month comes from countFrom, 2024-06-01, cut to its month; startsOn would have
        // given 2024-05.
        QCOMPARE(body.value("firstMonth").toString(), QStringLiteral("2024-06"));
        // Accepts the key being absent as well as null; only a text would mean that the edit tied
        // the lease to a unit.
        QVERIFY(!body.value("unitId").isString());
        QCOMPARE(h.app->toast()->text, QStringLiteral("נשמר"));

        // A lease that cannot be read shows the failure, not a new lease.
        FormHost g;
        QVERIFY(g.start());
        g.f.server.on("GET", "/api/rentals/r7", ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("השכירות לא נמצאה.")));
        g.router.go(MScreen::rentalForm(QStringLiteral("r7")));
        // Built by hand because open() waits for a filled tenant select, while here the load error
        // is the thing to wait for. The form is declared after its host, so it goes first.
        MRentalForm form(*g.app, g.router, MScreen::rentalForm(QStringLiteral("r7")));
        form.show();
        QVERIFY(until([&] { return form.model().loadError().has_value(); }));
        QCOMPARE(*form.model().loadError(), QStringLiteral("השכירות לא נמצאה."));
        // Without a lease there is no save button, so a failed read cannot end in a save.
        QVERIFY(!form.saveButton());
    }

    // What a click on a kind chip, or typing a kind, picks.
    // A refused first read of the lease offers to read again; the retry brings
    // the lease into the form.
    void failedReadOffersARetry()
    {
        FormHost h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/rentals/r9", ModelTest::json(FORM_LEASE));
        // A queued reply is used once, ahead of the standing one: the first read gets the 503, and
        // the retry gets FORM_LEASE.
        h.f.server.queue("GET", "/api/rentals/r9", {ScriptedReply::error(503, QStringLiteral("unavailable"), QString())});
        h.router.go(MScreen::rentalForm(QStringLiteral("r9")));
        MRentalForm form(*h.app, h.router, MScreen::rentalForm(QStringLiteral("r9")));
        form.resize(1100, 1200);
        form.show();
        MError *said = nullptr;
        QVERIFY(until([&] {
            // The error widget appears only after the refusal arrives, so it is looked up again on
            // each turn. The pointer is kept for the retry click after the wait.
            said = form.findChild<MError *>();
            return said && said->isVisibleTo(&form);
        }));
        QVERIFY(!form.saveButton());
        QVERIFY2(said->retryButton(), "the refused read offers no way to read again");
        QTest::mouseClick(said->retryButton(), Qt::LeftButton);
        QVERIFY(until([&] { return form.saveButton() && form.model().base(); }));
        QVERIFY(!form.model().loadError());
        QCOMPARE(form.field(QStringLiteral("address"))->text(), QStringLiteral("הרצל 40, חיפה"));
        QVERIFY(!form.saveButton()->disabled());
        // Exactly two reads: the refused one and the one the click asked for. The form does not
        // read again by itself.
        QCOMPARE(h.f.count("GET", "/api/rentals/r9"), 2);
    }

    void kindChips_data()
    {
        // "cur" is a base kind's key, "other", or a kind typed freely. The typed-kind field shows
        // for the last two only, and for "other" even before anything is typed.
        QTest::addColumn<QString>("cur");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QString>("tap");    // a chip key, or "type:" and the text typed
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("field");     // the typed-kind field shows for cur
        QTest::newRow("another chip") << "apartment" << false << "shop" << "shop" << false;
        QTest::newRow("picked chip, required") << "shop" << false << "shop" << "shop" << false;
        // Tapping the chip already picked clears the kind only where it is optional: "shop"
        // becomes empty here and stays "shop" in the required row above.
        QTest::newRow("picked chip, optional") << "shop" << true << "shop" << "" << false;
        QTest::newRow("other from a base kind") << "office" << false << "other" << "other" << false;
        // A typed kind counts as the "other" chip being picked, so tapping it follows the same
        // rule: required keeps the typed text, optional clears it.
        QTest::newRow("other while typed, required") << "גלריה" << false << "other" << "גלריה" << true;
        QTest::newRow("other while typed, optional") << "other" << true << "other" << "" << true;
        QTest::newRow("typing trims") << "other" << false << "type:  אולם " << "אולם" << true;
        // Typing only blanks falls back to "other", not to an empty kind, so a required kind is
        // never lost this way.
        QTest::newRow("typing blanks is other") << "אולם" << false << "type:   " << "other" << true;
        // 45 letters are typed and the first 40 are kept.
        QTest::newRow("typing keeps 40") << "other" << false << QString(u"type:" + QString(45, u'א')) << QString(40, u'א')
                                         << true;
    }
    void kindChips()
    {
        QFETCH(QString, cur);
        QFETCH(bool, optional);
        QFETCH(QString, tap);
        QFETCH(QString, picked);
        QFETCH(bool, field);
        std::optional<QString> got;
        // The callback overwrites got, so the last pick is the one compared. If no pick arrives,
        // got stays unset and reads "(none)" below, which differs from a pick of the empty kind.
        MKindChips chips(cur, optional, [&](const QString &k) { got = k; });
        chips.show();
        QCOMPARE(chips.customField()->isVisibleTo(&chips), field);
        if (tap.startsWith(u"type:")) {
            // The field may start with the current kind in it. It is emptied first, so that the
            // result is made of the typed text alone.
            chips.customField()->edit()->clear();
            // mid(5) drops the five characters of "type:". The keys go in one at a time, as a
            // person types, so trimming and the limit have to hold after each letter and not just
            // for a whole pasted text.
            for (const QChar c : tap.mid(5))
                QTest::sendKeyEvent(QTest::Click, chips.customField()->edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else {
            QTest::mouseClick(chips.chip(tap), Qt::LeftButton);
        }
        QCOMPARE(got.value_or(QStringLiteral("(none)")), picked);
    }

    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("kind");
        // Two languages, two themes and four kinds make 16 rows, each with a picture of its own.
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                for (const char *kind : {"new", "draft", "patur", "unit"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(lang, dark ? "dark" : "light", kind)))
                        << QString::fromLatin1(lang) << dark << QString::fromLatin1(kind);
    }
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        QFETCH(QString, kind);
        // Language and theme are set before the form is built, so its texts and colours are made
        // in them from the start.
        useLang(lang);
        ViewkitTest::useDark(dark);
        FormHost h;
        QVERIFY(h.start(kind == u"patur" ? QStringLiteral("osek_patur") : QStringLiteral("osek_murshe")));
        if (kind == u"draft") {
            RentalDraft d;
            d.id = QStringLiteral("d1");
            d.clientId = QStringLiteral("c1");
            d.data.clientId = d.clientId;
            d.data.address = QStringLiteral("הגפן 12, חיפה");
            d.data.rent = QStringLiteral("5200");
            d.data.payEvery = 3;
            // A kind that is none of the chips, so this picture shows the form with the typed-kind
            // field open.
            d.data.kind = QStringLiteral("אולם");
            h.handOver().draft = d;
        }
        // A new lease on a building's unit: the building page hands over the
        // unit's address, name, kind and size.
        if (kind == u"unit") {
            h.handOver().unit = RentalsStore::HandOver::Unit{QStringLiteral("הגפן 12"), QStringLiteral("דירה 13"), QStringLiteral("u13")};
            h.handOver().unitKind = RentalsStore::HandOver::UnitKind{QStringLiteral("office"), *Decimal::strict(u"60")};
        }
        QVERIFY(h.open());
        QVERIFY(ViewkitTest::atRest());
        const QImage img = h.form->grab().toImage();
        QVERIFY(img.save(ViewkitTest::shotFile(ViewkitTest::shotsDir(QStringLiteral("tenants")), u"rentalform-" + kind, lang, dark)));
        // Layout faults are collected instead of asserted one by one: a failing check returns from
        // the test at once, which would skip the language and theme being put back and hide the
        // faults after it.
        QStringList faults = ViewkitTest::layoutFaults(h.form.get());
        // No Hebrew of the form's own in English; what the test handed over is data,
        // shown as typed in any language.
        const QString hebrew = ViewkitTest::hebrewReport(
            h.form.get(), lang, kind,
            {QStringLiteral("הגפן 12, חיפה"), QStringLiteral("אולם"), QStringLiteral("הגפן 12"), QStringLiteral("דירה 13")});
        if (!hebrew.isEmpty())
            faults.append(hebrew);
        // Each of the contract's dates is labelled once, by its own field.
        const QList<ViewkitTest::DrawnText> drawn = ViewkitTest::drawnTexts(h.form.get());
        // Whole trimmed texts are compared, so a longer text that contains the label does not
        // count. A label missing (0) is as much a fault as one drawn twice (2).
        for (const QString &label : {QStringLiteral("מתאריך"), QStringLiteral("עד תאריך")}) {
            const QString shown = I18n::t(label);
            const auto times = std::count_if(drawn.cbegin(), drawn.cend(),
                                             [&](const ViewkitTest::DrawnText &t) { return t.text.trimmed() == shown; });
            if (times != 1)
                faults.append(QStringLiteral("\"%1\" drawn %2 times").arg(shown).arg(times));
        }
        // The property's kind chips carry their caption just above them.
        const QString kindCaption = I18n::t(QStringLiteral("סוג הנכס"));
        // The chips' rectangle is moved into the form's coordinates, so that it can be compared
        // with the boxes of the drawn texts.
        const QRect chipsAt(h.form->kindChips()->mapTo(h.form.get(), QPoint(0, 0)), h.form->kindChips()->size());
        const auto caption = std::find_if(drawn.cbegin(), drawn.cend(), [&](const ViewkitTest::DrawnText &t) {
            return t.text.trimmed() == kindCaption;
        });
        // The caption has to end at most 24 pixels above the chips and stay within their width,
        // give or take a pixel. With chips starting at 300, its bottom may lie from 276 to 301.
        if (caption == drawn.cend())
            faults.append(QStringLiteral("the kind chips have no caption"));
        else if (caption->box.bottom() > chipsAt.top() + 1 || caption->box.bottom() < chipsAt.top() - 24
                 || caption->box.left() < chipsAt.left() - 1 || caption->box.right() > chipsAt.right() + 1)
            faults.append(QStringLiteral("the kind chips' caption stands away from them"));
        // Both settings are shared by the whole program and are put back before the final check,
        // which may leave the function.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestRentalFormPage)
#include "tst_rentalformpage.moc"

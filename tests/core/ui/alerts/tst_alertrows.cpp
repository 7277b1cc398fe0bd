// The alerts panel's rows as the stores' state gives them: the cleaning of keys,
// the order of the sections, the texts of each kind, which rows read as unopened,
// and what "mark all read" records.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/Money.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/alerts/AlertRows.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/vat/VatStore.h"

#include <QTest>

using namespace ModelTest;
using namespace Qt::StringLiterals;
using Source = AlertRow::Source;

namespace {

// 2025-03-01T00:00:00Z
constexpr qint64 NOW = 1740787200000;
// One day in milliseconds. Times in these tests are offsets from NOW, so NOW - 2 * DAY is
// 2025-02-27T00:00:00Z.
constexpr qint64 DAY = 86400000;

// Documents go in as JSON text, so a row depends on how Doc::of reads the fields as well as on
// AlertRows.
Doc doc(const QByteArray &json)
{
    return Doc::of(parsed(json));
}

// Without a button label the notice gets neither label nor address, so the two are set or left
// empty together.
PelvoNotice notice(const QString &id, const QString &at, const QString &button = {})
{
    PelvoNotice n;
    n.id = id;
    n.body = QStringLiteral("עדכון על המערכת");
    n.at = at;
    n.buttonLabel = button;
    n.buttonUrl = button.isEmpty() ? QString() : QStringLiteral("/help");
    return n;
}

// Client, address, amount and cheque number are the same in every rental alert, so the expected
// texts differ just by kind, days and what a test sets afterwards. The key is empty unless given.
RentalAlert rental(const QString &kind, qint64 days = 0, const QString &key = {})
{
    RentalAlert a;
    a.key = key;
    a.kind = kind;
    a.rentalId = QStringLiteral("r-1");
    a.clientName = QStringLiteral("נועה ברק");
    a.address = QStringLiteral("הרצל 12");
    a.days = days;
    a.amount = Decimal(5200);
    a.number = QStringLiteral("000318");
    return a;
}

// A model that is signed in to a business, with the fixture it runs on. start() must have returned
// true before rows() is called, because m is null until then.
struct Open
{
    Fixture f;
    AppModel *m = nullptr;

    // The default permissions include drafting, which the renewal button depends on. A test of a
    // narrower or wider right passes its own list.
    bool start(const QStringList &permissions = {"documents.draft", "documents.view"})
    {
        if (!f.start())
            return false;
        m = &f.make();
        // The model's clock stands at the same moment that rows() passes in, so what the stores
        // work out from the time and what the rows work out agree.
        AppModelTest::setWallClock(*m, [] { return NOW; });
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = QSet<QString>(permissions.cbegin(), permissions.cend());
        // Rentals and lawyers are switched on both for the user here and for the business below.
        // sectionsInOrder later turns off the business's side alone and expects the sections to
        // go.
        me.rentals = true;
        me.lawyers = true;
        AppModelTest::setMe(*m, me);
        Business b;
        b.id = QStringLiteral("b1");
        b.rentalsOn = true;
        b.lawyersOn = true;
        AppModelTest::setBusiness(*m, b);
        return true;
    }
    // Builds the list anew from the stores at every call, so calling it again after a store has
    // changed shows the change. Documents come in as an argument and not from a store.
    QList<AlertRow> rows(const QList<Doc> &docs = {}) const { return AlertRows::rows(*m, docs, NOW); }
};

// Gives the time as UTC text with a trailing Z and no milliseconds: stamp(NOW - DAY) is
// "2025-02-28T00:00:00Z".
QString stamp(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

// Every test but keySafe starts its own Open, puts alerts into the stores or passes documents, and
// compares the rows that come out. No state passes from one test to the next.
class TstAlertRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A key keeps ASCII letters, digits, dash, dot and underscore. Any other character in these
    // cases becomes one underscore, and the length stops at 80.
    void keySafe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("allowed") << "Ab-9._z" << "Ab-9._z";
        QTest::newRow("slash and space") << "a/b c" << "a_b_c";
        // Letters outside ASCII are replaced one by one and not dropped: two letters give two
        // underscores, and the digit stays.
        QTest::newRow("hebrew and accents") << u"אé1"_s << "__1";
        // The emoji takes two UTF-16 units in a QString. One underscore shows that whole
        // characters are replaced; going unit by unit would give "x__y".
        QTest::newRow("beyond the BMP is one mark") << u"x😀y"_s << "x_y";
        QTest::newRow("long") << QString(100, u'a') << QString(80, u'a');
        // An empty text still gives a key of one character, so the part of a key made from it is
        // not empty.
        QTest::newRow("empty") << "" << "_";
    }
    void keySafe()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(AlertRows::keySafe(text), key);
    }

    // Every section in its order, with the keys the opened record uses.
    void sectionsInOrder()
    {
        Open o;
        QVERIFY(o.start());
        AppModel &m = *o.m;
        // The time is three spaces, which has to come out as no time at all in the record checked
        // below.
        AppStores::of(m).notices().setPelvoNotices({notice(QStringLiteral("n1"), QStringLiteral("   "))});
        Consent c;
        c.expiresAt = QStringLiteral("2025-03-09");
        AppStores::of(m).alerts().setItaAlert(c);
        Mailbox mail;
        mail.waiting = 5;
        AppStores::of(m).integrations().setMailAlert(mail);
        CasesPage cases;
        CaseAlert late;
        late.kind = QStringLiteral("late");
        late.caseId = QStringLiteral("case-7");
        late.clientName = QStringLiteral("משה כהן");
        late.days = 1;
        cases.alerts = {late};
        AppStores::of(m).cases().setCases(cases);
        RentalsPage page;
        // The late rent is put in before the cheque, yet the cheque's row is expected first: the
        // order comes from the sections and not from the page's list.
        page.alerts = {rental(QStringLiteral("late"), 6), rental(QStringLiteral("check"))};
        AppStores::of(m).rentals().setRentals(page);
        // Two days before NOW, 2025-02-27T00:00:00Z. The same text has to come back unchanged as
        // the time in the opened record.
        const QString decided = stamp(NOW - 2 * DAY);
        // A quote the client decided on, a suggested draft and a plain draft. The plain draft, d3,
        // must give no row, so the three documents add two rows to the list.
        const QList<Doc> docs = {
            doc(QByteArray(R"({"id":"q 1","type":"quote","typeName":"הצעת מחיר","status":"issued","number":57,
                    "clientName":"רונית גולן","decision":"approved","decidedAt":"@AT@"})")
                    .replace("@AT@", decided.toUtf8())),
            doc(R"({"id":"d/2","type":"tax_invoice","typeName":"חשבונית מס","status":"draft","suggested":true,
                    "suggestedAt":"","clientName":"נגרות השרון","total":"1170"})"),
            doc(R"({"id":"d3","type":"tax_invoice","status":"draft","clientName":"x"})"),
        };
        const QList<AlertRow> rows = o.rows(docs);
        QList<Source> sources;
        for (const AlertRow &r : rows)
            sources.append(r.source);
        // Comparing the whole list fixes the number of rows at eight too, and QCOMPARE leaves the
        // test when it fails, so the indexes up to rows[7] below are within range.
        QCOMPARE(sources, (QList<Source>{Source::notice, Source::ita, Source::mail, Source::ship, Source::lawCase,
                                         Source::rentCheck, Source::rentOther, Source::suggested}));
        // A blank notice time is no time; ids are cleaned for every key but a notice's.
        QCOMPARE(rows[0].opens, (OpenedAlert{QStringLiteral("sn:n1"), std::nullopt}));
        // The ita row has no key to record, so opening the panel cannot mark it as read through
        // the opened record.
        QVERIFY(!rows[1].opens);
        QCOMPARE(rows[1].sub, QStringLiteral("09/03/2025"));
        QCOMPARE(rows[2].title, QStringLiteral("5 חשבוניות שהתקבלו"));
        QCOMPARE(rows[2].sub, QStringLiteral("5 מחכות להשלמה"));
        // The id "q 1" becomes "q_1" in the key, which also ends in what happened, and the record
        // carries the time of the decision.
        QCOMPARE(rows[3].opens, (OpenedAlert{QStringLiteral("ship:q_1:decided"), decided}));
        QCOMPARE(rows[3].title, QStringLiteral("ההצעה אושרה"));
        QCOMPARE(rows[3].tone, AlertRow::Tone::positive);
        QCOMPARE(rows[3].sub, QStringLiteral("הצעת מחיר | 57 · רונית גולן"));
        // One day late has its own wording, "one day", in place of a number followed by the
        // plural.
        QCOMPARE(rows[4].title, QStringLiteral("משה כהן באיחור יום אחד"));
        QCOMPARE(rows[4].go, AlertRow::Go::lawCase);
        // "d/2" is cleaned to "d_2", and the empty suggestedAt gives no time, just as the blank
        // notice time does.
        QCOMPARE(rows[7].opens, (OpenedAlert{QStringLiteral("doc:d_2"), std::nullopt}));
        QCOMPARE(rows[7].title, QStringLiteral("הצעת מסמך: חשבונית מס · נגרות השרון"));
        QCOMPARE(rows[7].sub, money(Decimal(1170)));
        QCOMPARE(rows[7].go, AlertRow::Go::editor);

        // Areas switched off take their sections away.
        Business b = *BusinessStore::of(m).business();
        // b is a copy, so nothing changes in the model until it is set again below.
        b.rentalsOn = false;
        b.lawyersOn = false;
        AppModelTest::setBusiness(m, b);
        // The case row and the two rental rows go, 8 - 3 = 5, although their alerts are still in
        // the stores.
        QCOMPARE(o.rows(docs).size(), 5);
    }

    // Unopened: nothing keyed while the record is unknown (the mailbox follows its
    // own seen state); then by the record's moment and marks.
    void unreadFollowsTheRecord()
    {
        Open o;
        QVERIFY(o.start());
        AppModel &m = *o.m;
        const QString older = stamp(NOW - 3 * DAY);
        const QString newer = stamp(NOW - DAY);
        // One notice on each side of the record's moment set further down, and one without a time,
        // which can be read through a mark alone.
        AppStores::of(m).notices().setPelvoNotices({notice(QStringLiteral("old"), older), notice(QStringLiteral("new"), newer),
                                     notice(QStringLiteral("timeless"), QString())});
        // A consent with no expiry date still gives a row, which is why five flags are expected
        // below and not four.
        AppStores::of(m).alerts().setItaAlert(Consent());
        Mailbox mail;
        mail.waiting = 1;
        mail.waitingAt = newer;
        AppStores::of(m).integrations().setMailAlert(mail);

        // The flags come in row order: the old notice, the new one, the timeless one, then ita and
        // the mailbox.
        const auto unread = [&o] {
            QList<bool> flags;
            for (const AlertRow &r : o.rows())
                flags.append(r.unread);
            return flags;
        };
        QCOMPARE(unread(), (QList<bool>{false, false, false, false, true}));
        // This list holds the keys to record on opening. The mailbox row reads as unread, yet it
        // adds nothing here.
        QVERIFY(AlertRows::unread(o.rows()).isEmpty());

        AlertsOpened record;
        // The moment is 27 February. The old notice is from 26 February and falls before it; the
        // new one, from 28 February, falls after.
        record.all = NOW - 2 * DAY;
        // This mark is older than the moment itself. For a key without a time its age does not
        // matter: that it exists is enough.
        record.marks.insert(QStringLiteral("sn:timeless"), NOW - 5 * DAY);
        // Setting the record also turns the ita row unread, as its flag waits for the record
        // although the row has no key.
        AppStores::of(m).alerts().setAlertsOpened(record);
        // Before the moment: read; after it: unread; a mark on a key without a time reads it.
        QCOMPARE(unread(), (QList<bool>{false, true, false, true, true}));
        // Three rows read as unread, but just the new notice has a key to record; ita and the
        // mailbox are left out.
        QCOMPARE(AlertRows::unread(o.rows()), (QList<OpenedAlert>{{QStringLiteral("sn:new"), newer}}));

        // Opening records the mark at once; everything reads as opened after "all".
        AppStores::of(m).alerts().openAlerts(AlertRows::unread(o.rows()), true);
        // Compared before anything waits for the server, so the local record must change without
        // its reply. The ita and mailbox rows stay unread, since opening marks neither.
        QCOMPARE(unread(), (QList<bool>{false, false, false, true, true}));
        // The request goes out later than the local change, so the count is polled until it
        // reaches one.
        QTRY_COMPARE(o.f.count("POST", "/api/alerts/opened"), 1);
    }

    // The side bar's unseen count and the panel agree: each thing the count counts
    // is a row that reads as unopened, and opening the panel leaves the rows listed
    // but read. The VAT reminder and a store's orders that got no document are counted
    // too, so they have rows of their own.
    void unseenCountIsTheUnreadRows()
    {
        Open o;
        QVERIFY(o.start({"documents.draft", "documents.view", "settings.business"}));
        AppModel &m = *o.m;
        // What has been seen is kept by business: order o1 counts as seen for b1, so of the two
        // failed orders just o2 is new.
        o.f.store->setShopifySeen(QStringLiteral("b1"), {QStringLiteral("o1")});
        o.f.server.on("GET", "/api/shopify",
                      json(R"({"on":true,"failed":[{"id":"o1","order":"#1052","status":"failed"},)"
                           R"({"id":"o2","order":"#1053","buyer":"אורי שמש","amount":"120","status":"failed",)"
                           R"("error":"כתובת המייל של הקונה לא תקינה"}]})"));
        AppStores::of(m).integrations().loadShopify();
        // Loading runs on after the call returns. Without this wait the order rows could be
        // missing when they are counted.
        QVERIFY(until([&] { return AppStores::of(m).integrations().shopify().has_value(); }));
        Reminders::VatDue vat;
        vat.to = QStringLiteral("2025-02-28");
        vat.due = QStringLiteral("2025-03-15");
        // The stored text equals the end of the reminder's period. The VAT row is expected all the
        // same, and it counts as unread.
        o.f.prefs->setText(QStringLiteral("vat_closed:b1"), vat.to);
        AppStores::of(m).vat().setVatReminder(vat);
        Mailbox mail;
        mail.waiting = 2;
        mail.waitingAt = stamp(NOW - DAY);
        AppStores::of(m).integrations().setMailAlert(mail);
        AppStores::of(m).alerts().recountAlerts(); // as the mailbox's loader does

        const auto unreadCount = [&o] {
            qint64 n = 0;
            for (const AlertRow &r : o.rows())
                n += r.unread ? 1 : 0;
            return n;
        };
        // The three are the VAT reminder, the mailbox and order o2. The mailbox counts once
        // although two invoices wait in it, and o1 is not counted because it was seen.
        QCOMPARE(AppStores::of(m).alerts().alerts(), 3);
        QCOMPARE(unreadCount(), AppStores::of(m).alerts().alerts());

        // This copy from before the panel is opened is kept, so that its size can be compared with
        // the list afterwards.
        const QList<AlertRow> rows = o.rows();
        QList<Source> sources;
        for (const AlertRow &r : rows)
            sources.append(r.source);
        QCOMPARE(sources, (QList<Source>{Source::vat, Source::mail, Source::storeOrder, Source::storeOrder}));
        QCOMPARE(rows[0].title, QStringLiteral("הגיע הזמן לדוח מע״מ"));
        QCOMPARE(rows[0].sub, QStringLiteral("להגשה עד 15/03/2025"));
        QCOMPARE(rows[0].go, AlertRow::Go::vat);
        // The order seen before is listed, read; the new one is unread, with what went wrong.
        QVERIFY(!rows[2].unread);
        QVERIFY(rows[3].unread);
        QCOMPARE(rows[3].title, QStringLiteral("הזמנה #1053 מ-Shopify לא קיבלה מסמך"));
        // Buyer, amount and the store's error are joined by middle dots. The amount goes through
        // money(), so the expected text follows the formatter.
        QCOMPARE(rows[3].sub,
                 QStringLiteral("אורי שמש · ") + money(Decimal(120)) + QStringLiteral(" · כתובת המייל של הקונה לא תקינה"));
        QCOMPARE(rows[3].go, AlertRow::Go::addon);
        // The row leads to the add-on and carries the add-on's id, not that of the order.
        QCOMPARE(rows[3].id, QStringLiteral("shopify"));

        // Marking as seen must bring the count and the unread flags to zero together, while all
        // four rows stay in the list.
        AppStores::of(m).alerts().markAlertsSeen();
        QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
        QCOMPARE(unreadCount(), 0);
        QCOMPARE(o.rows().size(), rows.size());
    }

    // One row for each kind of rental alert and each variation of its wording. The enum travels as
    // an int column, and days are written as 0LL because QTest wants the value's type to match the
    // qint64 column.
    void rentalRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("renew");
        const QString amount = money(Decimal(5200));
        const auto none = int(AlertRow::Renew::none);
        // With no period the text ends at the amount; the next case adds the month's name, March
        // for "2025-03".
        QTest::newRow("cheque without period") << "check" << 0LL << "" << false << u"צ׳ק להפקדה מנועה ברק"_s
                                               << u"הרצל 12 · צ׳ק 000318 · "_s + amount << "checks" << none;
        QTest::newRow("cheque in march") << "check" << 0LL << "2025-03" << false << u"צ׳ק להפקדה מנועה ברק"_s
                                         << u"הרצל 12 · צ׳ק 000318 · "_s + amount + u" · מרץ"_s << "checks" << none;
        // The reminder that one cheque is left joins the cheques section, but asks for the next
        // cheques and shows neither number nor amount.
        QTest::newRow("last cheque") << "checks_last" << 0LL << "" << false << u"נשאר צ׳ק אחד מנועה ברק"_s
                                     << u"הרצל 12 · מבקשים את הצ׳קים הבאים"_s << "checks" << none;
        QTest::newRow("late rent") << "late" << 6LL << "2025-02" << false << u"נועה ברק באיחור 6 ימים"_s
                                   << u"הרצל 12 · שכר דירה מפברואר · "_s + amount << "" << none;
        // A debt is worded as an earlier debt, and the month is left out even though the period is
        // given. One day again has its own wording.
        QTest::newRow("late debt, one day") << "late" << 1LL << "2025-02" << true << u"נועה ברק באיחור יום אחד"_s
                                            << u"הרצל 12 · חוב קודם · "_s + amount << "" << none;
        // Zero days reads as "ends today", while 21 days in the next case reads as "in 21 days".
        // Both offer renewal in grey.
        QTest::newRow("ends today") << "ends" << 0LL << "" << false << u"החוזה של נועה ברק מסתיים היום"_s
                                    << "01/04/2025" << "contract" << int(AlertRow::Renew::grey);
        QTest::newRow("ends in 21 days") << "ends" << 21LL << "" << false
                                         << u"החוזה של נועה ברק מסתיים בעוד 21 ימים"_s << "01/04/2025"
                                         << "contract" << int(AlertRow::Renew::grey);
        // Once the lease has ended, the number of days no longer shows, the row leaves the
        // contract section and the renewal turns blue.
        QTest::newRow("ended") << "ended" << 3LL << "" << false << u"החוזה של נועה ברק הסתיים"_s
                               << u"01/04/2025 · ממשיכים מחודש לחודש"_s << "" << int(AlertRow::Renew::blue);
    }
    void rentalRows()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, days);
        QFETCH(QString, period);
        QFETCH(bool, debt);
        QFETCH(QString, title);
        QFETCH(QString, sub);
        QFETCH(QString, section);
        QFETCH(int, renew);
        Open o;
        QVERIFY(o.start());
        // The end date a lease row shows comes from the last part of this key:
        // "ends:r-1:2025-04-01" gives 01/04/2025.
        RentalAlert a = rental(kind, days, kind + QStringLiteral(":r-1:2025-04-01"));
        a.period = period;
        a.debt = debt;
        RentalsPage page;
        page.alerts = {a};
        AppStores::of(*o.m).rentals().setRentals(page);
        const QList<AlertRow> rows = o.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].title, title);
        QCOMPARE(rows[0].sub, sub);
        QCOMPARE(rows[0].section, section);
        QCOMPARE(int(rows[0].renew), renew);
        // No opened record was set in this test, and while it is unknown a rental row does not
        // read as unread.
        QVERIFY(!rows[0].unread);
    }

    // Renewal needs the right to draft; a lease end without a date leaves it out.
    void renewalNeedsTheRight()
    {
        Open o;
        QVERIFY(o.start({"documents.view"}));
        RentalsPage page;
        // The key stops before the date, so the text below has no date in front.
        page.alerts = {rental(QStringLiteral("ended"), 2, QStringLiteral("ended:r-1"))};
        AppStores::of(*o.m).rentals().setRentals(page);
        const QList<AlertRow> rows = o.rows();
        QCOMPARE(rows.size(), 1);
        // The same kind gets the blue renewal in rentalRows, where the user may draft. Here just
        // the right to view is given.
        QCOMPARE(rows[0].renew, AlertRow::Renew::none);
        QCOMPARE(rows[0].sub, QStringLiteral("ממשיכים מחודש לחודש"));
    }

    void shipRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("sub");
        const QString at = stamp(NOW - DAY);
        // The beginning of a JSON object, left open after a comma. Each case adds its decision and
        // the closing brace.
        const QByteArray quote = QByteArray(R"({"id":"q1","type":"quote","typeName":"הצעת מחיר","status":"issued",)"
                                            R"("clientName":"רונית","decidedAt":"@AT@",)")
                                     .replace("@AT@", at.toUtf8());
        // A document without a number shows the word for draft in its place, even though its
        // status is issued.
        QTest::newRow("declined, no number") << quote + R"("decision":"declined"})" << u"ההצעה נדחתה"_s
                                             << int(AlertRow::Tone::danger) << u"הצעת מחיר | טיוטה · רונית"_s;
        // Just "declined" gives the refusal; the unknown decision "maybe" reads as approved. The
        // number is shown as numberText gives it.
        QTest::newRow("any other decision") << quote + R"("decision":"maybe","numberText":"Q-7"})"
                                            << u"ההצעה אושרה"_s << int(AlertRow::Tone::positive)
                                            << u"הצעת מחיר | Q-7 · רונית"_s;
        // A failed delivery gives a row of its own without any decision, and its tone is danger,
        // like a declined quote.
        QTest::newRow("bounced")
            << QByteArray(R"({"id":"i 1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":12,)"
                          R"("clientName":"דן","delivery":{"state":"failed","failedAt":"@AT@"}})")
                   .replace("@AT@", at.toUtf8())
            << u"המייל חזר"_s << int(AlertRow::Tone::danger) << u"חשבונית מס | 12 · דן"_s;
    }
    void shipRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(int, tone);
        QFETCH(QString, sub);
        Open o;
        QVERIFY(o.start());
        const QList<AlertRow> rows = o.rows({doc(json)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].title, title);
        QCOMPARE(int(rows[0].tone), tone);
        QCOMPARE(rows[0].sub, sub);
        QCOMPARE(rows[0].go, AlertRow::Go::doc);
    }

    // The monthly reminder is one row for several cases together, so it leads to the list of
    // cases, where a late case leads to that case.
    void monthlyCaseReminder()
    {
        Open o;
        QVERIFY(o.start());
        CaseAlert month;
        month.kind = QStringLiteral("month");
        month.count = 3;
        month.amount = Decimal(12400);
        month.costs = Decimal(850);
        CasesPage page;
        page.alerts = {month};
        AppStores::of(*o.m).cases().setCases(page);
        const QList<AlertRow> rows = o.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].title, QStringLiteral("3 תיקים עם שכר טרחה או אגרות שעוד לא חויבו"));
        // The two sums, fees to bill and then costs, go through money0() and not the money() used
        // for the other rows.
        QCOMPARE(rows[0].sub, money0(Decimal(12400)) + QStringLiteral(" לחיוב · ") + money0(Decimal(850)) +
                                  QStringLiteral(" אגרות"));
        QCOMPARE(rows[0].go, AlertRow::Go::cases);
        QCOMPARE(rows[0].tone, AlertRow::Tone::warning);
    }
};

PELVO_TEST_MAIN(TstAlertRows)
#include "tst_alertrows.moc"

// The two intake sheets through their widgets over real sockets: the mailbox's
// address pieces, limit warning, Gmail code, 15-second reloads (none while the
// replace confirmation shows), replace with its busy guard and failure; the
// WhatsApp sheet's loading rules, 8-second refreshes, linked phones, unlink and
// replace; the QR code's bytes; and both sheets drawn in Hebrew and English,
// light and dark.

#include "Core/FakeClock.h"
#include "Core/Task.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/InboxViews.h"
#include "Desktop/Expenses/MMailboxSheet.h"
#include "Desktop/Expenses/MWhatsAppSheet.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Support/MQrImage.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/desktop/ViewkitTest.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollArea>
#include <QLayout>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

using namespace ModelTest;

namespace {

// The extra text is raw JSON members without a leading comma: "overCap":0 gives
// {"available":true,"address":"a@b","overCap":0}. Nothing is escaped, so an address with a quote
// or backslash would break the reply.
QByteArray mailboxJson(const QByteArray &address, const QByteArray &extra = {})
{
    return "{\"available\":true,\"address\":\"" + address + "\"" + (extra.isEmpty() ? QByteArray() : QByteArray("," + extra)) + "}";
}

// The code also goes into the message text, so PV-1 gives a text that ends in PV-1. An empty code
// makes the reply of a box that has no code yet; extra is joined as in mailboxJson.
QByteArray waJson(const QByteArray &code, const QByteArray &extra = {})
{
    return "{\"available\":true,\"number\":\"972535550100\",\"numberShown\":\"053-555-0100\",\"code\":\"" + code
         + "\",\"text\":\"חיבור לעסק " + code + "\",\"link\":\"https://wa.me/972535550100?text=x\""
         + (extra.isEmpty() ? QByteArray() : QByteArray("," + extra)) + "}";
}

// Holds what a sheet needs to run: the server fixture, the model made from it and a parent widget.
// Tests declare the sheet after the Host, so the sheet is destroyed first; otherwise the layer
// would try to delete a child that lives on the stack.
struct Host
{
    Fixture f;
    // Points at the model that the fixture hands out, and is null until start has got that far.
    AppModel *app = nullptr;
    QWidget layer;

    // Returns false when the fixture does not start or the window is not exposed in time, so
    // callers wrap it in QVERIFY. The business is set on the model directly, and the two names can
    // be changed to test which of them a sheet uses.
    bool start(const QString &trade = QStringLiteral("סטודיו דנה"), const QString &legal = QStringLiteral("דנה לוי"))
    {
        if (!f.start())
            return false;
        f.signedIn();
        app = &f.make();
        Business b;
        b.id = QStringLiteral("b1");
        b.legalName = legal;
        b.tradeName = trade;
        AppModelTest::setBusiness(*app, b);
        layer.resize(720, 900);
        ViewkitTest::pageHost(layer);
        layer.show();
        return QTest::qWaitForWindowExposed(&layer);
    }

    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
    // goes on to its next picture.
    void shot(const QString &name, const QString &lang, bool dark)
    {
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("expenseinbox"));
        QVERIFY(ViewkitTest::atRest());
        const QImage image = layer.grab().toImage();
        QVERIFY(image.save(ViewkitTest::shotFile(dir, name, lang, dark)));
        // A blank or nearly flat picture would save without error, so the number of colours is
        // checked as well.
        QVERIFY(ViewkitTest::sampledColours(image) > 4);
    }
};

// Moves the clock a second at a time until the server has had `count` requests of
// the path: a reload loop that is still between its answer and its next wait is
// not skipped over, and no further reload is started.
bool reloadsTo(FakeClock &clock, const Fixture &f, const QByteArray &path, int count)
{
    // The count is the total for the path so far, the opening read included, so the first reload
    // is count 2. True means only that the request has reached the server; the sheet may not have
    // handled the answer yet, so callers wait again before they check it.
    return until([&] {
        // Checked before time moves, so a count that is already reached costs no further second.
        if (f.count("GET", path) >= count)
            return true;
        clock.advance(std::chrono::seconds(1));
        return f.count("GET", path) >= count;
    });
}

// The needle must lie within one of the texts; words split between two of them are not found.
bool shows(const QStringList &texts, const QString &needle)
{
    for (const QString &t : texts)
        if (t.contains(needle))
            return true;
    return false;
}

} // namespace

// The tests share only the list of opened addresses and the process-wide language, theme and
// opener. Each test that needs a server makes its own, so request counts start afresh.
class TestInboxSheets : public QObject
{
    Q_OBJECT

    QList<QUrl> opened;

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
        // Addresses are collected in the list instead of being handed to a browser, so tests can
        // check their parts.
        WebOpen::setOpener([this](const QUrl &url) { opened.append(url); });
    }
    // Qt runs this before each test function and each data row, so a test may switch to English or
    // dark and leave it that way.
    void init()
    {
        opened.clear();
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }
    // The opener captured this object, so it is taken out before the object goes away.
    void cleanupTestCase() { WebOpen::setOpener(nullptr); }

    // The address is split only when a plus stands before the at sign; otherwise it stays one
    // piece. The plus belongs to the first piece and the at sign to the last, so the pieces joined
    // give the address again.
    void addressPieces_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plus before at") << "studio+k7m2q@in.pelvo.example"
                                        << QStringList{"studio+", "k7m2q", "@in.pelvo.example"};
        QTest::newRow("no plus") << "studio@in.pelvo.example" << QStringList{"studio@in.pelvo.example"};
        QTest::newRow("plus after at") << "studio@in+x.example" << QStringList{"studio@in+x.example"};
        // Nothing between the plus and the at sign still gives three pieces, so code that expects
        // a middle piece finds an empty one.
        QTest::newRow("empty middle") << "a+@b" << QStringList{"a+", "", "@b"};
        QTest::newRow("no at") << "a+b" << QStringList{"a+b"};
        // Only the first plus splits; the later one stays inside the middle piece.
        QTest::newRow("first plus counts") << "a+b+c@d" << QStringList{"a+", "b+c", "@d"};
    }
    void addressPieces()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, parts);
        QCOMPARE(MMailboxSheet::addressParts(address), parts);
    }

    // Each run is a piece of text with a flag that is true for Hebrew. Spaces between words go
    // with the Latin runs, which is why OR keeps one on either side.
    void searchTextRunsByScript()
    {
        const auto runs = MMailboxSheet::scriptRuns(MMailboxSheet::FILTER);
        // The size is compared first, because QCOMPARE leaves the test on a mismatch and the
        // indexes below would otherwise run past the end.
        QCOMPARE(runs.size(), 5);
        QCOMPARE(runs[0].first, QStringLiteral("has:attachment ("));
        QCOMPARE(runs[1], qMakePair(QStringLiteral("חשבונית"), true));
        QCOMPARE(runs[2], qMakePair(QStringLiteral(" OR "), false));
        QCOMPARE(runs[3], qMakePair(QStringLiteral("קבלה"), true));
        QCOMPARE(runs[4].first, QStringLiteral(" OR invoice OR receipt)"));
        // A text that begins in Hebrew starts with its Hebrew run (the empty first run is skipped);
        // a mark with a Hebrew point stays with its letter.
        const auto he = MMailboxSheet::scriptRuns(QStringLiteral("שָׁלוֹם x"));
        QCOMPARE(he.size(), 2);
        QVERIFY(he[0].second);
        QCOMPARE(he[1].first, QStringLiteral(" x"));
    }

    // Each row gives members for the mailbox reply, a trade name, and pieces of text that must and
    // must not be shown.
    void limitWarningAndIntroduction_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("trade");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // With nothing over the limit, the whole warning is left out.
        QTest::newRow("no cap") << QByteArray(R"("overCap":0)") << "סטודיו דנה"
                                << QStringList{"של סטודיו דנה,"} << QStringList{"היום הגיעו"};
        // A single unread mail is put in words and in the singular, so the plural wording must be
        // absent.
        QTest::newRow("one over") << QByteArray(R"("overCap":1,"dailyMax":200)") << "סטודיו דנה"
                                  << QStringList{"היום הגיעו יותר מ-200 מיילים", "אחד לא נקרא."}
                                  << QStringList{"לא נקראו"};
        QTest::newRow("seven over") << QByteArray(R"("overCap":7,"dailyMax":150)") << "סטודיו דנה"
                                    << QStringList{"יותר מ-150 מיילים", "7 לא נקראו."} << QStringList{"אחד לא נקרא"};
        // The reply names no dailyMax here, and the warning falls back to 200.
        QTest::newRow("default limit") << QByteArray(R"("overCap":3)") << "סטודיו דנה"
                                       << QStringList{"יותר מ-200 מיילים", "3 לא נקראו."} << QStringList{};
        // A trade name of spaces counts as missing, so the legal name that Host sets by default
        // takes its place.
        QTest::newRow("blank trade name") << QByteArray() << "   "
                                          << QStringList{"של דנה לוי,"} << QStringList{"   ,"};
    }
    void limitWarningAndIntroduction()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, trade);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Host h;
        QVERIFY(h.start(trade));
        // The reply is set before the sheet is made, because the sheet starts its first read
        // without being shown.
        h.f.server.on("GET", "/api/expenses/mailbox", json(mailboxJson("studio+k7m2q@in.pelvo.example", extra)));
        MMailboxSheet sheet(*h.app, [] {}, &h.layer);
        QVERIFY(until([&] { return sheet.mailbox().has_value(); }));
        // Only the opening read carries open=1; gmailCodeOpensForwardingOnlyWhenNew checks that a
        // reload goes without it.
        QCOMPARE(h.f.server.requestsTo("GET", "/api/expenses/mailbox").value(0).target,
                 QByteArray("/api/expenses/mailbox?open=1"));
        const QStringList texts = sheet.shownTexts();
        for (const QString &p : present)
            QVERIFY2(shows(texts, p), qPrintable(p));
        for (const QString &a : absent)
            QVERIFY2(!shows(texts, a), qPrintable(a));
        QVERIFY(shows(texts, QStringLiteral("studio+k7m2q@in.pelvo.example")));
    }

    void gmailCodeOpensForwardingOnlyWhenNew()
    {
        // Declared first, so the clock is in place before the sheet starts to wait on it and is
        // destroyed after the sheet.
        FakeClock clock;
        Host h;
        QVERIFY(h.start());
        const QByteArray code1 = R"("gmail":{"code":"111 222 333","from":""})";
        const QByteArray code2 = R"("gmail":{"code":"444 555 666","from":"dana@gmail.com"})";
        h.f.server.on("GET", "/api/expenses/mailbox", json(mailboxJson("a+b@c", code1)));
        MMailboxSheet sheet(*h.app, [] {}, &h.layer);
        QVERIFY(until([&] { return sheet.mailbox().has_value(); }));
        // A code in the very first reply counts as new, so the section is open from the start.
        QVERIFY(sheet.forwardingOpen());
        QVERIFY(shows(sheet.shownTexts(), QStringLiteral("111 222 333")));
        // The sender is empty in this reply, so the sentence names no account.
        QVERIFY(shows(sheet.shownTexts(), QStringLiteral("כדי לאשר את ההעברה.")));
        sheet.setForwardingOpen(false);

        // The same code again leaves the section as the user left it.
        QVERIFY(reloadsTo(clock, h.f, "/api/expenses/mailbox", 2));
        // The request has been counted, but its answer may still be on the way. Without this wait
        // and the drain, the check that nothing changed could pass before the sheet had seen the
        // answer.
        QVERIFY(h.f.server.waitForIdle());
        Async::drain();
        QVERIFY(!sheet.forwardingOpen());
        QCOMPARE(h.f.server.requestsTo("GET", "/api/expenses/mailbox").value(1).target,
                 QByteArray("/api/expenses/mailbox"));

        // A new code opens it again, and names the account it came from.
        h.f.server.on("GET", "/api/expenses/mailbox", json(mailboxJson("a+b@c", code2)));
        QVERIFY(reloadsTo(clock, h.f, "/api/expenses/mailbox", 3));
        // Here a change is expected, so waiting for it is enough and no drain is needed.
        QVERIFY(until([&] { return sheet.forwardingOpen(); }));
        QVERIFY(shows(sheet.shownTexts(), QStringLiteral("העברה מ-dana@gmail.com.")));

        // The code is copied with its spaces, just as the server sent it.
        sheet.copyCode();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("444 555 666"));
        QCOMPARE(toastText(*h.app), QStringLiteral("הקוד הועתק"));
        // The copied search text is the whole filter, not the runs it is split into for display.
        sheet.copyFilter();
        QCOMPARE(QGuiApplication::clipboard()->text(), MMailboxSheet::FILTER);
    }

    void reloadsKeepTheLastGoodMailbox()
    {
        FakeClock clock;
        Host h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses/mailbox", ScriptedReply::error(503, "down", "השרת לא זמין"));
        MMailboxSheet sheet(*h.app, [] {}, &h.layer);
        // No earlier mailbox exists at this point, so the failure takes the place of the content.
        QVERIFY(until([&] { return sheet.errorText().has_value(); }));
        QVERIFY(shows(sheet.shownTexts(), QStringLiteral("השרת לא זמין")));

        // A reload with an address replaces the error with the content.
        h.f.server.on("GET", "/api/expenses/mailbox", json(mailboxJson("a@b")));
        // A failed first read does not end the reload loop: the second request comes by itself as
        // the clock moves.
        QVERIFY(reloadsTo(clock, h.f, "/api/expenses/mailbox", 2));
        QVERIFY(until([&] { return sheet.mailbox().has_value(); }));
        QVERIFY(!sheet.errorText());

        // A reload without an address, or a failed one, changes nothing.
        h.f.server.on("GET", "/api/expenses/mailbox", json(mailboxJson("")));
        // Reply and count go in step: the third read gets the empty address, and only then is the
        // reply changed to an error for the fourth.
        QVERIFY(reloadsTo(clock, h.f, "/api/expenses/mailbox", 3));
        h.f.server.on("GET", "/api/expenses/mailbox", ScriptedReply::error(500, "x", "תקלה"));
        QVERIFY(reloadsTo(clock, h.f, "/api/expenses/mailbox", 4));
        // Both answers must be handled before the check below, or it would hold simply because
        // nothing had arrived.
        QVERIFY(h.f.server.waitForIdle());
        Async::drain();
        QCOMPARE(sheet.mailbox()->address, QStringLiteral("a@b"));
        QVERIFY(!sheet.errorText());
    }

    // A box that could not be read is said in the sheet, and a reader is told of
    // the line as it shows rather than only meeting it when walking there.
    void loadFailureIsTold_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("mailbox") << QByteArray("/api/expenses/mailbox");
        QTest::newRow("whatsapp") << QByteArray("/api/expenses/whatsapp");
    }

    // Both sheets go through the same steps, so they are held as a plain QWidget and searched for
    // their texts.
    void loadFailureIsTold()
    {
        QFETCH(QByteArray, path);
        Host h;
        QVERIFY(h.start());
        h.f.server.on("GET", path, ScriptedReply::error(503, "down", "השרת לא זמין"));
        // Declared after the Host, so the sheet is deleted before its parent layer.
        std::unique_ptr<QWidget> sheet;
        if (path.endsWith("mailbox"))
            sheet = std::make_unique<MMailboxSheet>(*h.app, [] {}, &h.layer);
        else
            sheet = std::make_unique<MWhatsAppSheet>(*h.app, [] {}, &h.layer);
        // Looked up again on each pass, since the line appears only once the failed answer has
        // been handled.
        MText *line = nullptr;
        QVERIFY(until([&] {
            const QList<MText *> shown = sheet->findChildren<MText *>();
            const auto it = std::find_if(shown.cbegin(), shown.cend(),
                                         [&](MText *t) { return t->isVisibleTo(sheet.get()) && t->text().contains(u"השרת לא זמין"); });
            line = it == shown.cend() ? nullptr : *it;
            return line != nullptr;
        }));
        // The Notification role is what marks the line as a message to be announced rather than
        // ordinary text.
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Notification);
    }

    // Goes through one confirmation from start to end: reloads held back, a refused replace, then
    // one that succeeds.
    void replaceConfirmsAndGuardsTheSecondClick()
    {
        FakeClock clock;
        Host h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses/mailbox", json(mailboxJson("old+1@in.example")));
        MMailboxSheet sheet(*h.app, [] {}, &h.layer);
        QVERIFY(until([&] { return sheet.mailbox().has_value(); }));
        sheet.askReplace();
        QCOMPARE(sheet.titleText()->text(), QStringLiteral("להחליף את הכתובת?"));

        // No reload while the confirmation is on show.
        clock.advance(std::chrono::milliseconds(MMailboxSheet::RELOAD_MS * 3));
        QVERIFY(h.f.server.waitForIdle());
        // The one request is the opening read.
        QCOMPARE(h.f.count("GET", "/api/expenses/mailbox"), 1);

        // A failure keeps the confirmation with the server's words.
        h.f.server.queue("POST", "/api/expenses/mailbox/replace",
                         {ScriptedReply::error(429, "rate_limited", "יותר מדי החלפות היום")});
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
        // Sent before the first answer is awaited, so it falls while the first request is under
        // way; the count below must stay at 1.
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton); // busy: no second request
        // In this sheet replacing() is true only while the request runs; asking() tells whether
        // the confirmation is shown.
        QVERIFY(until([&] { return !sheet.replacing(); }));
        QCOMPARE(h.f.count("POST", "/api/expenses/mailbox/replace"), 1);
        QVERIFY(sheet.asking());
        QCOMPARE(toastText(*h.app), QStringLiteral("יותר מדי החלפות היום"));

        // The new address comes with the reply to the replace itself; the mailbox route still
        // answers with the old one.
        h.f.server.on("POST", "/api/expenses/mailbox/replace", json(mailboxJson("new+2@in.example")));
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
        QVERIFY(until([&] { return !sheet.asking(); }));
        QCOMPARE(sheet.mailbox()->address, QStringLiteral("new+2@in.example"));
        // The new mailbox has no Gmail code, and the forwarding section is closed.
        QVERIFY(!sheet.forwardingOpen());
        QCOMPARE(toastText(*h.app), QStringLiteral("הכתובת הוחלפה"));
        QCOMPARE(sheet.titleText()->text(), QStringLiteral("חשבוניות במייל"));
        sheet.copyAddress();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("new+2@in.example"));
    }

    // The sheet is deleted while its replace is still unanswered. The answer must still reach the
    // model and show the message, without touching the deleted sheet.
    void replaceOutlivesTheSheet()
    {
        Host h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses/mailbox", json(mailboxJson("a@b")));
        h.f.server.on("POST", "/api/expenses/mailbox/replace", ScriptedReply::never());
        // Made with new so that it can be deleted in the middle of the test.
        auto *sheet = new MMailboxSheet(*h.app, [] {}, &h.layer);
        QVERIFY(until([&] { return sheet->mailbox().has_value(); }));
        sheet->askReplace();
        sheet->confirmReplace();
        // The request must have reached the server before the sheet goes, or the test would not
        // cover a request already sent.
        QVERIFY(until([&] { return h.f.count("POST", "/api/expenses/mailbox/replace") == 1; }));
        delete sheet;
        const QList<RecordedRequest> all = h.f.server.requests();
        // The held request is answered by its place in the server's list, which also holds the
        // opening read.
        int held = -1;
        for (int i = 0; i < all.size(); ++i)
            if (all[i].path() == "/api/expenses/mailbox/replace")
                held = i;
        // Tried again until the server accepts the answer for that request.
        QVERIFY(until([&] { return h.f.server.respond(held, json(mailboxJson("c@d"))); }));
        QVERIFY(until([&] { return toastText(*h.app) == QStringLiteral("הכתובת הוחלפה"); }));
    }

    // An opening read without a code is kept but shown as loading; once a box with a code is
    // shown, a later reply without one is ignored.
    void whatsAppLoadsOnlyBoxesWithACode()
    {
        FakeClock clock;
        Host h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses/whatsapp", json(waJson("")));
        MWhatsAppSheet sheet(*h.app, [] {}, &h.layer);
        // The box has a value even without a code, so code that needs a usable box must look at
        // the code too.
        QVERIFY(until([&] { return sheet.box().has_value(); }));
        QVERIFY(shows(sheet.shownTexts(), QStringLiteral("טוענים…")));
        QCOMPARE(h.f.server.requestsTo("GET", "/api/expenses/whatsapp").value(0).target,
                 QByteArray("/api/expenses/whatsapp?open=1"));

        h.f.server.on("GET", "/api/expenses/whatsapp", json(waJson("PV-1")));
        QVERIFY(reloadsTo(clock, h.f, "/api/expenses/whatsapp", 2));
        // The box had a value before this reload, so the wait is for the code itself.
        QVERIFY(until([&] { return sheet.box() && sheet.box()->code == QStringLiteral("PV-1"); }));
        QVERIFY(sheet.qr() && sheet.qr()->hasCode());
        QCOMPARE(h.f.server.requestsTo("GET", "/api/expenses/whatsapp").value(1).target,
                 QByteArray("/api/expenses/whatsapp"));
        // No linked phones: no heading.
        QVERIFY(!shows(sheet.shownTexts(), QStringLiteral("מחוברים ל")));

        // A refresh without a code keeps the box shown.
        h.f.server.on("GET", "/api/expenses/whatsapp", json(waJson("")));
        QVERIFY(reloadsTo(clock, h.f, "/api/expenses/whatsapp", 3));
        // The answer without a code must have been handled before the check that the old code is
        // still there.
        QVERIFY(h.f.server.waitForIdle());
        Async::drain();
        QCOMPARE(sheet.box()->code, QStringLiteral("PV-1"));

        // Copying the number; sharing the link; WhatsApp Web with both query items.
        sheet.numberAction();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("053-555-0100"));
        QCOMPARE(toastText(*h.app), QStringLiteral("המספר הועתק"));
        sheet.openWeb();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].host(), QStringLiteral("web.whatsapp.com"));
        QCOMPARE(opened[0].path(), QStringLiteral("/send"));
        const QUrlQuery q(opened[0]);
        // The query carries the digits-only number, not the readable one with hyphens that was
        // copied.
        QCOMPARE(q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), QStringLiteral("972535550100"));
        QCOMPARE(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("חיבור לעסק PV-1"));
    }

    void webAndChatAddressesKeepTheirParts_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "972535550100" << "שלום";
        // Unencoded, the & would add a second phone item, the # would cut the query short and the
        // + could be read as a space.
        QTest::newRow("delimiters in text") << "972" << "a&phone=1#x+y?z";
        // The slash and question mark must stay data within the chat address: one path segment,
        // and no query.
        QTest::newRow("path in number") << "../evil?x=1" << "t";
    }
    void webAndChatAddressesKeepTheirParts()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        const QUrl web = MWhatsAppSheet::webUrl(number, text);
        QCOMPARE(web.scheme(), QStringLiteral("https"));
        QCOMPARE(web.path(), QStringLiteral("/send"));
        const QUrlQuery q(web);
        // More than two items would mean that a delimiter in the text had split it.
        QCOMPARE(q.queryItems().size(), 2);
        QCOMPARE(q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), number);
        QCOMPARE(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text);
        const std::optional<QUrl> chat = MWhatsAppSheet::chatUrl(number);
        QVERIFY(chat);
        QCOMPARE(chat->host(), QStringLiteral("wa.me"));
        QVERIFY(!chat->hasQuery());
        // Decoded, the path is one slash and then the number exactly as given.
        QCOMPARE(chat->path(QUrl::FullyDecoded), u'/' + number);
        // Counted in the encoded form, where a slash from the number appears as %2F; only the
        // leading one is left.
        QCOMPARE(chat->path(QUrl::FullyEncoded).count(u'/'), 1);
        // A blank number gives no address at all, so callers must check the optional before they
        // open it.
        QVERIFY(!MWhatsAppSheet::chatUrl(QStringLiteral(" ")));
    }

    // In Hebrew the prefix joins a Hebrew name directly but takes a hyphen before a Latin letter
    // or a digit. An empty name is replaced by the word for the business.
    void linkedHeading_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hebrew name") << "סטודיו" << "he" << "מחוברים לסטודיו";
        QTest::newRow("latin name in hebrew") << "Acme" << "he" << "מחוברים ל-Acme";
        QTest::newRow("digit first in hebrew") << "3D" << "he" << "מחוברים ל-3D";
        QTest::newRow("empty") << "" << "he" << "מחוברים לעסק";
    }
    void linkedHeading()
    {
        QFETCH(QString, name);
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        QCOMPARE(MWhatsAppSheet::linkedHeading(name, lang), shown);
        // In English no hyphen is added.
        ViewkitTest::useLang(QStringLiteral("en"));
        QVERIFY(!MWhatsAppSheet::linkedHeading(QStringLiteral("Acme"), QStringLiteral("en")).contains(QStringLiteral("-Acme")));
    }

    // One sheet goes through the linked state, an unlink and two tries at a replace, so the order
    // of the steps matters: each starts from the box the last one left.
    void linkedPhonesUnlinkAndReplace()
    {
        FakeClock clock;
        Host h;
        QVERIFY(h.start(QStringLiteral("Acme")));
        // The first phone has a plus, a space and a slash, which must all survive being put into a
        // request path. Its name is empty and it is marked as the user's own.
        const QByteArray links =
            R"("mine":true,"links":[{"phone":"+972 54/123","shown":"054-123","name":"","at":"2024-10-02T09:15:00Z","mine":true},)"
            R"({"phone":"972501112233","shown":"050-111-2233","name":"יוסי","at":"2024-11-20T16:40:00Z"}])";
        h.f.server.on("GET", "/api/expenses/whatsapp", json(waJson("PV-1", links)));
        MWhatsAppSheet sheet(*h.app, [] {}, &h.layer);
        QVERIFY(until([&] { return sheet.box().has_value(); }));
        const QStringList texts = sheet.shownTexts();
        QVERIFY(shows(texts, QStringLiteral("מחוברים ל-Acme")));
        QVERIFY(shows(texts, QStringLiteral("(את/ה)")));
        QVERIFY(shows(texts, QStringLiteral("הוואטסאפ שלך מחובר.")));
        // The characters U+2066 and U+2069 set the number and the date apart as left-to-right
        // text, so the Hebrew around them does not reorder their parts.
        QVERIFY(shows(texts, QChar(0x2066) + QStringLiteral("054-123") + QChar(0x2069) + QStringLiteral(" · מחובר מ-")
                                 + QChar(0x2066) + QStringLiteral("02/10/24") + QChar(0x2069)));
        QVERIFY(!sheet.qr()); // own phone linked: no QR and no steps
        sheet.numberAction();
        // value(0) gives an empty address when nothing was opened, so the comparison fails instead
        // of running past the list.
        QCOMPARE(opened.value(0), QUrl(QStringLiteral("https://wa.me/972535550100")));

        // Unlink: the confirmation stops refreshes; the phone travels percent-encoded.
        sheet.askUnlink(sheet.box()->links[0]);
        QCOMPARE(sheet.titleText()->text(), QStringLiteral("לנתק את המספר?"));
        // Three refresh times in one step: a loop still running would show up in the count below.
        clock.advance(std::chrono::milliseconds(MWhatsAppSheet::RELOAD_MS * 3));
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.count("GET", "/api/expenses/whatsapp"), 1);
        h.f.server.on("DELETE", "/api/expenses/whatsapp/links/*", json("{}"));
        // Set before the click, because the sheet reads the box again by itself once the unlink
        // has succeeded.
        h.f.server.on("GET", "/api/expenses/whatsapp", json(waJson("")));
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
        QVERIFY(until([&] { return !sheet.asking(); }));
        // In the path + becomes %2B, the space %20 and / %2F; a bare slash would have split the
        // phone into two path segments.
        QCOMPARE(h.f.server.requestsTo("DELETE", "/api/expenses/whatsapp/links/*").value(0).target,
                 QByteArray("/api/expenses/whatsapp/links/%2B972%2054%2F123"));
        QCOMPARE(toastText(*h.app), QStringLiteral("המספר נותק"));
        // The read after an unlink is taken even without a code, and is plain.
        QCOMPARE(sheet.box()->code, QString());
        QCOMPARE(h.f.server.requestsTo("GET", "/api/expenses/whatsapp").value(1).target,
                 QByteArray("/api/expenses/whatsapp"));

        // A failed replace keeps the confirmation and tells the server's words.
        sheet.askToReplace();
        h.f.server.on("POST", "/api/expenses/whatsapp/replace", ScriptedReply::error(500, "x", "לא הצלחנו להחליף"));
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
        // In this sheet isBusy() is the sign that a request is running, while replacing() says
        // which confirmation is shown. It therefore stays true after the failure, unlike its
        // namesake in the mailbox sheet.
        QVERIFY(until([&] { return !sheet.isBusy(); }));
        QVERIFY(sheet.replacing());
        QCOMPARE(sheet.titleText()->text(), QStringLiteral("להחליף את קוד החיבור?"));
        QCOMPARE(toastText(*h.app), QStringLiteral("לא הצלחנו להחליף"));
        h.f.server.on("POST", "/api/expenses/whatsapp/replace", json(waJson("PV-2")));
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
        QVERIFY(until([&] { return !sheet.asking(); }));
        // The new code is taken from the reply to the replace; the box route still answers without
        // one.
        QCOMPARE(sheet.box()->code, QStringLiteral("PV-2"));
        QCOMPARE(toastText(*h.app), QStringLiteral("קוד החיבור הוחלף"));
    }

    // The box has a code but an empty link. The share button is there but disabled, and the QR
    // view has nothing to draw, so both depend on the link and not on the code.
    void shareNeedsALink()
    {
        Host h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses/whatsapp",
                      json(R"({"number":"1","numberShown":"1","code":"PV-9","text":"t","link":""})"));
        MWhatsAppSheet sheet(*h.app, [] {}, &h.layer);
        // The button does not exist until the box has loaded, so the wait is for the pointer.
        QVERIFY(until([&] { return sheet.shareButton() != nullptr; }));
        QVERIFY(sheet.shareButton()->disabled());
        QVERIFY(!sheet.qr()->hasCode());
    }

    // The demo answers both sheets as a signed-in user sees them: the mailbox with
    // its "+" part, a Gmail code on the first reload, a replace that drops it; the
    // WhatsApp box with two linked phones, one unlinked, and a new link code.
    void sheetsAgainstTheDemo()
    {
        // The demo's reloads also wait on this clock, so the Gmail code arrives without real
        // waiting.
        FakeClock clock;
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
        // An empty outcome means that the login succeeded.
        QCOMPARE(outcomeOf(m.login(QStringLiteral("dana@example.com"), QStringLiteral("pw"))), QString());
        // Both conditions are needed, since the sheets are for a business that must have been
        // loaded.
        QVERIFY(until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business(); }));
        QWidget layer;
        layer.resize(720, 900);
        {
            // Each sheet has its own block, so the mailbox sheet and its reload loop are gone
            // before the next sheet opens.
            MMailboxSheet sheet(m, [] {}, &layer);
            QVERIFY(until([&] { return sheet.mailbox().has_value(); }));
            const QString first = sheet.mailbox()->address;
            QCOMPARE(MMailboxSheet::addressParts(first).size(), 3);
            QVERIFY(!sheet.mailbox()->gmail);
            // The next count is worked out from the reads so far, so the test does not depend on
            // how many there were.
            const int reads = f.count("GET", "/api/expenses/mailbox");
            QVERIFY(reloadsTo(clock, f, "/api/expenses/mailbox", reads + 1));
            QVERIFY(until([&] { return sheet.forwardingOpen(); }));
            QVERIFY(sheet.mailbox()->gmail);
            sheet.askReplace();
            sheet.confirmReplace();
            QVERIFY(until([&] { return !sheet.asking(); }));
            // The demo makes up its addresses, so the test compares with the earlier one instead
            // of a fixed text.
            QVERIFY(sheet.mailbox()->address != first);
            QVERIFY(!sheet.mailbox()->gmail);
        }
        {
            MWhatsAppSheet sheet(m, [] {}, &layer);
            QVERIFY(until([&] { return sheet.box().has_value(); }));
            QCOMPARE(sheet.box()->links.size(), 2);
            const QString code = sheet.box()->code;
            QVERIFY(!code.isEmpty());
            QVERIFY(sheet.qr()->hasCode());
            // links[0] belongs to the box the sheet holds, and that box is replaced after the
            // unlink; it is used here only to start the question.
            sheet.askUnlink(sheet.box()->links[0]);
            sheet.yes();
            QVERIFY(until([&] { return !sheet.asking(); }));
            // Two phones less the one unlinked.
            QCOMPARE(sheet.box()->links.size(), 1);
            sheet.askToReplace();
            sheet.yes();
            QVERIFY(until([&] { return !sheet.asking(); }));
            QVERIFY(sheet.box()->code != code);
            QCOMPARE(sheet.box()->links.size(), 1); // linked phones stay
        }
    }

    // Covers the picture made from a text, and then how the widget draws it.
    void qrEncodesEveryByte()
    {
        const QImage a = MQrImage::code(QStringLiteral("https://wa.me/1?text=שלום"));
        QVERIFY(!a.isNull());
        // The same text must give the same picture each time.
        QCOMPARE(a, MQrImage::code(QStringLiteral("https://wa.me/1?text=שלום")));
        // An empty text gives a null image rather than a code of nothing.
        QVERIFY(MQrImage::code(QString()).isNull());
        // Bytes after a NUL still count: two texts that differ only there differ in code.
        const QString head = QStringLiteral("abc") + QChar(0);
        // If the text were cut at the NUL, both would be encoded as abc and the pictures would be
        // equal.
        QVERIFY(MQrImage::code(head + u'x') != MQrImage::code(head + u'y'));
        // Drawn enlarged, only black and white: no smoothing between modules; white in dark.
        ViewkitTest::useDark(true);
        MQrImage view(QStringLiteral("https://wa.me/972535550100"));
        view.resize(136, 136);
        const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // From 20 up to 113 in steps of 3 makes 32 points each way, 1024 in all. Smoothing would
        // leave greys at module edges, and a grid this dense would meet some of them.
        for (int y = 20; y < 116; y += 3)
            for (int x = 20; x < 116; x += 3) {
                const QRgb px = drawn.pixel(x, y);
                QVERIFY(px == qRgb(0, 0, 0) || px == qRgb(255, 255, 255));
            }
        // Four pixels from the left edge at half height lies in the border, which must stay white
        // in the dark theme so that the code can be scanned.
        QCOMPARE(drawn.pixel(4, 68), qRgb(255, 255, 255)); // the white border
    }

    // Small checks without a server: a tip puts a bullet before its line, and a row made without a
    // second text has no widget for it, so callers must check for null.
    void tipAndRowViews()
    {
        InboxTip tip({QStringLiteral("שורה אחת")}, {});
        QCOMPARE(tip.shownLines(), QStringList{QStringLiteral("• שורה אחת")});
        InboxRow bare(Icons::Mail(), QStringLiteral("כותרת"));
        QVERIFY(!bare.subText());
        InboxLink link(QStringLiteral("העתקה"), 14.3, [] {});
        // The link draws its text at 0.85 of the size given: 14.3 becomes 12.155.
        QCOMPARE(link.textSize(), 14.3 * 0.85);
    }

    // Two languages by two themes by three pictures makes twelve.
    void shots()
    {
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (bool dark : {false, true}) {
                // Language and theme are set before the Host and sheet are made, so the widgets
                // are built with them.
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                {
                    Host h;
                    QVERIFY(h.start());
                    // The reply has mails over the limit and a Gmail code, so one picture covers
                    // both the warning and the open forwarding section.
                    h.f.server.on("GET", "/api/expenses/mailbox",
                                  json(mailboxJson("studio+k7m2q@in.pelvo.example",
                                                   R"("overCap":4,"gmail":{"code":"586 214 907","from":"dana.levi@gmail.com"})")));
                    MMailboxSheet sheet(*h.app, [] {}, &h.layer);
                    sheet.setGeometry(h.layer.rect());
                    sheet.show();
                    QVERIFY(until([&] { return sheet.mailbox().has_value(); }));
                    h.shot(QStringLiteral("mailbox"), lang, dark);
                    // The same sheet goes on to its confirmation, so the second picture needs no
                    // further reply.
                    sheet.askReplace();
                    h.shot(QStringLiteral("mailbox-replace"), lang, dark);
                }
                {
                    Host h;
                    QVERIFY(h.start());
                    // Neither phone is marked as the user's own, so this is the other side of the
                    // case in linkedPhonesUnlinkAndReplace. One phone has a name and one has none,
                    // so both kinds of row are drawn.
                    h.f.server.on("GET", "/api/expenses/whatsapp",
                                  json(waJson("PV-4821",
                                              R"("links":[{"phone":"972541234567","shown":"054-123-4567","name":"יוסי כהן","at":"2024-10-02T09:15:00Z"},)"
                                              R"({"phone":"972501112233","shown":"050-111-2233","name":"","at":"2024-11-20T16:40:00Z","mine":false}])")));
                    MWhatsAppSheet sheet(*h.app, [] {}, &h.layer);
                    sheet.setGeometry(h.layer.rect());
                    sheet.show();
                    QVERIFY(until([&] { return sheet.box().has_value(); }));
                    h.shot(QStringLiteral("whatsapp"), lang, dark);
                }
            }
        }
    }
};

PELVO_TEST_MAIN(TestInboxSheets)
#include "tst_inboxsheets.moc"

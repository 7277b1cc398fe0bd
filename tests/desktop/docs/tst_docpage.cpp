// The page of one document driven through its widgets over real sockets: loading
// and retry, the follow-up actions making drafts that open in the editor, the
// quote decision, the cancel request from a list, the download through the save
// step, the PDF pane's fallbacks; the rules the page chooses by as tables; and
// pictures of the page in its main states in both languages and appearances.

#include "desktop/docs/DocPageTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"

#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MText.h"
#include "Shared/Icons.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Docs/DiChip.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Docs/DiFootBtn.h"
#include "Desktop/Docs/DocActBtn.h"
#include "Desktop/Docs/DocTotalsCard.h"
#include "Desktop/Docs/MTickMark.h"
#include "Desktop/Docs/DocNoteBox.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Icons/MirulLogo.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Style/RubikFont.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>

using namespace DocPageTest;

namespace {

// Builds the Doc the rule tables work on by the route the page's own data takes: docAnswer writes
// a whole server answer, it is parsed, and the "document" object inside is read. The members given
// vary the fixture's default document, so an empty object yields what the tables call an open
// invoice.
Doc docFrom(const QJsonObject &members)
{
    return Doc::of(*parsed(docAnswer(QStringLiteral("x"), members)).obj("document"));
}

// Signed in and permissions are set apart, because the rules take both: a signed-in user with few
// rights and no user at all are different rows below. Repeated keys collapse in the set.
DocPageRules::Rights rightsOf(const QStringList &keys, bool signedIn = true)
{
    DocPageRules::Rights r;
    r.signedIn = signedIn;
    r.permissions = QSet<QString>(keys.cbegin(), keys.cend());
    return r;
}

} // namespace

// The slots with tables call DocPageRules directly and need neither a server nor a window. The
// slots that open a PageWindow start a PageFixture first and serve the routes before the window
// exists, since the page begins loading when it opens. Language, appearance, FilePanels::hooks()
// and MDocPage::voidNext outlive a single test, so a test that changes one of them puts it back.
class TstDocPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots. The expected strings below are Hebrew, so
    // Hebrew is the starting language, and a test that switches has to return to it.
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void paneWidth_data();
    void paneWidth();
    void followActions_data();
    void followActions();
    void donationNotice();
    void clientDelivery_data();
    void clientDelivery();
    void paneShow_data();
    void paneShow();

    void actionButtons();
    void noteBoxStates();
    void totalsCard();

    void loadFailsThenRetries();
    void draftsOpenTheEditor();
    void draftPageLeadsToTheEditor();
    void backNamesWhereItLeads_data();
    void backNamesWhereItLeads();
    void quoteWithCoveredLines();
    void quoteDecision();
    void creditOffersTheCancelLeft_data();
    void creditOffersTheCancelLeft();
    void voidNextOpensOnce();
    void downloadThroughSaveStep();
    void pdfFallbacks();
    void shots();
};

// The rows agree with one formula: the room less 434, kept between 300 and 746. So 800 − 434 =
// 366, 700 − 434 = 266 is raised to 300, and both 1500 and 3000 stop at 746. A room of 0 means
// nothing is measured yet and gives 480, not the lower limit.
void TstDocPage::paneWidth_data()
{
    QTest::addColumn<qreal>("room");
    QTest::addColumn<qreal>("width");
    QTest::newRow("not measured") << 0.0 << 480.0;
    QTest::newRow("wide") << 1500.0 << 746.0;
    QTest::newRow("800") << 800.0 << 366.0;
    QTest::newRow("raised to 300") << 700.0 << 300.0;
    QTest::newRow("beyond the column") << 3000.0 << 746.0;
}

void TstDocPage::paneWidth()
{
    QFETCH(qreal, room);
    QFETCH(qreal, width);
    QCOMPARE(DocPageRules::paneWidth(room), width);
}

// The expected keys are compared as a list, so a row fixes the order of the actions as well as
// which ones there are. An empty entity means that no business is known.
void TstDocPage::followActions_data()
{
    QTest::addColumn<QJsonObject>("doc");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<bool>("originalFailed");
    QTest::addColumn<QStringList>("keys");

    const QStringList all = ALL_RIGHTS;
    QTest::newRow("open invoice") << QJsonObject{} << all << true << "osek_murshe" << false
                                  << QStringList{"copy", "credit", "receipt", "download"};
    // A paid total of 1180 covers the default invoice, so nothing is left to receive: "receipt"
    // goes while "copy" and "credit" stay.
    QTest::newRow("paid invoice") << QJsonObject{{"paidTotal", "1180"}} << all << true << "osek_murshe" << false
                                  << QStringList{"copy", "credit", "download"};
    // The same open invoice as in the first row; only the entity type differs, and only "credit"
    // drops out.
    QTest::newRow("exempt dealer: no credit") << QJsonObject{} << all << true << "osek_patur" << false
                                              << QStringList{"copy", "receipt", "download"};
    // The sign of the paid total decides here. At −100 a receipt can be neither copied nor voided,
    // while the next row's 100 allows both.
    QTest::newRow("minus receipt") << QJsonObject{{"type", "receipt"}, {"paidTotal", "-100"}} << all << true << ""
                                   << false << QStringList{"download"};
    QTest::newRow("receipt") << QJsonObject{{"type", "receipt"}, {"paidTotal", "100"}} << all << true << "" << false
                             << QStringList{"copy", "void", "download"};
    QTest::newRow("donation cancel") << QJsonObject{{"type", "donation_cancel"}} << all << true << "" << false
                                     << QStringList{"download"};
    QTest::newRow("donation receipt") << QJsonObject{{"type", "donation_receipt"}} << all << true << "" << false
                                      << QStringList{"copy", "void", "download"};
    // A quote leads to an invoice and a proforma, in the next row, to a receipt; neither offers
    // the other's step, nor a credit.
    QTest::newRow("quote") << QJsonObject{{"type", "quote"}} << all << true << "osek_murshe" << false
                           << QStringList{"copy", "invoice", "download"};
    QTest::newRow("proforma: no invoice here") << QJsonObject{{"type", "proforma"}} << all << true << "osek_murshe"
                                               << false << QStringList{"copy", "receipt", "download"};
    QTest::newRow("no user") << QJsonObject{} << QStringList{} << false << "" << false << QStringList{"download"};
    // A draft offers no download, and its first action is the edit. Both actions depend on rights:
    // the next row has only the rights to view and send, and its list is empty.
    QTest::newRow("draft: edited in the editor") << QJsonObject{{"status", "draft"}} << all << true << "" << false
                                                 << QStringList{"edit", "copy"};
    QTest::newRow("draft without the right to draft")
        << QJsonObject{{"status", "draft"}} << QStringList{"documents.view", "documents.send"} << true << "" << false
        << QStringList{};
    // An imported draft that has its original file can be downloaded, unlike a plain draft, but
    // not copied. The two rows that use it differ only in originalFailed: once the original has
    // failed, "download" goes too and just "edit" is left.
    const QJsonObject imported{{"status", "draft"}, {"origin", "imported"},
                               {"imported", QJsonObject{{"source", "csv"}, {"original", true}}}};
    QTest::newRow("imported original") << imported << all << true << "" << false
                                       << QStringList{"edit", "download"};
    QTest::newRow("imported original failed") << imported << all << true << "" << true << QStringList{"edit"};
    // Compared with the plain receipt above, only "void" is gone; a receipt that is already void
    // can still be copied and downloaded.
    QTest::newRow("voided receipt") << QJsonObject{{"type", "receipt"}, {"status", "void"}} << all << true << ""
                                    << false << QStringList{"copy", "download"};
}

void TstDocPage::followActions()
{
    QFETCH(QJsonObject, doc);
    QFETCH(QStringList, rights);
    QFETCH(bool, signedIn);
    QFETCH(QString, entity);
    QFETCH(bool, originalFailed);
    QFETCH(QStringList, keys);
    std::optional<Business> biz;
    // An empty entity leaves biz as nullopt, which is not the same input as a Business whose type
    // is an empty string.
    if (!entity.isEmpty()) {
        biz = Business();
        biz->entityType = entity;
    }
    QCOMPARE(DocPageRules::followActions(docFrom(doc), rightsOf(rights, signedIn), biz, originalFailed), keys);
}

// A notice is built from three things: the document's own status can rule it out, the donation's
// state picks the title and detail, and the user's rights decide whether reporting is offered. The
// cases change one of these at a time.
void TstDocPage::donationNotice()
{
    const auto notice = [](const QJsonObject &members, const QStringList &rights) {
        return DocPageRules::donationNotice(docFrom(members), rightsOf(rights));
    };
    // With no "donation" member there is no state to speak of, so there is no notice.
    const QJsonObject donation{{"type", "donation_receipt"}};
    QVERIFY(!notice(donation, ALL_RIGHTS));
    // The status wins over the donation's state: missing_id gives a notice on a standing receipt,
    // as shown further down, but none on a cancelled one.
    QJsonObject cancelled = donation;
    cancelled.insert("status", "cancelled");
    cancelled.insert("donation", QJsonObject{{"state", "missing_id"}});
    QVERIFY(!notice(cancelled, ALL_RIGHTS));

    QJsonObject reported = donation;
    reported.insert("donation", QJsonObject{{"state", "reported"}, {"confirmation", ""}});
    auto n = notice(reported, ALL_RIGHTS);
    // This check ends the test when there is no notice, before the lines after it dereference the
    // optional.
    QVERIFY(n);
    QCOMPARE(n->title, QStringLiteral("התרומה דווחה לרשות המיסים"));
    // The confirmation is empty, so the detail is the label with its trailing space and nothing
    // after it; the line is not dropped.
    QCOMPARE(n->detail, QStringLiteral("מספר אישור "));
    QVERIFY(!n->report);

    // For missing_id the detail is the message that came with the donation, not a text of the
    // rule's own, and both ways on are offered: report and anonymous.
    QJsonObject missing = donation;
    missing.insert("donation", QJsonObject{{"state", "missing_id"}, {"message", QStringLiteral("חסר מספר זהות")}});
    n = notice(missing, ALL_RIGHTS);
    QCOMPARE(n->title, QStringLiteral("התרומה לא דווחה לרשות המיסים"));
    QCOMPARE(n->detail, QStringLiteral("חסר מספר זהות"));
    QVERIFY(n->report && n->anonymous);
    // With the view right alone the notice still exists, which the dereference relies on; only its
    // report offer is off.
    QVERIFY(!notice(missing, {QStringLiteral("documents.view")})->report);

    // A pending cancellation can be reported but has no anonymous choice, unlike the donation
    // receipt with missing_id above.
    QJsonObject pending{{"type", "donation_cancel"}, {"donation", QJsonObject{{"state", "pending"}}}};
    n = notice(pending, ALL_RIGHTS);
    QCOMPARE(n->title, QStringLiteral("הדיווח לרשות המיסים ממתין"));
    QVERIFY(n->report && !n->anonymous);
    QJsonObject notNeeded{{"type", "donation_cancel"}, {"donation", QJsonObject{{"state", "not_needed"}}}};
    QCOMPARE(notice(notNeeded, ALL_RIGHTS)->title, QStringLiteral("אין צורך לדווח את הביטול"));
    QVERIFY(!notice(notNeeded, ALL_RIGHTS)->report);
}

// The rows pin which fact wins when several hold. No delivery at all beats any opens; an open
// beats a bounce; a failed status beats a delivery time; and only then do delivered and plain sent
// come in.
void TstDocPage::clientDelivery_data()
{
    QTest::addColumn<QJsonArray>("deliveries");
    QTest::addColumn<int>("opens");
    QTest::addColumn<QString>("text");
    // Three opens are counted, yet the text says that nothing was sent, because the list of
    // deliveries is empty.
    QTest::newRow("none, opened") << QJsonArray{} << 3 << QStringLiteral("עוד לא נשלח");
    QTest::newRow("bounced, opened") << QJsonArray{QJsonObject{{"status", "bounced"}}} << 1 << QStringLiteral("נפתח");
    QTest::newRow("failed though delivered")
        << QJsonArray{QJsonObject{{"status", "failed"}, {"deliveredAt", "2026-12-01T10:00:00Z"}}} << 0
        << QStringLiteral("השליחה נכשלה");
    QTest::newRow("sent") << QJsonArray{QJsonObject{{"status", "queued"}}} << 0 << QStringLiteral("נשלח");
    // The first delivery's two opens are ignored: the last entry has none, so the answer is
    // "sent", not "opened".
    QTest::newRow("only the last counts")
        << QJsonArray{QJsonObject{{"status", "sent"}, {"opens", 2}}, QJsonObject{{"status", "sent"}}} << 0
        << QStringLiteral("נשלח");
    // The value "x" is no date and still reads as delivered, so it is the presence of deliveredAt
    // that matters here, not its value as a time.
    QTest::newRow("delivered") << QJsonArray{QJsonObject{{"status", "sent"}, {"deliveredAt", "x"}}} << 0
                               << QStringLiteral("נמסר");
}

// Goes through DocDetail rather than Doc, because deliveries and opens stand beside the document
// in the answer, not inside it. The opens given by a row are those of the page; those of the PDF
// are held at 0.
void TstDocPage::clientDelivery()
{
    QFETCH(QJsonArray, deliveries);
    QFETCH(int, opens);
    QFETCH(QString, text);
    const DocDetail detail = DocDetail::of(
        parsed(docAnswer(QStringLiteral("x"), {}, {},
                         QJsonObject{{"deliveries", deliveries}, {"opens", QJsonObject{{"page", opens}, {"pdf", 0}}}})));
    QCOMPARE(DocPageRules::clientDelivery(detail), text);
}

// Each row is a document with six flags for what the pane holds at that moment. Several flags can
// be true together, so the rows are about precedence: which of the things at hand is shown.
void TstDocPage::paneShow_data()
{
    using Show = DocPageRules::PaneShow;
    QTest::addColumn<QJsonObject>("doc");
    QTest::addColumn<QList<bool>>("state"); // void pdf, void error, original, original failed, real, real error
    QTest::addColumn<int>("show");
    const QJsonObject voided{{"type", "receipt"}, {"status", "void"}};
    const QJsonObject imported{{"origin", "imported"}, {"imported", QJsonObject{{"source", "csv"}, {"original", true}}}};
    // Both the void copy and the real PDF are there, and the void copy wins.
    QTest::newRow("void copy") << voided << QList<bool>{true, false, false, false, true, false} << int(Show::voidPages);
    // A voided receipt whose void copy failed shows that error even though the real PDF is at
    // hand; it does not fall back to the document as it was.
    QTest::newRow("void error beats the real pdf")
        << voided << QList<bool>{false, true, false, false, true, false} << int(Show::voidError);
    QTest::newRow("void, nothing yet: placeholder") << voided << QList<bool>{false, false, false, false, false, false}
                                                    << int(Show::placeholder);
    // The same void status with an imported origin: the void copy is passed over although its flag
    // is set, and the real PDF is shown.
    QJsonObject importedVoid = voided;
    importedVoid.insert("origin", "imported");
    QTest::newRow("imported void: no void copy")
        << importedVoid << QList<bool>{true, false, false, false, true, false} << int(Show::realPages);
    QTest::newRow("original") << imported << QList<bool>{false, false, true, false, true, false}
                              << int(Show::originalPages);
    // The failure flag alone does not take the original away while the document is issued: with
    // the original still held, it is shown ahead of the real PDF.
    QTest::newRow("failed original still shown while issued")
        << imported << QList<bool>{false, false, true, true, true, false} << int(Show::originalPages);
    // For a draft the failure does count. A failed original gives way to the draft's note, while
    // an original that has not failed is still shown.
    QJsonObject importedDraft = imported;
    importedDraft.insert("status", "draft");
    QTest::newRow("failed original of a draft: the draft's note")
        << importedDraft << QList<bool>{false, false, true, true, false, false} << int(Show::draftNote);
    QTest::newRow("original of a draft") << importedDraft << QList<bool>{false, false, true, false, false, false}
                                         << int(Show::originalPages);
    // All six flags are false here, as in the placeholder row above. There the voided receipt
    // waits for something to come; a draft has nothing on its way, so its note is the answer.
    QTest::newRow("draft: its note, never the placeholder")
        << QJsonObject{{"status", "draft"}} << QList<bool>{false, false, false, false, false, false}
        << int(Show::draftNote);
    QTest::newRow("real error") << QJsonObject{} << QList<bool>{false, false, false, false, false, true}
                                << int(Show::realError);
}

void TstDocPage::paneShow()
{
    QFETCH(QJsonObject, doc);
    QFETCH(QList<bool>, state);
    QFETCH(int, show);
    // The flags are matched by position, so each row must give exactly six, in the order written
    // beside the column. A swapped pair would still compile and test another case.
    const DocPageRules::PaneState s{state[0], state[1], state[2], state[3], state[4], state[5]};
    QCOMPARE(int(DocPageRules::paneShow(docFrom(doc), s)), show);
}

// Covers how the page's small controls act and look without a page or a server around them. The
// first button is red and disabled, the second is neither, so the two show that colour and clicks
// follow separate settings.
void TstDocPage::actionButtons()
{
    // One counter serves the callbacks of several buttons. The click on the enabled button brings
    // it to 1, and it has to stay at 1 through the later clicks on the busy ones.
    int runs = 0;
    QWidget host;
    host.resize(400, 200);
    auto *off = new DocActBtn(QStringLiteral("ביטול הקבלה"), VOID_ICON(), true, true, [&] { ++runs; }, &host);
    auto *on = new DocActBtn(QStringLiteral("שכפול"), Icons::Copy(), false, false, [&] { ++runs; }, &host);
    off->setGeometry(0, 0, 180, 44);
    on->setGeometry(0, 50, 180, 44);
    host.show();
    QTest::mouseClick(off, Qt::LeftButton);
    QCOMPARE(runs, 0);
    QTest::mouseClick(on, Qt::LeftButton);
    QCOMPARE(runs, 1);
    ViewkitTest::hover(off, true);
    QCOMPARE(off->fillColor(), W::c().raised.now()); // a disabled button does not brighten
    // The label keeps its danger colour while the button is disabled; the next two lines pin that
    // colour's value in each appearance.
    QCOMPARE(off->labelColor(), W::c().danger.now());
    QCOMPARE(W::c().danger.light(), QColor::fromRgba(0xFFB3261E));
    QCOMPARE(W::c().danger.dark(), QColor::fromRgba(0xFFEC928E));
    // A long title shrinks to no less than 80 % before it is cut.
    auto *longer = new DocActBtn(QStringLiteral("חשבונית מס על כמה תעודות משלוח ועוד הרבה"), Icons::Copy(), false, false,
                                 {}, &host);
    // At 150 points wide the title does not fit at its full size of 11.9, so it must have shrunk,
    // yet not below 11.9 × 0.8 = 9.52. The tiny allowance absorbs the rounding of the
    // floating-point product.
    longer->setGeometry(0, 100, 150, 44);
    QVERIFY(longer->titleSize() < 11.9);
    QVERIFY(longer->titleSize() >= 11.9 * 0.8 - 1e-9);
    QCOMPARE(VOID_ICON().strokeWidth, 2.0);
    QCOMPARE(VOID_ICON().paths.size(), 2);

    // Busy and dimmed are different states. This button is busy: it drops clicks and shows its
    // spinner at full opacity. The one named dim further down is at 0.45.
    auto *lift = new LiftBtn(QStringLiteral("אושרה"), true, true, false, std::nullopt, [&] { ++runs; }, &host);
    lift->move(200, 0);
    lift->show();
    QTest::mouseClick(lift, Qt::LeftButton);
    QCOMPARE(runs, 1); // busy ignores clicks
    QCOMPARE(lift->opacity(), 1.0);
    // isVisibleTo asks whether the spinner would show if the button did, so the answer does not
    // depend on whether the window is on screen.
    QVERIFY(lift->spinner()->isVisibleTo(lift));
    // A width that is given replaces the one measured from the title: a short word still asks for
    // 120.
    auto *wide = new LiftBtn(QStringLiteral("כן"), false, false, false, 120.0, {}, &host);
    QCOMPARE(wide->sizeHint().width(), 120);
    auto *dim = new LiftBtn(QStringLiteral("כן"), false, false, true, std::nullopt, {}, &host);
    QCOMPARE(dim->opacity(), 0.45);

    // A busy grey button must ignore its click as well, and its spinner takes the ink colour. The
    // red kind below has a fixed fill with a white label.
    auto *foot = new DiFootBtn(QStringLiteral("ביטול"), DiFootBtn::Kind::grey, true, false, [&] { ++runs; }, &host);
    foot->setGeometry(200, 60, 180, 48);
    QCOMPARE(foot->spinner()->color().light(), W::c().ink.light());
    QTest::mouseClick(foot, Qt::LeftButton);
    QCOMPARE(runs, 1);
    auto *red = new DiFootBtn(QStringLiteral("ביטול הקבלה"), DiFootBtn::Kind::red, false, false, {}, &host);
    QCOMPARE(red->fillColor(), QColor::fromRgba(0xFFD93025));
    QCOMPARE(red->labelColor(), W::c().white.now());

    auto *chip = new DiChip(QStringLiteral("יש עליה חשבונית מס"), &host);
    QCOMPARE(chip->text(), QStringLiteral("יש עליה חשבונית מס"));
    QVERIFY(chip->sizeHint().width() > 20);
    auto *tick = new MTickMark(false, &host);
    QCOMPARE(tick->sizeHint(), QSize(20, 20));
}

// The third argument of DocNoteBox is the answer being sent, if there is one. Any value disables
// both buttons, but only the button whose answer it names turns busy, so the boxes here try none,
// a matching one and one that matches neither.
void TstDocPage::noteBoxStates()
{
    QStringList decided;
    const auto decide = [&](const QString &d) { decided << d; };
    DocNoteBox waiting(DocRules::Note::waiting(), true, std::nullopt, decide);
    waiting.show();
    QVERIFY(waiting.approveButton() && waiting.declineButton());
    QTest::mouseClick(waiting.declineButton(), Qt::LeftButton);
    QCOMPARE(decided, QStringList{QStringLiteral("declined")});

    DocNoteBox sending(DocRules::Note::waiting(), true, QStringLiteral("approved"), decide);
    QVERIFY(sending.approveButton()->busy() && !sending.declineButton()->busy());
    QVERIFY(sending.approveButton()->disabled() && sending.declineButton()->disabled());
    // An answer that neither button stands for: no spinner on either, yet the approve button is
    // disabled, since something is still being sent.
    DocNoteBox other(DocRules::Note::waiting(), true, QStringLiteral("other"), decide);
    QVERIFY(!other.approveButton()->busy() && !other.declineButton()->busy() && other.approveButton()->disabled());

    // Without the right to decide, the text of the note stays and only the buttons go.
    DocNoteBox noRight(DocRules::Note::waiting(), false, std::nullopt, decide);
    QVERIFY(!noRight.approveButton());
    QVERIFY(noRight.body());
    // A decided quote with nothing written beside the answer shows its headline alone: an empty
    // text makes no body widget.
    DocNoteBox declined(DocRules::Note::decided(false, QString()), true, std::nullopt, decide);
    QVERIFY(!declined.body() && !declined.approveButton());
    QCOMPARE(declined.headline()->text(), QStringLiteral("ההצעה נדחתה"));
    QCOMPARE(declined.wash(), QColor::fromRgba(0xFFF3E5E4));

    DocNoteBox voided(DocRules::Note::voided(QString(), QStringLiteral("12AB")), true, std::nullopt, decide);
    QVERIFY(!voided.body());
    QVERIFY(voided.confirmation());
    // The number stands between U+2066 and U+2069, the Unicode marks that isolate a left-to-right
    // run. Without them the digits and Latin letters of "12AB" could be reordered by the Hebrew
    // around them.
    QVERIFY(voided.confirmation()->text().endsWith(QString(QChar(0x2066)) + QStringLiteral("12AB") + QChar(0x2069)));
    // The opposite pair to the box above: a reason without a confirmation number gives a body and
    // no confirmation line.
    DocNoteBox noConfirm(DocRules::Note::voided(QStringLiteral("טעות"), QString()), true, std::nullopt, decide);
    QVERIFY(!noConfirm.confirmation());
    QCOMPARE(noConfirm.body()->text(), QStringLiteral("טעות"));
}

// A card with no rows has no child widgets. With rows, each one has a label, and an amount is made
// only where the row has a value: two labels and one amount here.
void TstDocPage::totalsCard()
{
    DocTotalsCard empty({});
    QCOMPARE(empty.findChildren<QWidget *>().size(), 0);
    // The rate row has no value, so its label stands alone in the muted colour; the row below it
    // has 50 and a danger label. Both name USD as their currency, which is not the sign that the
    // amount ends up showing.
    DocRules::TotalRow rate{QStringLiteral("שער"), std::nullopt, QStringLiteral("USD"), true, true, true, false, false};
    DocRules::TotalRow due{QStringLiteral("יתרה"), Decimal(50), QStringLiteral("USD"), true, false, true, true, false};
    DocTotalsCard card({rate, due});
    card.show();
    QCOMPARE(card.rows().size(), 2);
    QList<MText *> texts = card.findChildren<MText *>();
    // Also guards the first() and last() below, which need a list that is not empty.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.first()->color().light(), W::c().muted.light()); // no value: the label alone
    QCOMPARE(texts.last()->color().light(), W::c().danger.light());
    const QList<AgorotAmount *> amounts = card.findChildren<AgorotAmount *>();
    QCOMPARE(amounts.size(), 1);
    QVERIFY(amounts.first()->text().contains(QStringLiteral("₪"))); // an ils row shows shekels
}

// Two failures with different outcomes. When nothing has been loaded yet, the error takes the
// place of the whole body; when a document is already shown, the error is recorded beside it and
// the panel stays.
void TstDocPage::loadFailsThenRetries()
{
    PageFixture fx;
    QVERIFY(fx.start());
    // A queued reply is used up by one request and goes ahead of the standing route that serve
    // sets up. The first load therefore meets the 500, and the retry gets the document.
    fx.f.server.queue("GET", "/api/documents/d1",
                      {ScriptedReply::error(500, QStringLiteral("server_error"), QStringLiteral("השרת לא זמין כרגע."))});
    fx.serve(QStringLiteral("d1"), docAnswer(QStringLiteral("d1"), {}));
    PageWindow w(*fx.app, QStringLiteral("d1"));
    // Looks at the body afresh on each call, because the page swaps it between states. The cast
    // gives null whenever the body is something other than an error.
    auto error = [&] { return qobject_cast<MError *>(w.page->body()); };
    QTRY_VERIFY(error() != nullptr);
    QVERIFY(!w.page->panel());
    QTest::mouseClick(error()->retryButton(), Qt::LeftButton);
    QVERIFY(w.loaded());
    QVERIFY(w.panel()->texts().contains(QStringLiteral("ייעוץ עסקי")));
    // The received PDF is asked for once and drawn.
    QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("real"));
    QTRY_VERIFY(!w.page->pdfPane()->realPages()->pages().isEmpty());
    // Exactly one request: the load that failed asked for no PDF, and the load that succeeded
    // asked once.
    QCOMPARE(fx.sent("POST", "/api/documents/d1/view-pdf").size(), 1);

    // A failed reload keeps the document on screen.
    fx.f.server.queue("GET", "/api/documents/d1", {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("תקלה"))});
    // Reloads through the model, as there is no retry button on a page that shows its document.
    w.page->model().load();
    QTRY_VERIFY(w.page->model().error().has_value());
    QVERIFY(w.page->panel());
}

// A follow-up posts a new document that names its source in basedOnId, then opens the id it got
// back in the editor. The reply holds only that id, so new1 is served as well, for whatever loads
// it afterwards.
void TstDocPage::draftsOpenTheEditor()
{
    PageFixture fx;
    QVERIFY(fx.start());
    fx.serve(QStringLiteral("d1"), docAnswer(QStringLiteral("d1"), {}));
    fx.f.server.on("POST", "/api/documents", json(R"({"id":"new1"})"));
    fx.serve(QStringLiteral("new1"), docAnswer(QStringLiteral("new1"), {{"status", "draft"}}));
    PageWindow w(*fx.app, QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QStringList titles;
    for (DocActBtn *b : w.panel()->actionButtons())
        titles << b->title();
    QCOMPARE(titles, (QStringList{"שכפול", "חשבונית זיכוי", "הפקת קבלה", "הורדה"}));

    QTest::mouseClick(w.panel()->action(QStringLiteral("הפקת קבלה")), Qt::LeftButton);
    QTRY_VERIFY(w.router.tabs().first().top() == MScreen::editor(QStringLiteral("new1")));
    QTRY_COMPARE(toastText(*fx.app), QStringLiteral("קבלה מתוך חשבונית מס | 1001"));
    // The type of the draft comes from the button and basedOnId from the page's document; both are
    // read from the last request sent, since later parts of the test post again.
    const QJsonObject body = bodyOf(fx.sent("POST", "/api/documents").last());
    QCOMPARE(body.value("type").toString(), QStringLiteral("receipt"));
    QCOMPARE(body.value("basedOnId").toString(), QStringLiteral("d1"));
    // The next draft is started only once this one is finished, so that its click does not meet a
    // busy page. The window still holds the document's page, although the router has moved on to
    // the editor.
    QTRY_VERIFY(!w.page->model().busy());

    QTest::mouseClick(w.panel()->action(QStringLiteral("חשבונית זיכוי")), Qt::LeftButton);
    QTRY_COMPARE(toastText(*fx.app),
                              QStringLiteral("חשבונית זיכוי לחשבונית מס | 1001. בדקו והפיקו כדי לבטל"));
    QCOMPARE(bodyOf(fx.sent("POST", "/api/documents").last()).value("type").toString(),
             QStringLiteral("credit_invoice"));

    // A refused draft shows the server's message and opens nothing.
    QTRY_VERIFY(!w.page->model().busy());
    fx.f.server.queue("POST", "/api/documents",
                      {ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("הספרים נעולים."))});
    // The depth of the tab's stack is taken before the refused draft. An equal depth afterwards
    // shows that no screen was pushed.
    const int before = int(w.router.tabs().first().stack.size());
    QTest::mouseClick(w.panel()->action(QStringLiteral("שכפול")), Qt::LeftButton);
    QTRY_COMPARE(toastText(*fx.app), QStringLiteral("הספרים נעולים."));
    QCOMPARE(int(w.router.tabs().first().stack.size()), before);
}

void TstDocPage::backNamesWhereItLeads_data()
{
    QTest::addColumn<QString>("from"); // the screen under the document: none when it opened first in its tab
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("english");
    QTest::newRow("documents list") << "docs" << "חזרה למסמכים" << "Back to documents";
    QTest::newRow("client's page") << "client" << "חזרה ללקוח" << "Back to the client";
    QTest::newRow("search") << "search" << "חזרה" << "Back";
    QTest::newRow("first in its tab") << "" << "חזרה למסמכים" << "Back to documents";
}

// The back link says where it leads, and leads there: the screen under the
// document, or the documents list when there is none. Its arrow is drawn apart
// from its words, which a reader hears alone.
void TstDocPage::backNamesWhereItLeads()
{
    // The title column is the link's own Hebrew text, which stays the same whatever the language,
    // as it is the key for the translation; the english column is what I18n::t makes of it.
    QFETCH(QString, from);
    QFETCH(QString, title);
    QFETCH(QString, english);
    const QHash<QString, MScreen> screens{{"docs", MScreen::Kind::docs},
                                          {"client", MScreen::client(QStringLiteral("c1"))},
                                          {"search", MScreen::search(QStringLiteral("כהן"))}};
    // The screens that lie under the document in its tab. An empty list is the document opened
    // first, where the link has to fall back to the documents list.
    const QList<MScreen> under = from.isEmpty() ? QList<MScreen>{} : QList<MScreen>{screens.value(from)};
    PageFixture fx;
    QVERIFY(fx.start());
    fx.serve(QStringLiteral("d1"), docAnswer(QStringLiteral("d1"), {}));
    ViewkitTest::useLang(QStringLiteral("en"));
    // A failed check returns from the slot at once, so the language is put back by a guard rather
    // than by a last line that might not be reached.
    const auto hebrew = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    PageWindow w(*fx.app, QStringLiteral("d1"), QSize(1240, 1000), under);
    QVERIFY(w.loaded());
    QCOMPARE(w.page->backLink()->title(), title);
    QCOMPARE(I18n::t(w.page->backLink()->title()), english);
    QCOMPARE(w.page->backLink()->arrow(), MLink::Arrow::back);
    // The accessible name must be the translated words and nothing more; an arrow drawn as part of
    // the text would turn up here.
    QCOMPARE(QAccessible::queryAccessibleInterface(w.page->backLink())->text(QAccessible::Name), english);
    QTest::mouseClick(w.page->backLink(), Qt::LeftButton);
    QCOMPARE(w.router.current().top(), from.isEmpty() ? MScreen(MScreen::Kind::docs) : screens.value(from));
}

// Opens the same draft in both languages and checks its layout, its picture and its way on to the
// editor. A new window is made for each pass, after the switch, so its widgets are built in that
// language.
void TstDocPage::draftPageLeadsToTheEditor()
{
    PageFixture fx;
    QVERIFY(fx.start());
    // A default QJsonValue is null, so this draft is served with its number present but null.
    fx.serve(QStringLiteral("dr"), docAnswer(QStringLiteral("dr"), {{"status", "draft"}, {"number", QJsonValue()}}));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("docpage"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        ViewkitTest::useLang(lang);
        PageWindow w(*fx.app, QStringLiteral("dr"));
        QVERIFY(w.loaded());
        QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("draft"));
        // Must hold before the layout is measured and the window grabbed, or both would catch the
        // page in a passing state.
        QVERIFY(ViewkitTest::atRest());
        const QStringList faults = ViewkitTest::layoutFaults(&w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        if (lang != u"he") {
            // In English, Hebrew on screen means a text without a translation. The two strings let
            // through are the document's own data, which stays as it was written.
            const QStringList hebrew =
                ViewkitTest::hebrewFaults(&w, {QStringLiteral("דנה כהן"), QStringLiteral("ייעוץ עסקי")});
            QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew.join(u'\n')));
        }
        QVERIFY(w.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("page-draft"), lang, false)));

        // The one way on from a draft is the editor, where it is finished and issued.
        QStringList titles;
        for (DocActBtn *b : w.panel()->actionButtons())
            titles << b->title();
        QCOMPARE(titles, (QStringList{"עריכה", "שכפול"}));
        QTest::mouseClick(w.panel()->action(QStringLiteral("עריכה")), Qt::LeftButton);
        QTRY_VERIFY(w.router.tabs().first().top() == MScreen::editor(QStringLiteral("dr")));
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    // Counted after both passes, so neither language's window asked for a PDF of the draft.
    QCOMPARE(fx.sent("POST", "/api/documents/dr/view-pdf").size(), 0);
}

void TstDocPage::quoteWithCoveredLines()
{
    PageFixture fx;
    QVERIFY(fx.start());
    const QJsonArray lines{
        QJsonObject{{"lineNo", 1}, {"description", "א"}, {"quantity", "1"}, {"unitPrice", "100"}, {"net", "100"},
                    {"vat", "18"}, {"coveredBy", QJsonArray{QJsonObject{{"id", "t1"}, {"type", "tax_invoice"}, {"number", "77"}}}}},
        QJsonObject{{"lineNo", 2}, {"description", "ב"}, {"quantity", "2"}, {"unitPrice", "50"}, {"net", "100"}, {"vat", "18"}},
    };
    fx.serve(QStringLiteral("q1"), docAnswer(QStringLiteral("q1"), {{"type", "quote"}, {"typeName", QStringLiteral("הצעת מחיר")},
                                                                   {"decision", "approved"}, {"decidedName", "רון"}},
                                             lines));
    fx.f.server.on("POST", "/api/documents", json(R"({"id":"inv1"})"));
    PageWindow w(*fx.app, QStringLiteral("q1"));
    QVERIFY(w.loaded());
    const QStringList texts = w.panel()->texts();
    QVERIFY2(texts.contains(QStringLiteral("יש עליה חשבונית מס | 77")), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("שורות")));
    // Only the opening words are compared; what follows them in the text is left free.
    QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) { return t.startsWith(QStringLiteral("עוד בלי חשבונית מס · ")); }));
    QVERIFY(texts.contains(QStringLiteral("ההצעה אושרה")));

    QTest::mouseClick(w.panel()->action(QStringLiteral("הפקת חשבונית")), Qt::LeftButton);
    QTRY_VERIFY(w.router.tabs().first().top() == MScreen::editor(QStringLiteral("inv1")));
    const QJsonObject body = bodyOf(fx.sent("POST", "/api/documents").last());
    // Of the quote's two lines one is sent. coverLines refers back to the quote by its line
    // number, so the value is 2, although the line is the first and only one in the new invoice.
    QCOMPARE(body.value("lines").toArray().size(), 1);
    QCOMPARE(body.value("coverLines").toArray().first().toObject().value("lineNo").toInt(), 2);
    QTRY_COMPARE(toastText(*fx.app), QStringLiteral("חשבונית מס על השורה מתוך הצעת מחיר | 1001"));
}

void TstDocPage::quoteDecision()
{
    PageFixture fx;
    QVERIFY(fx.start());
    fx.serve(QStringLiteral("q1"), docAnswer(QStringLiteral("q1"), {{"type", "quote"}, {"typeName", QStringLiteral("הצעת מחיר")}}));
    // The 400 ms delay keeps the answer on its way long enough for the checks of the busy state
    // and for the second attempt below.
    fx.f.server.on("POST", "/api/documents/q1/quote-decision", json(R"({"ok":true})").after(400));
    PageWindow w(*fx.app, QStringLiteral("q1"));
    QVERIFY(w.loaded());
    QVERIFY(w.panel()->noteBox());
    QVERIFY(w.panel()->noteBox()->approveButton());
    QTest::mouseClick(w.panel()->noteBox()->approveButton(), Qt::LeftButton);
    // Checked without waiting: the click itself has to set the state, before control returns to
    // the event loop. That is what closes the gap for a second answer.
    QCOMPARE(w.page->deciding(), std::optional<QString>(QStringLiteral("approved")));
    QVERIFY(w.panel()->noteBox()->approveButton()->busy());
    QVERIFY(w.panel()->noteBox()->declineButton()->disabled());
    // A second answer while the first is on its way sends nothing.
    w.page->decide(w.page->model().detail()->doc, QStringLiteral("declined"));
    QTRY_VERIFY(!w.page->deciding());
    QTRY_COMPARE(toastText(*fx.app), QStringLiteral("נרשם שההצעה אושרה"));
    // One request in all, although decide was called twice. Its body is compared byte for byte, so
    // the empty name and note have to be sent, not left out.
    const QList<RecordedRequest> sent = fx.sent("POST", "/api/documents/q1/quote-decision");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().body,
             QByteArray(R"({"decision":"approved","name":"","note":""})"));

    // A failure shows the server's message and the answer can be sent again.
    fx.f.server.on("POST", "/api/documents/q1/quote-decision",
                   ScriptedReply::error(409, QStringLiteral("x"), QStringLiteral("כבר נרשמה תשובה.")));
    // The served quote never gains a decision, so the note still offers its buttons after the
    // first answer and the decline can be tried on the same page.
    QTRY_VERIFY(w.panel()->noteBox() && w.panel()->noteBox()->declineButton());
    QTest::mouseClick(w.panel()->noteBox()->declineButton(), Qt::LeftButton);
    QTRY_COMPARE(toastText(*fx.app), QStringLiteral("כבר נרשמה תשובה."));
    QTRY_VERIFY(!w.page->deciding());

    // Without the right to make drafts the note has no buttons.
    AppModelTest::setMe(*fx.app, [&] {
        // Works on a copy of the signed-in user and hands it back without the one right, so the
        // page has to react to the change of user while it is open.
        Me me = *fx.app->me();
        me.permissions.remove(QStringLiteral("documents.draft"));
        return me;
    }());
    QTRY_VERIFY(w.panel()->noteBox() && !w.panel()->noteBox()->approveButton());
}

// MDocPage::voidNext is a request left for the next page of one document: open the cancel sheet
// once it has loaded. A page uses up a request that carries its own id, whether or not the sheet
// can open, and leaves another's alone.
void TstDocPage::voidNextOpensOnce()
{
    PageFixture fx;
    QVERIFY(fx.start());
    fx.serve(QStringLiteral("r1"), docAnswer(QStringLiteral("r1"), {{"type", "receipt"}, {"typeName", "קבלה"}, {"paidTotal", "100"}}));
    fx.serve(QStringLiteral("r2"), docAnswer(QStringLiteral("r2"), {{"type", "receipt"}, {"typeName", "קבלה"}, {"paidTotal", "-100"}}));

    MDocPage::voidNext = QStringLiteral("r1");
    {
        PageWindow w(*fx.app, QStringLiteral("r1"));
        QVERIFY(w.loaded());
        QTRY_VERIFY(w.page->voidSheet() != nullptr);
        QVERIFY(!MDocPage::voidNext);
        QVERIFY(w.page->voidOpen());
    }
    MDocPage::voidNext = QStringLiteral("r2"); // a minus receipt is never cancelled
    {
        PageWindow w(*fx.app, QStringLiteral("r2"));
        QVERIFY(w.loaded());
        // The request is gone although no sheet opened, so it cannot come up again on a later
        // visit to this receipt.
        QTRY_VERIFY(!MDocPage::voidNext);
        QVERIFY(!w.page->voidOpen());
    }
    MDocPage::voidNext = QStringLiteral("other");
    {
        PageWindow w(*fx.app, QStringLiteral("r1"));
        QVERIFY(w.loaded());
        // The id belongs to another document, so this page must neither open its sheet nor clear
        // the request.
        QCOMPARE(MDocPage::voidNext, std::optional<QString>(QStringLiteral("other")));
        QVERIFY(!w.page->voidOpen());
    }
    // The value is static and outlives the window, and this last case leaves it set.
    MDocPage::voidNext.reset();
}

void TstDocPage::downloadThroughSaveStep()
{
    PageFixture fx;
    QVERIFY(fx.start());
    fx.serve(QStringLiteral("d1"), docAnswer(QStringLiteral("d1"), {}));
    const QByteArray pdf = hebrewPdf(QStringLiteral("חשבונית מס 1001"));
    // The download has a route of its own, /pdf, apart from the /view-pdf that fills the pane, so
    // the bytes served here are the ones expected in the file.
    fx.f.server.on("POST", "/api/documents/d1/pdf", ScriptedReply::bytes(200, pdf, "application/pdf"));
    QTemporaryDir dir;
    QString asked;
    // Takes the place of the save panel: it notes the file name that was offered and answers with
    // a path in the temporary directory, so no dialog opens.
    FilePanels::hooks().saveAt = [&](const QString &name) {
        asked = name;
        return dir.filePath(QStringLiteral("saved.pdf"));
    };
    FilePanels::hooks().model = fx.app;
    PageWindow w(*fx.app, QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QTest::mouseClick(w.panel()->action(QStringLiteral("הורדה")), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("saved.pdf"))));
    QFile saved(dir.filePath(QStringLiteral("saved.pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), pdf);
    QVERIFY(asked.endsWith(QStringLiteral(".pdf")));
    QTRY_VERIFY(!w.page->model().busy());
    // The hook holds asked and dir by reference, and both end with this function. Clearing the
    // hooks keeps a later save from calling into them.
    FilePanels::hooks() = {};
}

void TstDocPage::pdfFallbacks()
{
    PageFixture fx;
    QVERIFY(fx.start());
    // An imported original that is not a PDF gives way to the received PDF.
    fx.serve(QStringLiteral("i1"), docAnswer(QStringLiteral("i1"), {{"origin", "imported"}, {"imported", QJsonObject{{"source", "csv"}, {"original", true}}}}));
    // The status and the content type are those of a good PDF and only the bytes are not, so the
    // failure has to be found by reading the file.
    fx.f.server.on("GET", "/api/documents/i1/imported-file",
                   ScriptedReply::bytes(200, QByteArray("this is not a pdf"), "application/pdf"));
    {
        PageWindow w(*fx.app, QStringLiteral("i1"));
        QVERIFY(w.loaded());
        QTRY_VERIFY(w.page->model().originalFailed());
        QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("real"));
        // A failed original is not asked for again when the pane moves on to the received PDF.
        QCOMPARE(fx.sent("GET", "/api/documents/i1/imported-file").size(), 1);
    }
    // A received PDF that fails shows the error with its retry.
    fx.serve(QStringLiteral("e1"), docAnswer(QStringLiteral("e1"), {}));
    // One queued failure in front of the standing route: the pane's first request fails and the
    // retry succeeds.
    fx.f.server.queue("POST", "/api/documents/e1/view-pdf",
                      {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("ה-PDF לא נוצר."))});
    {
        PageWindow w(*fx.app, QStringLiteral("e1"));
        QVERIFY(w.loaded());
        QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("realError"));
        QCOMPARE(w.page->pdfPane()->errorBox()->messageText()->text(), QStringLiteral("ה-PDF לא נוצר."));
        QVERIFY(w.page->pdfPane()->caption()->isVisible());
        QTest::mouseClick(w.page->pdfPane()->errorBox()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("real"));
    }
    // A voided receipt shows its void copy; a failed void copy its own error.
    fx.serve(QStringLiteral("v1"), docAnswer(QStringLiteral("v1"), {{"type", "receipt"}, {"status", "void"}, {"paidTotal", "100"}}));
    // The void copy comes from /pdf, the route the download uses, not from /view-pdf. The failure
    // is queued once, so the retry gets the copy and clears voidPdfErr.
    fx.f.server.queue("POST", "/api/documents/v1/pdf",
                      {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("העותק לא נמצא."))});
    {
        PageWindow w(*fx.app, QStringLiteral("v1"));
        QVERIFY(w.loaded());
        QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("voidError"));
        QTest::mouseClick(w.page->pdfPane()->errorBox()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("void"));
        QVERIFY(!w.page->voidPdfErr());
    }
    // A draft says it has no document yet, in a sheet's frame, rather than wait: no PDF is asked for.
    fx.serve(QStringLiteral("dr"), docAnswer(QStringLiteral("dr"), {{"status", "draft"}}));
    {
        PageWindow w(*fx.app, QStringLiteral("dr"));
        QVERIFY(w.loaded());
        // Counting requests proves nothing while one might still be coming, so the server is left
        // to go quiet before the zero below is checked.
        fx.f.server.waitForIdle();
        MDocPdfPane *pane = w.page->pdfPane();
        QCOMPARE(pane->showing(), QStringLiteral("draft"));
        QCOMPARE(fx.sent("POST", "/api/documents/dr/view-pdf").size(), 0);
        QVERIFY(!pane->placeholder()->isVisible());
        QVERIFY(pane->draftNote()->isVisible());
        QCOMPARE(pane->draftNoteText()->text(),
                 QStringLiteral("טיוטה – אין עדיין מסמך להצגה. אפשר לערוך ולהפיק אותה בעורך."));
        QVERIFY(!pane->caption()->isVisible());
        // The note keeps the proportions of an A4 sheet, 210 by 297. A pane 746 wide would give
        // 746 × 297 / 210 ≈ 1055.06, rounded to 1055.
        QCOMPARE(pane->draftNote()->height(), qRound(w.page->paneWidth() * 297 / 210));

        // The logo's strip shows a whole letter: its edge columns hold no more than the
        // faint edge of a curve, where a letter cut in two would leave a solid stroke.
        auto *logo = pane->draftNote()->findChild<MirulLogo *>();
        QVERIFY(logo);
        QWidget *strip = logo->parentWidget();
        // The image starts out fully transparent and the strip is rendered with its children only,
        // without the window background. Any opaque pixel therefore belongs to the logo.
        QImage drawn(strip->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        strip->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // Counts the pixels in one column that are more than half opaque. Faint edge pixels, at
        // 127 or less, are not counted.
        const auto solid = [&drawn](int x) {
            int n = 0;
            for (int y = 0; y < drawn.height(); ++y)
                n += qAlpha(drawn.pixel(x, y)) > 127 ? 1 : 0;
            return n;
        };
        QCOMPARE(solid(0), 0);
        QCOMPARE(solid(drawn.width() - 1), 0);
        // The empty edges would also hold if nothing had been drawn at all; ink in the middle
        // column rules that out.
        QVERIFY(solid(drawn.width() / 2) > 0);
    }
}

// A credit note that takes back the whole of an invoice still standing: its page
// offers the cancel that did not happen, and once the invoice reads cancelled the
// offer goes. A partial credit, or an invoice cancelled already, offers nothing.
void TstDocPage::creditOffersTheCancelLeft_data()
{
    QTest::addColumn<QString>("creditTotal");
    QTest::addColumn<QString>("baseStatus");
    QTest::addColumn<bool>("offered");
    QTest::newRow("whole, invoice open") << "1180" << "issued" << true;
    // 1180 − 1179.996 = 0.004, which is under half an agora (0.005), so the credit still counts as
    // the whole invoice.
    QTest::newRow("whole to the half agora") << "1179.996" << "issued" << true;
    QTest::newRow("partial") << "500" << "issued" << false;
    QTest::newRow("invoice cancelled") << "1180" << "cancelled" << false;
}

void TstDocPage::creditOffersTheCancelLeft()
{
    QFETCH(QString, creditTotal);
    QFETCH(QString, baseStatus);
    QFETCH(bool, offered);
    PageFixture fx;
    QVERIFY(fx.start());
    fx.serve(QStringLiteral("d1"), docAnswer(QStringLiteral("d1"), {{"status", baseStatus}}));
    fx.serve(QStringLiteral("cr1"), docAnswer(QStringLiteral("cr1"), {{"type", "credit_invoice"},
                                                                      {"typeName", QStringLiteral("חשבונית זיכוי")},
                                                                      {"basedOnId", "d1"},
                                                                      {"total", creditTotal}}));
    PageWindow w(*fx.app, QStringLiteral("cr1"));
    QVERIFY(w.loaded());
    // Whether the cancel is offered depends on the invoice, which the page has to fetch besides
    // the credit note. Without these two waits, the rows that expect no button could pass merely
    // because the answer had not arrived yet.
    QVERIFY(fx.f.server.waitForIdle());
    settle();
    MBtn *mark = w.panel()->cancelBaseButton();
    QCOMPARE(mark != nullptr, offered);
    if (!offered)
        return;
    QVERIFY(w.panel()->texts().contains(QStringLiteral("חשבונית הזיכוי מזכה את חשבונית מס | 1001 במלואה, והיא עדיין פתוחה.")));
    fx.f.server.queue("POST", "/api/documents/d1/cancel", {json(R"({"ok":true})")});
    // The invoice is served as cancelled before the click, so when the page reads it again after
    // the cancel it finds the new status and withdraws the offer.
    fx.serve(QStringLiteral("d1"), docAnswer(QStringLiteral("d1"), {{"status", "cancelled"}}));
    QTest::mouseClick(mark, Qt::LeftButton);
    QTRY_VERIFY(!fx.sent("POST", "/api/documents/d1/cancel").isEmpty());
    // The cancel is posted to the invoice's path, and the body names the credit note that
    // justifies it.
    QCOMPARE(bodyOf(fx.sent("POST", "/api/documents/d1/cancel").first()), (QJsonObject{{"creditDocumentId", "cr1"}}));
    QTRY_VERIFY(!w.page->model().busy() && !w.page->model().baseLeft());
    // Asks the panel for its button again instead of using mark, which may belong to a panel that
    // has since been replaced.
    QTRY_VERIFY(w.panel() && !w.panel()->cancelBaseButton());
    QCOMPARE(toastText(*fx.app), QStringLiteral("המסמך המקורי סומן כמבוטל"));
}

// Two languages, two appearances and four pages make sixteen pictures, all from one fixture, with
// a new window for each so that it is built under the settings just applied.
void TstDocPage::shots()
{
    PageFixture fx;
    QVERIFY(fx.start());
    fx.serve(QStringLiteral("d1"), docAnswer(QStringLiteral("d1"), {}, {},
                                            QJsonObject{{"deliveries", QJsonArray{QJsonObject{{"status", "sent"}, {"deliveredAt", "x"}}}}}));
    // The sums are consistent, as the pictures show them: 12 × 40 = 480 with VAT of 86.4, and 350
    // less 10 % = 315 with VAT of 56.7, both at 18 %.
    const QJsonArray noteLines{
        QJsonObject{{"lineNo", 1}, {"description", QStringLiteral("משטחי עץ")}, {"quantity", "12"}, {"unitPrice", "40"},
                    {"unit", QStringLiteral("יח׳")}, {"net", "480"}, {"vat", "86.4"},
                    {"coveredBy", QJsonArray{QJsonObject{{"id", "t1"}, {"type", "tax_invoice"}, {"number", "5012"}}}}},
        QJsonObject{{"lineNo", 2}, {"description", QStringLiteral("הובלה")}, {"quantity", "1"}, {"unitPrice", "350"},
                    {"discountPct", "10"}, {"net", "315"}, {"vat", "56.7"}}};
    fx.serve(QStringLiteral("q1"), docAnswer(QStringLiteral("q1"), {{"type", "quote"}, {"typeName", QStringLiteral("הצעת מחיר")}},
                                            noteLines));
    fx.f.server.on("GET", "/api/documents/err", ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא.")));
    // A credit note whose invoice still stands: the page offers its cancel.
    fx.serve(QStringLiteral("cr1"), docAnswer(QStringLiteral("cr1"), {{"type", "credit_invoice"},
                                                                      {"typeName", QStringLiteral("חשבונית זיכוי")},
                                                                      {"basedOnId", "d1"}}));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("docpage"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            for (const QString &id : {QStringLiteral("d1"), QStringLiteral("q1"), QStringLiteral("cr1"), QStringLiteral("err")}) {
                PageWindow w(*fx.app, id, QSize(1240, 1200));
                if (id == u"err") {
                    QTRY_VERIFY(qobject_cast<MError *>(w.page->body()) != nullptr);
                } else {
                    QVERIFY(w.loaded());
                    // Waits until the PDF's pages are drawn, so the picture does not catch the
                    // pane still loading. The error page has no pane to wait for and is recognised
                    // by its body instead.
                    QTRY_COMPARE(w.page->pdfPane()->showing(), QStringLiteral("real"));
                    QTRY_VERIFY(!w.page->pdfPane()->realPages()->pages().isEmpty());
                }
                settle();
                const QImage img = w.grab().toImage();
                // A window that painted nothing would give an image of very few colours; this
                // stops such a picture from passing as good.
                QVERIFY(ViewkitTest::sampledColours(img) > 4);
                QVERIFY(img.save(ViewkitTest::shotFile(dir, QStringLiteral("page-") + id, lang, dark)));
            }
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

PELVO_TEST_MAIN(TstDocPage)
#include "tst_docpage.moc"

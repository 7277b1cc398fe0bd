// The home screen over the demo on the loopback test server: the first business's
// cards and figures, the kept cards following every change of period, VAT and
// documents, a card search by typing and arrows, Tab card by card and a row's
// actions from the keyboard, sample mode in the second
// business with its deletion link and undo, and pictures of the full and sample
// home in Hebrew and English, light and dark, under <build>/shots/home/, and the
// lawyers' offer card in both languages and both appearances under the layout check.

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/FakeClock.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/data/Money.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"
#include "Core/ui/home/Sample.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Cases/MCaseOfferCard.h"
#include "Desktop/Clients/ClientRowActions.h"
#include "Desktop/Home/HomeCharts.h"
#include "Desktop/Home/HomeKit.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Docs/RowActs/RowActsBar.h"
#include "Desktop/Docs/RowActs/RowActsLayer.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Rentals/MRentalOfferCard.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "tests/server/ScriptedReply.h"
#include "tests/server/TestServer.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>

using namespace AppTest;

namespace {

bool homeShown(const MHome &home)
{
    return home.model().docs().has_value() && home.docsHead() && home.clientsHead();
}

bool inSecond(AppModel &app)
{
    BusinessStore::of(app).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
    return until([&] {
        return app.phase() == Phase::ready && BusinessStore::of(app).business()
               && BusinessStore::of(app).business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
    });
}

// The ids of the document rows the documents card shows, top to bottom.
QStringList shownDocRows(const MHome &home)
{
    QStringList ids;
    for (const MQRow *row : home.docsRowsView()->findChildren<MQRow *>(Qt::FindDirectChildrenOnly)) {
        if (row->isVisibleTo(home.docsRowsView()))
            ids.append(row->objectName());
    }
    return ids;
}

// The rows the documents card must show of these documents, worked out apart
// from the screen.
QStringList expectedDocRows(const MHome &home, const QList<Doc> &docs)
{
    QStringList ids;
    for (const Doc &d : HomeRules::docsCardRows(docs, CardSearch{}, home.rowCount()))
        ids.append(QStringLiteral("home-doc:") + d.id);
    return ids;
}

// The main clients card as drawn: name, share and amount of each shown row.
QStringList shownShares(const MHome &home)
{
    QStringList rows;
    QLayout *list = home.mainClientsView()->layout();
    for (int i = 0; i < list->count(); ++i) {
        QWidget *row = list->itemAt(i)->widget();
        if (!row || !row->isVisibleTo(home.mainClientsView()) || qobject_cast<MRowLine *>(row))
            continue;
        const QList<MText *> texts = row->findChildren<MText *>();
        const MAmount *amount = row->findChild<MAmount *>();
        if (texts.size() != 2 || !amount)
            return {QStringLiteral("unexpected row")};
        rows.append(texts[0]->text() + u'|' + texts[1]->text() + u'|' + amount->text());
    }
    return rows;
}

QStringList expectedShares(const MHome &home, const HomeFigures &f)
{
    const HomeShares shares =
        HomeShares::of(f.inPeriod, home.signs(), home.withVat() && !home.patur(), home.patur());
    QStringList rows;
    for (const HomeShare &s : shares.rows)
        rows.append(s.name + u'|' + HomeRules::pctText(s.value, shares.total) + u'%' + u'|' + money0(s.value));
    return rows;
}

// Shows the home with the layer its hover bar draws on, once the page has settled
// (the offer arrives, and the page is rebuilt); null when it never does.
RowActsLayer *settled(MHome &home, Fixture &f)
{
    home.resize(1200, 900);
    auto *layer = new RowActsLayer(&home);
    home.show();
    const bool shown = until([&] {
        return homeShown(home) && !home.docRows().isEmpty() && !home.clientRows().isEmpty()
               && home.findChild<MRentalOfferCard *>();
    });
    if (!shown || !QTest::qWaitForWindowExposed(&home) || !f.server.waitForIdle())
        return nullptr;
    QCoreApplication::processEvents();
    return layer;
}

// The pointer rests on a row until the hover bar opens over it, then moves on it
// until the bar takes presses; false when the bar never gets there.
bool hoverBar(MHome &home, QWidget *row, const QString &id, FakeClock &clock)
{
    RowActsBar &bar = RowActsBar::shared();
    const QPoint middle = row->mapTo(&home, row->rect().center());
    QTest::mouseMove(&home, middle);
    if (!until([&] { return bar.pendingId() == std::optional<QString>(id); }))
        return false;
    clock.advance(std::chrono::milliseconds(90));
    clock.advance(std::chrono::milliseconds(120));
    if (!bar.open())
        return false;
    QTest::mouseMove(&home, middle + QPoint(10, 0));
    return until([&] { return bar.ready(); });
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void firstBusiness()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return homeShown(home); }));
        QVERIFY(!home.sample());
        QVERIFY(!home.sampleLine()->parentWidget()->isVisible());
        // The documents card lists non-drafts, newest first, as many as fit.
        const QList<Doc> rows = home.docRows();
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.size() <= home.rowCount());
        for (const Doc &d : rows)
            QVERIFY(d.status != u"draft");
        QVERIFY(!home.clientRows().isEmpty());
        // The rows' amounts and states stand in one column at the trailing edge,
        // whatever the length of each row's name.
        QSet<int> ends;
        for (const MQRow *row : home.docsRowsView()->findChildren<MQRow *>(Qt::FindDirectChildrenOnly)) {
            QVERIFY(row->trailing());
            const QRect r(row->trailing()->mapTo(row, QPoint(0, 0)), row->trailing()->size());
            ends.insert(row->isRightToLeft() ? r.left() : row->width() - r.right());
        }
        QCOMPARE(ends.size(), 1);
        // The guide offers the business's clients.
        QVERIFY(until([&] { return !GuideStore::of(*app).clients().isEmpty(); }));

        // The overview's period pill stores the choice.
        auto *pill = home.findChild<MChoicePill *>(QStringLiteral("periodPill"));
        QVERIFY(pill);
        pill->choose(QStringLiteral("3"));
        QCOMPARE(home.period(), qint64(3));
        pill = nullptr;
        QVERIFY(until([&] { return home.findChild<MChoicePill *>(QStringLiteral("periodPill")) != nullptr; }));
        home.findChild<MChoicePill *>(QStringLiteral("periodPill"))->choose(QStringLiteral("x"));
        QCOMPARE(home.period(), qint64(12));

        // The open-charges tile goes to the charges list.
        QVERIFY(until([&] { return home.findChild<MTile *>(QStringLiteral("openTile")) != nullptr; }));
        home.findChild<MTile *>(QStringLiteral("openTile"))->click();
        QCOMPARE(router.current().top().kind(), MScreen::Kind::due);
    }

    // A defaults file written by an older build holds the overview's choices under
    // the keys it wrote them with ("lobby.…"): the home screen opens on them, and a
    // new choice goes back under the same keys.
    void olderDefaultsKeepTheirChoices()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        app->prefs().setInteger(QStringLiteral("lobby.period"), 3);
        app->prefs().setFlag(QStringLiteral("lobby.withVat"), true);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return homeShown(home); }));
        QCOMPARE(home.period(), qint64(3));
        QVERIFY(home.withVat());
        home.findChild<MChoicePill *>(QStringLiteral("periodPill"))->choose(QStringLiteral("1"));
        QCOMPARE(app->prefs().integer(QStringLiteral("lobby.period")), qint64(1));
        QVERIFY(until([&] { return home.findChild<MChoicePill *>(QStringLiteral("vatPill")) != nullptr; }));
        home.findChild<MChoicePill *>(QStringLiteral("vatPill"))->choose(QStringLiteral("0"));
        QVERIFY(!app->prefs().flag(QStringLiteral("lobby.withVat"), true));
    }

    // The cards are kept from one rebuild to the next: every choice of period and
    // VAT shows the figures worked out for it, the main clients card as many rows
    // as there are clients in the period, and nothing of the choice before.
    void overviewFollowsItsChoices()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 1900);
        home.show();
        QVERIFY(until([&] { return homeShown(home); }));
        QVERIFY(!home.patur());
        auto *periodPill = home.findChild<MChoicePill *>(QStringLiteral("periodPill"));
        auto *vatPill = home.findChild<MChoicePill *>(QStringLiteral("vatPill"));
        auto *revenue = home.findChild<MTile *>(QStringLiteral("openTile"));
        QVERIFY(periodPill && vatPill && revenue);
        QSet<qsizetype> rowCounts;
        const QList<std::pair<qint64, bool>> states{{12, false}, {1, true}, {3, false}, {12, true}, {1, false}};
        for (const auto &[months, vat] : states) {
            QSignalSpy rebuilt(&home, &MHome::rebuilt);
            periodPill->choose(QString::number(months));
            vatPill->choose(vat ? QStringLiteral("1") : QStringLiteral("0"));
            QVERIFY(!rebuilt.isEmpty() || rebuilt.wait(Hang::MS));
            QCoreApplication::processEvents();
            const QString state = QStringLiteral("%1 months, VAT %2").arg(months).arg(vat);
            // The same pills, now naming the choice.
            QCOMPARE(home.findChild<MChoicePill *>(QStringLiteral("periodPill")), periodPill);
            QCOMPARE(periodPill->label(), months == 1 ? QStringLiteral("חודש אחד")
                                                      : QString::number(months) + QStringLiteral(" חודשים"));
            QCOMPARE(vatPill->label(), vat ? QStringLiteral("כולל מע״מ") : QStringLiteral("לפני מע״מ"));

            const HomeFigures fig = HomeFigures::of(*home.model().docs(), home.model().expenses(), months, vat,
                                                    home.signs(), israelToday(), false, false);
            QStringList tiles;
            for (const MTile *tile : home.findChildren<MTile *>()) {
                if (tile->isVisibleTo(&home))
                    tiles.append(tile->property("value").toString());
            }
            QVERIFY2(tiles.contains(money0(fig.revenue)), qPrintable(state + u' ' + tiles.join(u',')));
            QVERIFY2(tiles.contains(money0(fig.openSum)), qPrintable(state));
            const QStringList shares = shownShares(home);
            QCOMPARE(shares, expectedShares(home, fig));
            rowCounts.insert(shares.size());
            const QList<MCardHead *> heads = home.findChildren<MCardHead *>();
            // A structured binding cannot be captured by clang 14: the lambda takes the text.
            const QString hint = vat ? QStringLiteral("סכומים כולל מע״מ • ריחוף לפירוט")
                                     : QStringLiteral("סכומים לפני מע״מ • ריחוף לפירוט");
            const bool hintShown = std::any_of(heads.begin(), heads.end(), [&hint](const MCardHead *h) {
                return h->hintText() && h->hintText()->text() == hint;
            });
            QVERIFY2(hintShown, qPrintable(state));
        }
        // The periods differ in their clients, so rows came and went.
        QVERIFY(rowCounts.size() > 1);
        QCOMPARE(home.findChild<MTile *>(QStringLiteral("openTile")), revenue);
        // In English the period's count takes its form too.
        ViewkitTest::useLang(QStringLiteral("en"));
        for (const auto &[months, shown] : {std::pair{3, "3 months"}, std::pair{1, "1 month"}}) {
            QSignalSpy rebuilt(&home, &MHome::rebuilt);
            home.findChild<MChoicePill *>(QStringLiteral("periodPill"))->choose(QString::number(months));
            QVERIFY(!rebuilt.isEmpty() || rebuilt.wait(Hang::MS));
            QCoreApplication::processEvents();
            const auto *pill = home.findChild<MChoicePill *>(QStringLiteral("periodPill"));
            QCOMPARE(I18n::t(pill->label()), QString::fromLatin1(shown));
        }
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    // The documents card follows the data: the example rows, then (the example
    // deleted) the business's own, then the example again after the undo; no row
    // of a list before stays behind.
    void documentRowsFollowTheData()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(inSecond(*app));
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return homeShown(home) && home.sample(); }));
        const QStringList example = expectedDocRows(home, Sample::docs(israelToday()));
        QVERIFY(!example.isEmpty());
        QTRY_COMPARE(shownDocRows(home), example);

        // The undo is the action of the toast that follows; kept as it shows, since the
        // toast goes by itself after a few seconds, sooner than a loaded machine may
        // reach the check below.
        std::function<void()> undo;
        const QMetaObject::Connection watch = connect(app, &AppModel::toastChanged, this, [&] {
            if (app->toast() && app->toast()->action && app->toast()->onAction)
                undo = app->toast()->onAction;
        });
        Q_EMIT home.sampleLine()->linkActivated(QString::fromLatin1(MHome::SAMPLE_LINK));
        QVERIFY(until([&] { return !home.sample(); }));
        const QStringList own = expectedDocRows(home, *home.model().docs());
        QVERIFY(own != example);
        QTRY_COMPARE(shownDocRows(home), own);
        QVERIFY(!home.sampleLine()->parentWidget()->isVisibleTo(&home));

        QVERIFY(until([&] { return bool(undo); }));
        disconnect(watch);
        undo();
        QVERIFY(until([&] { return home.sample(); }));
        QTRY_COMPARE(shownDocRows(home), example);
        QVERIFY(home.sampleLine()->parentWidget()->isVisibleTo(&home));
    }

    // A failed first load shows the failure with a retry, which loads again.
    void loadFailureAndRetry()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Every load until the retry fails (the application may ask for one more).
        const ScriptedReply refused =
            ScriptedReply::error(400, QStringLiteral("bad_request"), QStringLiteral("הבקשה לא התקבלה."));
        f.server.queue("GET", "/api/documents", {refused, refused, refused});
        f.http->forgetDocuments(); // nothing kept from the sign-in to show meanwhile
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY2(until([&] { return home.findChild<MError *>() != nullptr; }),
                 qPrintable(QStringLiteral("%1 reads, docs %2, error %3")
                                .arg(f.server.requestsTo("GET", "/api/documents").size())
                                .arg(home.model().docs().has_value())
                                .arg(home.model().error().value_or(QStringLiteral("none")))));
        QVERIFY(!home.model().docs());
        // Retry until the refusals are used up; then the page shows.
        for (int i = 0; i < 5 && home.findChild<MError *>(); ++i) {
            QVERIFY(f.server.waitForIdle());
            const qsizetype asked = f.server.requestsTo("GET", "/api/documents").size();
            if (MError *shown = home.findChild<MError *>())
                shown->retryButton()->click();
            // The retry's answer, refused or not, has come and been shown.
            QVERIFY(until([&] { return f.server.requestsTo("GET", "/api/documents").size() > asked; }));
            QVERIFY(settle());
        }
        QVERIFY(until([&] { return homeShown(home) && home.findChild<MError *>() == nullptr; }));
    }

    // The search field sweeps in: each frame of the sweep paints the field
    // clipped to its revealed part, without Qt refusing a widget that renders
    // itself from inside its own paint. The test steps the sweep's frames itself:
    // on a busy machine the sweep's own timer may see its end before a frame
    // between, and a frame skipped is a frame not checked.
    void searchFieldPaintsWhileRevealed()
    {
        static QStringList warnings;
        static QtMessageHandler before = nullptr;
        warnings.clear();
        // Kept for the check and handed on, so the log still says what happened.
        before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &m) {
            warnings.append(m);
            if (before)
                before(type, context, m);
        });
        const auto restore = qScopeGuard([] { qInstallMessageHandler(before); });
        const int steps = 10;
        int midSweep = 0;
        {
            QWidget window;
            window.setLayoutDirection(Qt::RightToLeft);
            window.resize(400, 80);
            auto *field = new MHomeSearch(CardSearch{true, QStringLiteral("אבג"), std::nullopt},
                                           QStringLiteral("חיפוש"), &window);
            field->setGeometry(10, 10, 300, field->height());
            window.show();
            auto *sweep = field->findChild<QVariantAnimation *>();
            QVERIFY(sweep);
            QCOMPARE(sweep->state(), QAbstractAnimation::Running); // showing the field starts it
            sweep->pause();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (int i = 1; i <= steps; ++i) {
                sweep->setCurrentTime(sweep->duration() * i / steps);
                if (field->revealed() > 0 && field->revealed() < 1)
                    ++midSweep;
                field->repaint();
            }
            QCOMPARE(field->revealed(), 1.0);
            field->repaint();
        }
        QCOMPARE(midSweep, steps - 1); // every step before the last
        QVERIFY2(warnings.filter(QStringLiteral("Recursive repaint")).isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void docsSearchByKeys()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return homeShown(home); }));
        const Doc target = home.docRows().first();
        const QString typed = QString::number(shownTotal(target).abs().toLong());
        home.docsHead()->toggle()->click();
        QVERIFY(home.docsSearch().open);
        MHomeSearch *field = home.docsHead()->field();
        QVERIFY(field);
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus() || !field->isActiveWindow(); }, Hang::MS));
        QTest::keyClicks(field, typed);
        QVERIFY(home.docsSearch().searching());
        QVERIFY(!home.docRows().isEmpty());
        QVERIFY(home.docRows().size() <= 6);
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(home.docsSearch().at, std::optional<qint64>(0));
        QTest::keyClick(field, Qt::Key_Up);
        QVERIFY(!home.docsSearch().at);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(router.current().top(), MScreen::doc(home.docRows().first().id));
        // Nothing matches: the empty line.
        QTest::keyClicks(field, QStringLiteral("zzqq"));
        QVERIFY(home.docRows().isEmpty());
        QVERIFY(home.docsRowsView()->findChild<MText *>() != nullptr);
        // Escape clears, a second Escape closes.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(home.docsSearch().open);
        QVERIFY(home.docsSearch().q.isEmpty());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!home.docsSearch().open);
    }

    void sampleMode()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(inSecond(*app));
        QList<QUrl> opened;
        WebOpen::setOpener([&](const QUrl &u) { opened.append(u); });
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return homeShown(home) && home.sample(); }));
        QVERIFY(until([&] { return home.sampleLine() && home.sampleLine()->parentWidget()->isVisible(); }));
        QVERIFY(home.sampleLine()->text().contains(QLatin1String(MHome::SAMPLE_LINK)));
        // The documents card shows the example rows; one opens the public sample.
        QVERIFY(!home.docRows().isEmpty());
        auto *row = home.docsRowsView()->findChild<MQRow *>();
        QVERIFY(row);
        row->click();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().toString().endsWith(QStringLiteral("/d/sample")));
        WebOpen::setOpener(nullptr);

        // The link switches the example off at once; the toast's undo brings it back.
        Q_EMIT home.sampleLine()->linkActivated(QString::fromLatin1(MHome::SAMPLE_LINK));
        QVERIFY(BusinessStore::of(*app).business()->sampleOff);
        QVERIFY(until([&] { return !home.sample(); }));
        QVERIFY(app->toast());
        app->toastAction();
        QVERIFY(until([&] { return home.sample() && !BusinessStore::of(*app).business()->sampleOff; }));
    }

    // The module offers: one at a time, the rentals offer first; a refused switch
    // keeps its card and says why; "not now" closes the offer on the server and
    // lets the next one show; adding opens the new case from the offer.
    void moduleOffers()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        const auto rentalCard = [&] { return home.findChild<MRentalOfferCard *>(); };
        const auto caseCard = [&] { return home.findChild<MCaseOfferCard *>(); };
        QVERIFY(until([&] { return homeShown(home) && rentalCard() != nullptr; }));
        QVERIFY(rentalCard()->textLine()->text().contains(QStringLiteral("יוסי אברהם")));
        // The case offer is read beside the rentals one and may come after its card.
        QVERIFY(until([&] { return AppStores::of(*app).cases().caseOffer().has_value(); }));
        QVERIFY(!caseCard());

        const QString refusal = QStringLiteral("לא ניתן להוסיף את האזור כרגע.");
        f.server.queue("PUT", "/api/rentals/switch",
                       {ScriptedReply::error(400, QStringLiteral("bad_request"), refusal)});
        rentalCard()->addButton()->click();
        QVERIFY(until([&] { return app->toast() && app->toast()->text == refusal; }));
        QVERIFY(until([&] { return rentalCard() && !rentalCard()->busy(); }));
        QVERIFY(!BusinessStore::of(*app).rentalsOn());
        QCOMPARE(router.current().top().kind(), MScreen::Kind::home);

        rentalCard()->laterButton()->click();
        QVERIFY(!AppStores::of(*app).rentals().rentalOffer());
        QVERIFY(until([&] { return rentalCard() == nullptr && caseCard() != nullptr; }));
        QTRY_COMPARE(f.server.requestsTo("POST", "/api/rentals/offer/close").size(), 1);
        QVERIFY(caseCard()->findChild<QWidget *>(QStringLiteral("caseSteps")));
        QVERIFY(LookShots::grab(caseCard()).save(
            ViewkitTest::shotsDir(QStringLiteral("home")).filePath(QStringLiteral("case-offer.png"))));

        caseCard()->addButton()->click();
        QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::caseForm; }));
        QVERIFY(BusinessStore::of(*app).lawyersOn());
        QCOMPARE(app->toast()->text, QStringLiteral("תיקים נוסף לתפריט"));
        QVERIFY(AppStores::of(*app).cases().shared().prefill().has_value());
        QCOMPARE(AppStores::of(*app).cases().shared().prefill()->clientId, QStringLiteral("c-demo-8"));
        QVERIFY(!AppStores::of(*app).cases().shared().edit());
        QVERIFY(until([&] { return caseCard() == nullptr; }));
    }

    // The case offer in Hebrew and English, light and dark, at the width the home
    // screen gives it, under the layout check; the rentals offer before it is
    // put off once, as a person would.
    void caseOfferShots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("home"));
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                AppModelTest::setLang(*app, lang);
                MRouter router;
                MHome home(*app, router);
                home.resize(1200, 900);
                home.show();
                const auto caseCard = [&] { return home.findChild<MCaseOfferCard *>(); };
                // Both offers are read side by side and the case offer shows only while
                // no rentals offer does: a rentals answer landing after the case offer's
                // would take the card away, so every reading lands before the test looks.
                QVERIFY(until([&] { return homeShown(home); }));
                QVERIFY(settle());
                if (auto *rental = home.findChild<MRentalOfferCard *>())
                    rental->laterButton()->click();
                QVERIFY(until([&] { return caseCard() != nullptr; }));
                // The close of the rentals offer and the rebuilds it starts run out, and the
                // cards they let go are gone, before the card is looked at.
                QVERIFY(settle());
                MCaseOfferCard *card = caseCard();
                QVERIFY(card);
                QCOMPARE(card->layoutDirection(), lang == u"he" ? Qt::RightToLeft : Qt::LeftToRight);
                QVERIFY(LookShots::grab(card).save(ViewkitTest::shotFile(dir, QStringLiteral("case-offer"), lang, dark)));
                const QString report = ViewkitTest::screenReport(card, QStringLiteral("case-offer"));
                if (!report.isEmpty())
                    faults.append(report + u' ' + lang + (dark ? u" dark" : u" light"));
            }
        }
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        AppModelTest::setLang(*app, QStringLiteral("he"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void caseOfferAnswers_data()
    {
        QTest::addColumn<QString>("answer"); // "later", "close" or "later while adding"
        QTest::newRow("not now") << QStringLiteral("later");
        QTest::newRow("close icon") << QStringLiteral("close");
        QTest::newRow("not now while adding") << QStringLiteral("later while adding");
    }

    // The case offer's answers: a refused add keeps the card and says why; "not
    // now" and the close icon hide it at once and close the offer on the server;
    // "not now" during an add lets the add finish and open the new case.
    void caseOfferAnswers()
    {
        QFETCH(QString, answer);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        const auto caseCard = [&] { return home.findChild<MCaseOfferCard *>(); };
        QVERIFY(until([&] { return homeShown(home) && home.findChild<MRentalOfferCard *>() != nullptr; }));
        home.findChild<MRentalOfferCard *>()->laterButton()->click();
        QVERIFY(until([&] { return caseCard() != nullptr; }));

        const QString refusal = QStringLiteral("לא ניתן להוסיף את האזור כרגע.");
        f.server.queue("PUT", "/api/cases/switch", {ScriptedReply::error(400, QStringLiteral("bad_request"), refusal)});
        caseCard()->addButton()->click();
        QVERIFY(caseCard()->addButton()->busy());
        caseCard()->addButton()->click(); // a second press while busy sends nothing
        QVERIFY(until([&] { return app->toast() && app->toast()->text == refusal; }));
        QVERIFY(until([&] { return caseCard() && !caseCard()->busy(); }));
        QCOMPARE(f.server.requestsTo("PUT", "/api/cases/switch").size(), 1);
        QVERIFY(!BusinessStore::of(*app).lawyersOn());
        QVERIFY(AppStores::of(*app).cases().caseOffer().has_value());
        QCOMPARE(router.current().top().kind(), MScreen::Kind::home);

        if (answer == u"close") {
            caseCard()->closeButton()->click();
        } else if (answer == u"later") {
            caseCard()->laterButton()->click();
        } else {
            f.server.queue("PUT", "/api/cases/switch",
                           {ScriptedReply::json(200, R"({"on":true})").after(400)});
            caseCard()->addButton()->click();
            QVERIFY(caseCard()->busy());
            caseCard()->laterButton()->click();
        }
        QVERIFY(!AppStores::of(*app).cases().caseOffer().has_value());
        QVERIFY(until([&] { return caseCard() == nullptr; }));
        QTRY_COMPARE(f.server.requestsTo("POST", "/api/cases/offer/close").size(), 1);
        if (answer == u"later while adding") {
            QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::caseForm; }));
            QVERIFY(BusinessStore::of(*app).lawyersOn());
            QCOMPARE(app->toast()->text, QStringLiteral("תיקים נוסף לתפריט"));
            QVERIFY(AppStores::of(*app).cases().shared().prefill().has_value());
        } else {
            QVERIFY(f.server.waitForIdle());
            QCOMPARE(router.current().top().kind(), MScreen::Kind::home);
            QVERIFY(!BusinessStore::of(*app).lawyersOn());
            QCOMPARE(f.server.requestsTo("PUT", "/api/cases/switch").size(), 1);
        }
    }

    // A document row offers its actions on the hover bar; the first opens it.
    void rowActions()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        RowActsLayer *layer = settled(home, f);
        QVERIFY(layer);
        const Doc doc = home.docRows().first();
        auto *row = home.findChild<MQRow *>(QStringLiteral("home-doc:") + doc.id);
        QVERIFY(row);
        FakeClock clock;
        RowActsBar &bar = RowActsBar::shared();
        QVERIFY(hoverBar(home, row, QStringLiteral("home-doc:") + doc.id, clock));
        QVERIFY(!bar.acts().isEmpty());
        QCOMPARE(bar.acts().first().id, QStringLiteral("view"));
        QTest::mouseMove(layer, bar.centre(0).toPoint());
        QTRY_COMPARE(bar.current(), std::optional<int>(0));
        QTRY_COMPARE(layer->fadeLevel(), 1.0);
        QVERIFY(LookShots::grab(&home).save(
            ViewkitTest::shotsDir(QStringLiteral("home")).filePath(QStringLiteral("home-rowacts.png"))));
        QCOMPARE(bar.current(), std::optional<int>(0));
        QTest::mouseClick(layer, Qt::LeftButton, {}, bar.centre(0).toPoint());
        QCOMPARE(router.current().top(), MScreen::doc(doc.id));
        QVERIFY(!bar.rowId());
    }

    // From the keyboard and for a reader: Tab goes through the clients card, then
    // the documents card beside it, never from a row of one to a row of the other
    // and back; a client row keeps its name while the hover bar's buttons cover its
    // words; and the menu key or Shift+F10 on the row offer the bar's actions as a
    // menu under it, whose first item starts a document for the client.
    void byKeysAndReader()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        QVERIFY(settled(home, f));
        const auto cardOf = [&](QWidget *w) {
            if (home.clientsRowsView()->parentWidget()->isAncestorOf(w))
                return QStringLiteral("clients");
            if (home.docsRowsView()->parentWidget()->isAncestorOf(w))
                return QStringLiteral("documents");
            return QString();
        };
        QStringList visits;
        for (QWidget *w : MTabOrder::order(&home)) {
            const QString card = cardOf(w);
            if (!card.isEmpty() && (visits.isEmpty() || visits.last() != card))
                visits.append(card);
        }
        QCOMPARE(visits.size(), 2);

        const Client client = home.clientRows().first();
        const QString id = QStringLiteral("home-client:") + client.id;
        MQRow *row = nullptr;
        for (MQRow *r : home.clientsRowsView()->findChildren<MQRow *>())
            if (r->property("rowActsId").toString() == id)
                row = r;
        QVERIFY(row);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(row);
        const QString name = face->text(QAccessible::Name);
        QVERIFY2(name.contains(client.name), qPrintable(name));

        FakeClock clock;
        QVERIFY(hoverBar(home, row, id, clock));
        const auto wordsHidden = [row] {
            const QList<QWidget *> parts = row->findChildren<QWidget *>();
            return std::any_of(parts.cbegin(), parts.cend(), [](const QWidget *w) { return w->property("rowActsHidden").toBool(); });
        };
        QTRY_VERIFY(wordsHidden());
        QCOMPARE(face->text(QAccessible::Name), name);

        const RowActs acts = RowActions::client(client, router, *app);
        QVERIFY(!acts.isEmpty());
        row->setFocus(Qt::TabFocusReason);
        for (const auto &[key, mods] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            QTest::keyClick(row, key, mods);
            QMenu *menu = nullptr;
            for (QMenu *m : row->findChildren<QMenu *>())
                if (m->isVisible())
                    menu = m;
            QVERIFY(menu);
            QStringList shown, wanted;
            for (const QAction *a : menu->actions())
                shown.append(a->text());
            for (const RowAct &a : acts)
                wanted.append(I18n::t(a.label));
            QCOMPARE(shown, wanted);
            // Opened from the keys, it starts on its first item, which a reader hears.
            QCOMPARE(menu->activeAction(), menu->actions().first());
            if (key == Qt::Key_Menu) {
                menu->close();
                continue;
            }
            menu->actions().first()->trigger();
            QVERIFY(until([&] { return router.current().top() == MScreen::wtype(client.id); }));
        }
    }

    // The cards' heads keep every text whole in English too ("New document" is
    // longer than its Hebrew) at the home's width in a 1280 and a 1600 window
    // (the side navigation takes the rest).
    void cardHeadsAreNotCut()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QStringList faults;
        for (const bool second : {false, true}) {
            if (second)
                QVERIFY(inSecond(*app));
            for (const QString &lang : {QStringLiteral("en"), QStringLiteral("he")}) {
                for (const int width : {1280 - 204, 1600 - 204}) {
                    ViewkitTest::useLang(lang);
                    AppModelTest::setLang(*app, lang);
                    MRouter router;
                    MHome home(*app, router);
                    home.resize(width, 1900);
                    home.show();
                    QVERIFY(until([&] { return homeShown(home) && home.sample() == second; }));
                    QCoreApplication::processEvents();
                    for (QWidget *head : {static_cast<QWidget *>(home.docsHead()), static_cast<QWidget *>(home.clientsHead())}) {
                        const QString where = QStringLiteral("%1 %2 %3").arg(lang).arg(width).arg(second ? "sample" : "own");
                        for (const QString &fault : ViewkitTest::screenFaults(head))
                            faults.append(where + u' ' + fault);
                    }
                }
            }
        }
        ViewkitTest::useLang(QStringLiteral("he"));
        AppModelTest::setLang(*app, QStringLiteral("he"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The trailing column of the clients' and documents' cards (a balance, an
    // amount with its status) stands at the row's far edge on every row, in a
    // 1280 window, in Hebrew and in English: one straight column, whatever the
    // length of the names and details before it.
    void rowsEndAtTheCardsEdge()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            ViewkitTest::useLang(lang);
            AppModelTest::setLang(*app, lang);
            MRouter router;
            MHome home(*app, router);
            home.setLayoutDirection(lang == u"he" ? Qt::RightToLeft : Qt::LeftToRight);
            home.resize(1280 - 204, 1900);
            home.show();
            QVERIFY(until([&] { return homeShown(home); }));
            QCoreApplication::processEvents();
            for (QWidget *card : {home.clientsRowsView(), home.docsRowsView()}) {
                QSet<int> gaps;
                int rows = 0;
                for (const MQRow *row : card->findChildren<MQRow *>(Qt::FindDirectChildrenOnly)) {
                    if (!row->isVisibleTo(card) || !row->trailing())
                        continue;
                    const QRect r(row->trailing()->mapTo(row, QPoint()), row->trailing()->size());
                    gaps.insert(lang == u"he" ? r.left() : row->width() - r.right() - 1);
                    ++rows;
                }
                const QString where = lang + u' ' + (card == home.clientsRowsView() ? u"clients" : u"documents");
                if (rows < 2)
                    faults.append(where + QStringLiteral(": fewer than two rows"));
                else if (gaps.size() != 1 || *gaps.cbegin() > 40) {
                    QStringList at;
                    for (const int gap : gaps)
                        at.append(QString::number(gap));
                    faults.append(where + QStringLiteral(": the trailing column stands at ") + at.join(u',')
                                  + QStringLiteral(" px from the row's end"));
                }
            }
        }
        ViewkitTest::useLang(QStringLiteral("he"));
        AppModelTest::setLang(*app, QStringLiteral("he"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The cards and figure tiles cover most of the page, and the window fills none
    // of their area: each piece marked opaque paints every pixel of its own, its
    // rounded corners in the page's background of the look in force, also when
    // the look changes under a shown page. Painted over another colour, each shows
    // exactly what it shows over the page's background.
    void opaquePiecesCoverTheirArea()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 1900);
        home.show();
        QVERIFY(until([&] { return homeShown(home) && home.findChild<MTile *>(); }));
        QCoreApplication::processEvents();
        const auto painted = [](QWidget *piece, const QColor &under) {
            QImage image(piece->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(under);
            piece->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const auto scope = qScopeGuard([] { Theme::shared().setChoice(QStringLiteral("light")); });
        for (const bool dark : {false, true, false}) {
            Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            QCoreApplication::processEvents();
            QStringList faults;
            int checked = 0;
            for (QWidget *piece : home.findChildren<QWidget *>()) {
                if (!piece->isVisible() || !piece->testAttribute(Qt::WA_OpaquePaintEvent) || piece->size().isEmpty())
                    continue;
                ++checked;
                const QImage onPage = painted(piece, W::c().bg.now());
                const QImage onOther = painted(piece, QColor(255, 0, 255));
                const auto at = [&]() -> std::optional<QPoint> {
                    for (int y = 0; y < onPage.height(); ++y)
                        for (int x = 0; x < onPage.width(); ++x)
                            if (onPage.pixel(x, y) != onOther.pixel(x, y))
                                return QPoint(x, y);
                    return std::nullopt;
                }();
                if (at)
                    faults.append(QStringLiteral("%1 %2x%3 (%4): what was under it shows at %5,%6")
                                      .arg(QString::fromLatin1(piece->metaObject()->className()))
                                      .arg(piece->width())
                                      .arg(piece->height())
                                      .arg(dark ? u"dark" : u"light")
                                      .arg(at->x())
                                      .arg(at->y()));
            }
            // The column's six cards and the overview's three tiles shown at least.
            QVERIFY2(checked >= 9, qPrintable(QString::number(checked) + QStringLiteral(" opaque pieces")));
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        }
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const bool second : {false, true}) {
            if (second)
                QVERIFY(inSecond(*app));
            for (const LookShots::Look &look : LookShots::looks()) {
                LookShots::apply(look);
                AppModelTest::setLang(*app, look.lang);
                MRouter router;
                MHome home(*app, router);
                home.resize(1200, 1900);
                home.show();
                QVERIFY(until([&] { return homeShown(home) && home.sample() == second; }));
                if (!second)
                    QVERIFY(until([&] { return home.findChild<MRentalOfferCard *>() != nullptr; }));
                QCoreApplication::processEvents();
                const QString name = (second ? QStringLiteral("home-sample-") : QStringLiteral("home-")) + look.tag();
                QVERIFY(LookShots::grab(&home).save(
                    ViewkitTest::shotsDir(QStringLiteral("home")).filePath(name + QStringLiteral(".png"))));
            }
        }
    }
};

PELVO_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"

// The rent card on the document page as the screen factory builds it, against
// the demo's landlord business: a rent document shows its lease and month under
// the header card, keeps its card through the panel's rebuilds, moves to another
// month and back; a draft, and any document while the rentals area is off, show
// none and ask nothing; a cheque's deposit answers with a draft that opens
// as a document. Rendered in Hebrew and English, light and dark.

#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"

#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/rentals/RentDocCard.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MDocPanel.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MRentalDocCard.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace AppTest;

namespace {

// The demo signed in and working in the landlord's business, its rentals page read.
AppModel *landlord(Fixture &f)
{
    AppModel *app = readyDemo(f);
    if (!app)
        return nullptr;
    BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    if (!until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business()
                   && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::LANDLORD_BUSINESS);
        }))
        return nullptr;
    AppStores::of(*app).rentals().loadRentals(true);
    return until([&] { return AppStores::of(*app).rentals().rentals().has_value(); }) ? app : nullptr;
}

// A window holding the screen the factory builds for a document's route.
class DocWindow : public QWidget
{
public:
    MRouter router;
    MDocPage *page = nullptr;

    DocWindow(AppModel &app, const QString &id, QSize size = QSize(1240, 1100))
    {
        resize(size);
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        router.go(MScreen::Kind::docs);
        router.go(MScreen::doc(id));
        QWidget *built = MScreenView::build(app, router, MScreen::doc(id));
        page = qobject_cast<MDocPage *>(built);
        box->addWidget(built);
        show();
    }

    bool loaded() { return until([&] { return page && page->model().loaded() && page->panel(); }); }
    MRentalDocCard *card() const { return page ? page->findChild<MRentalDocCard *>() : nullptr; }
    bool cardShown() const { return card() && card()->isVisibleTo(page); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), W::c().bg.now()); }
};

// The first issued rent document of the first lease that has one, with its month.
std::optional<std::pair<QString, QString>> issuedRentDoc(AppModel &app, const QString &leaseId)
{
    const std::optional<Rental> lease = [&]() -> std::optional<Rental> {
        try {
            return Async::waitFor(apiOf<RentalsApi>(app).rental(leaseId));
        } catch (...) {
            return std::nullopt;
        }
    }();
    if (!lease)
        return std::nullopt;
    for (const RentalMonth &m : lease->months) {
        for (const RentalDoc &d : m.docs) {
            if (d.status == u"issued")
                return std::pair{d.id, m.period};
        }
    }
    return std::nullopt;
}

QString titleOf(const MRentalDocCard *card)
{
    const auto *t = card->findChild<MText *>(QStringLiteral("docCardTitle"));
    return t ? t->text() : QString();
}

} // namespace

class TstDocRentCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        useLang(QStringLiteral("he"));
    }

    // A rent document of the landlord: the card under the header, kept through a
    // rebuild of the panel, moved to another month and back to its own.
    void rentDocument()
    {
        Fixture f;
        AppModel *app = landlord(f);
        QVERIFY(app);
        const auto doc = issuedRentDoc(*app, QStringLiteral("rg-2"));
        QVERIFY(doc);
        const QString path = QStringLiteral("/api/rentals/doc/") + doc->first;
        DocWindow w(*app, doc->first);
        QVERIFY(w.loaded());
        QVERIFY(until([&] { return w.cardShown(); }));
        MRentalDocCard *card = w.card();
        QVERIFY(w.page->panel()->isAncestorOf(card));
        QVERIFY(card->model().card()->rental);
        QCOMPARE(card->model().card()->period, doc->second);
        QVERIFY(titleOf(card).startsWith(QStringLiteral("שכר דירה · ")));
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("changeMonth")));
        QCOMPARE(f.server.requestsTo("GET", path.toUtf8()).size(), 1);

        // The panel is built again when the user changes: the same card, shown, not read again.
        Me me = *app->me();
        me.fullName += u' ';
        AppModelTest::setMe(*app, me);
        QVERIFY(until([&] { return w.page->panel() && w.page->panel()->isAncestorOf(card); }));
        QCOMPARE(w.card(), card);
        QVERIFY(card->isVisibleTo(w.page));
        QCOMPARE(f.server.requestsTo("GET", path.toUtf8()).size(), 1);

        // Moved to the lease's last month, then back to the document's own.
        const QString later = card->model().card()->rental->months.last().period;
        QVERIFY(later != doc->second);
        card->openMove();
        QVERIFY(card->moveSheet());
        QVERIFY(!card->moveSheet()->findChild<QWidget *>(QStringLiteral("move:"))); // not moved yet
        auto *to = card->moveSheet()->findChild<QAbstractButton *>(QStringLiteral("move:") + later);
        QVERIFY(to);
        QTest::mouseClick(to, Qt::LeftButton, {}, QPoint(to->width() / 2, to->height() / 2));
        QVERIFY(until([&] { return card->model().card() && card->model().card()->period == later; }));
        QVERIFY(card->model().card()->moved);
        QVERIFY(toastIs(*app, QStringLiteral("החודש עודכן")));
        QVERIFY(!AppStores::of(*app).rentals().rentals()); // the page's snapshot is read afresh
        card->openMove();
        auto *back = card->moveSheet()->findChild<QAbstractButton *>(QStringLiteral("move:"));
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(back->width() / 2, back->height() / 2));
        QVERIFY(until([&] { return card->model().card() && card->model().card()->period == doc->second; }));
        QVERIFY(!card->model().card()->moved);
    }

    // A cheque deposited from a lease answers with a draft that opens as a document
    // of the business; a draft has no card and asks nothing.
    void depositDraft()
    {
        Fixture f;
        AppModel *app = landlord(f);
        QVERIFY(app);
        QString check;
        for (const Rental &r : AppStores::of(*app).rentals().rentals()->rentals) {
            for (const RentalMonth &m : r.months) {
                if (m.check && m.check->status == u"wait" && check.isEmpty())
                    check = m.check->id;
            }
        }
        QVERIFY(!check.isEmpty());
        const LeaseDoc done = Async::waitFor(apiOf<RentalsApi>(*app).depositCheck(check));
        QVERIFY(!done.documentId.isEmpty());
        // The month waits on the draft: nothing of it is income until it is issued.
        bool waits = false;
        for (const RentalMonth &m : done.rental.months) {
            if (m.check && m.check->id == check) {
                QCOMPARE(m.check->status, QStringLiteral("deposited"));
                waits = m.status == u"wait" && m.paid.isZero();
            }
        }
        QVERIFY(waits);
        // A second deposit of the same cheque is refused.
        QCOMPARE(outcomeOf(apiOf<RentalsApi>(*app).depositCheck(check)), QStringLiteral("not_waiting"));

        DocWindow w(*app, done.documentId);
        QVERIFY(w.loaded());
        const Doc &d = w.page->model().detail()->doc;
        QCOMPARE(d.status, QStringLiteral("draft"));
        QVERIFY(d.title.startsWith(QStringLiteral("שכר דירה, ")));
        QVERIFY(!w.page->model().detail()->lines.isEmpty());
        QVERIFY(f.server.waitForIdle());
        QVERIFY(!w.cardShown());
        QCOMPARE(f.server.requestsTo("GET", "/api/rentals/doc/" + done.documentId.toUtf8()).size(), 0);
    }

    // With the rentals area off a rent document shows no card and asks nothing;
    // turning the area on loads it.
    void rentalsOff()
    {
        Fixture f;
        AppModel *app = landlord(f);
        QVERIFY(app);
        const auto doc = issuedRentDoc(*app, QStringLiteral("rg-5"));
        QVERIFY(doc);
        Business off = *BusinessStore::of(*app).business();
        off.rentalsOn = false;
        AppModelTest::setBusiness(*app, off);
        QVERIFY(!BusinessStore::of(*app).rentalsOn());
        DocWindow w(*app, doc->first);
        QVERIFY(w.loaded());
        QVERIFY(f.server.waitForIdle());
        settle();
        QVERIFY(!w.cardShown());
        const QByteArray path = "/api/rentals/doc/" + doc->first.toUtf8();
        QCOMPARE(f.server.requestsTo("GET", path).size(), 0);
        Business on = off;
        on.rentalsOn = true;
        AppModelTest::setBusiness(*app, on);
        QVERIFY(until([&] { return w.cardShown(); }));
        QCOMPARE(f.server.requestsTo("GET", path).size(), 1);
    }

    void shots()
    {
        Fixture f;
        AppModel *app = landlord(f);
        QVERIFY(app);
        const auto doc = issuedRentDoc(*app, QStringLiteral("rg-2"));
        QVERIFY(doc);
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("docpage"));
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                ViewkitTest::useDark(dark);
                DocWindow w(*app, doc->first, QSize(1240, 1200));
                QVERIFY(w.loaded());
                QVERIFY(until([&] { return w.cardShown(); }));
                settle();
                const QString file = ViewkitTest::shotFile(dir, QStringLiteral("page-rent"), lang, dark);
                const QImage img = w.grab().toImage();
                QVERIFY(ViewkitTest::sampledColours(img) > 4);
                QVERIFY(img.save(file));
                const QString report = ViewkitTest::screenReport(w.card(), file);
                if (!report.isEmpty())
                    faults << report;
            }
        }
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TstDocRentCard)
#include "tst_docrentcard.moc"

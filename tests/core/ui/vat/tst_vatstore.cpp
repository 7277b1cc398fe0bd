// The VAT reminder: taken only with the closed-to value recorded for the business,
// counted among the alerts until it is seen, and seen per business.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/vat/VatStore.h"

using namespace ModelTest;

namespace {

// A store with a user of every permission and business b1 open.
struct Open
{
    Fixture f;
    AppModel *m = nullptr;

    bool start()
    {
        if (!f.start())
            return false;
        m = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = {QStringLiteral("ita.connect"), QStringLiteral("settings.business"), QStringLiteral("payments.view"),
                          QStringLiteral("expenses.edit"), QStringLiteral("documents.view")};
        AppModelTest::setMe(*m, me);
        Business b;
        b.id = QStringLiteral("b1");
        AppModelTest::setBusiness(*m, b);
        return true;
    }
};

} // namespace

class TestVatStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void vatReminder();
};

void TestVatStore::vatReminder()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    Reminders::VatDue vat;
    vat.to = QStringLiteral("2025-02-28");
    // Nothing records a closed-to value, so a reminder with an end date stays out.
    AppStores::of(m).vat().setVatReminder(vat);
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    AppStores::of(m).alerts().markAlertsSeen();
    QVERIFY(!o.f.prefs->contains(QStringLiteral("vat_seen:b1")));

    o.f.prefs->setText(QStringLiteral("vat_closed:b1"), QStringLiteral("2025-02-28"));
    AppStores::of(m).vat().setVatReminder(vat);
    QCOMPARE(AppStores::of(m).vat().vatClosedTo(), QStringLiteral("2025-02-28"));
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1);
    AppStores::of(m).alerts().markAlertsSeen();
    QCOMPARE(o.f.prefs->text(QStringLiteral("vat_seen:b1")), std::optional<QString>(QStringLiteral("2025-02-28")));
    AppStores::of(m).alerts().recountAlerts();
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
}

PELVO_TEST_GUILESS_MAIN(TestVatStore)
#include "tst_vatstore.moc"

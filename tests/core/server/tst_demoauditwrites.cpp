// The demo's three businesses after the writes a user makes, on any day: each
// document made opens by its id and is found in the list, the search and its
// client's page, and every figure is still alike on every answer that shows it
// (tst_demoaudit_support.h). It runs apart from the audit before any write, whose
// rows it repeats with the writes.

#include "core/server/tst_demoaudit_support.h"
#include "tests/TestMain.h"

using namespace DemoAudit;

class DemoAuditWritesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { DemoCalendar::clear(); }
    void figuresAgreeAfterWrites_data() { auditRows(); }
    void figuresAgreeAfterWrites();
};

void DemoAuditWritesTest::figuresAgreeAfterWrites()
{
    QFETCH(QString, business);
    QFETCH(QDateTime, instant);
    DemoCalendar::set(instant);
    AuditSession s;
    QVERIFY(s.start(business));
    AuditMade made;
    if (business == QLatin1String(DemoService::LANDLORD_BUSINESS))
        auditLandlordWrites(s, made);
    else if (business == QLatin1String(DemoService::LAW_BUSINESS))
        auditOfficeWrites(s, made);
    else
        auditInvoiceAndReceipt(s, QStringLiteral("c-demo-1"), made);
    QVERIFY2(made.refused.isEmpty(), made.refused.join(u'\n').toUtf8().constData());
    QVERIFY(!made.docs.isEmpty());
    AuditFindings d;
    auditFound(s, made, d);
    QSet<QString> ids;
    for (const auto &[id, client] : made.docs)
        ids.insert(id);
    auditAll(s, business, d, ids);
    QVERIFY2(d.none(), d.report().constData());
}

PELVO_TEST_GUILESS_MAIN(DemoAuditWritesTest)
#include "tst_demoauditwrites.moc"

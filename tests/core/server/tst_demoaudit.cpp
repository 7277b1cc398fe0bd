// The demo's three businesses, every figure of theirs alike on every answer that
// shows it, on any day (tst_demoaudit_support.h says what is compared), and each
// business's accountant file of the month. The same after a user's writes is
// tst_demoauditwrites.cpp.

#include "core/server/tst_demoaudit_support.h"
#include "tests/TestMain.h"

using namespace DemoAudit;

class DemoAuditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { DemoCalendar::clear(); }
    void figuresAgree_data() { auditRows(); }
    void figuresAgree();
    void accountantFileIsTheBusinesss_data() { auditRows(); }
    void accountantFileIsTheBusinesss();
};

void DemoAuditTest::figuresAgree()
{
    QFETCH(QString, business);
    QFETCH(QDateTime, instant);
    DemoCalendar::set(instant);
    AuditSession s;
    QVERIFY(s.start(business));
    AuditFindings d;
    auditAll(s, business, d);
    QVERIFY2(d.none(), d.report().constData());
}

void DemoAuditTest::accountantFileIsTheBusinesss()
{
    QFETCH(QString, business);
    QFETCH(QDateTime, instant);
    DemoCalendar::set(instant);
    AuditSession s;
    QVERIFY(s.start(business));
    const QDate first(demoToday().year(), demoToday().month(), 1);
    AuditFindings d;
    for (const QDate &month : {first, first.addMonths(-1)})
        auditAccountantMonth(s, business, month, d);
    QVERIFY2(d.none(), d.report().constData());
}

PELVO_TEST_GUILESS_MAIN(DemoAuditTest)
#include "tst_demoaudit.moc"

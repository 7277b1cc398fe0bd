// The new-client form's rules as tables: the e-mail pattern, the record a save
// builds, the rental object of a tenant, when the registry may be asked, and the
// inactive twin.

#include "Core/data/api/RegistryHit.h"
#include "Core/ui/clients/NewClientLogic.h"
#include "tests/TestMain.h"

#include <QTest>

// Checks the NewClient functions directly, with no app, server or clock: values go in and the
// result is compared at once. The e-mail rule runs as a table, while the other tests keep one set
// of fields and change it step by step. Order therefore matters inside them, since a later check
// relies on what earlier lines left in the fields.
class TestNewClientRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << QStringLiteral("dana@shop.co.il") << true;
        // The domain needs no dot.
        QTest::newRow("single label") << QStringLiteral("dana@localhost") << true;
        // The dot at the end leaves an empty last label, which is refused.
        QTest::newRow("trailing dot") << QStringLiteral("dana@shop.") << false;
        QTest::newRow("hyphen first") << QStringLiteral("dana@-shop.com") << false;
        QTest::newRow("hyphen last") << QStringLiteral("dana@shop-.com") << false;
        // This row and the next fix the limit of a domain label: 63 characters pass, 64 do not.
        QTest::newRow("label 64") << QStringLiteral("a@") + QString(64, u'b') + QStringLiteral(".com") << false;
        QTest::newRow("label 63") << QStringLiteral("a@") + QString(63, u'b') + QStringLiteral(".com") << true;
        QTest::newRow("blank inside") << QStringLiteral("da na@shop.com") << false;
        QTest::newRow("no at") << QStringLiteral("dana.shop.com") << false;
    }

    void email()
    {
        QFETCH(QString, email);
        QFETCH(bool, ok);
        QCOMPARE(NewClient::emailOk(email), ok);
    }

    // Runs the same fields through the regular and the occasional save, then varies kind and tax
    // id. The blanks around the typed values show that they are trimmed.
    void record()
    {
        NewClientFields f = NewClient::blank();
        f.name = QStringLiteral(" \tאבי כהן ");
        f.kind = QStringLiteral("individual");
        f.tax = QStringLiteral(" 12345 ");
        f.email = QStringLiteral(" a@b.co ");
        f.contact = QStringLiteral(" שרה ");
        f.addr = QStringLiteral(" הרצל 1 ");
        Client c = NewClient::record(f, false);
        QCOMPARE(c.name, QStringLiteral("אבי כהן"));
        // An Israeli id is padded with zeros to nine digits: 12345 has five, so four zeros go in
        // front.
        QCOMPARE(c.taxId, QStringLiteral("000012345"));
        QCOMPARE(c.contactName, QStringLiteral("שרה"));
        QCOMPARE(c.address.street, QStringLiteral("הרצל 1"));
        QCOMPARE(c.address.country, QStringLiteral("IL"));
        QCOMPARE(c.paymentTermsDays, 60);
        QCOMPARE(c.status, QStringLiteral("active"));
        // Occasional: a company, canonical tax id, no contact or address, 30 days.
        f.kind = QStringLiteral("foreign");
        // The occasional flag outweighs the kind: the fields say "foreign", yet the record is a
        // company and its id is padded as an Israeli one.
        c = NewClient::record(f, true);
        QCOMPARE(c.kind, QStringLiteral("company"));
        QCOMPARE(c.taxId, QStringLiteral("000012345"));
        QVERIFY(c.contactName.isEmpty());
        QVERIFY(c.address.street.isEmpty() && c.address.country.isEmpty());
        QCOMPARE(c.paymentTermsDays, 30);
        // Abroad the tax id stays as typed; digits-free Israeli ids become empty.
        QCOMPARE(NewClient::record(f, false).taxId, QStringLiteral("12345"));
        f.kind = QStringLiteral("company");
        // Letters alone leave no digits, and the result is empty rather than nine zeros.
        f.tax = QStringLiteral("אבג");
        QVERIFY(NewClient::record(f, false).taxId.isEmpty());
    }

    void rental()
    {
        NewRental r;
        r.addr = QStringLiteral(" הגפן 3 ");
        // Blanks and the thousands comma are removed, so " 4,500 " is sent as "4500".
        r.rent = QStringLiteral(" 4,500 ");
        // A day that is not a number falls back to 1, checked below as a number in payDay.
        r.day = QStringLiteral("x");
        r.start = QStringLiteral("2026-01-01");
        const JObj o = NewClient::rentalObject(r);
        QCOMPARE(o.text(QStringLiteral("address")), QStringLiteral("הגפן 3"));
        // The kind was not set; its key is still present, holding null.
        QVERIFY(o.member(QStringLiteral("kind"))->isNull());
        QCOMPARE(o.text(QStringLiteral("rent")), QStringLiteral("4500"));
        QCOMPARE(o.dec(QStringLiteral("payDay"))->toString(), QStringLiteral("1"));
        QCOMPARE(o.text(QStringLiteral("startsOn")), QStringLiteral("2026-01-01"));
        // Once the comma and blanks are gone nothing is left, so the rent is null and not an empty
        // text.
        r.rent = QStringLiteral(" , ");
        QVERIFY(NewClient::rentalObject(r).member(QStringLiteral("rent"))->isNull());
    }

    // Starts from a name that may be searched and breaks one condition at a time. The second half
    // does the same for the number lookup.
    void searches()
    {
        NewClientFields f = NewClient::blank();
        f.name = QStringLiteral("אב");
        // Two letters are enough; the single letter below is not.
        QVERIFY(NewClient::nameSearchable(f, true, QString()));
        QVERIFY(!NewClient::nameSearchable(f, false, QString()));
        // A name equal to the third argument is not searched.
        QVERIFY(!NewClient::nameSearchable(f, true, QStringLiteral("אב")));
        f.name = QStringLiteral("א");
        QVERIFY(!NewClient::nameSearchable(f, true, QString()));
        // Long enough, but without a letter.
        f.name = QStringLiteral("123");
        QVERIFY(!NewClient::nameSearchable(f, true, QString()));
        f.name = QStringLiteral("אבג");
        // One digit in the tax field is enough to stop the search by name.
        f.tax = QStringLiteral("5");
        QVERIFY(!NewClient::nameSearchable(f, true, QString()));
        f.tax.clear();
        f.kind = QStringLiteral("individual");
        QVERIFY(!NewClient::nameSearchable(f, true, QString()));

        f.kind = QStringLiteral("company");
        // The hyphen and the blank are dropped, which leaves the nine digits 515234565.
        f.tax = QStringLiteral("51-523 4565");
        QCOMPARE(NewClient::lookupDigits(f), std::optional<QString>(QStringLiteral("515234565")));
        // Ten digits are refused, not cut to nine.
        f.tax = QStringLiteral("5152345651");
        QVERIFY(!NewClient::lookupDigits(f));
        f.tax = QStringLiteral("515234565");
        // The same nine digits that would do for a company are not looked up for a foreign client.
        f.kind = QStringLiteral("foreign");
        QVERIFY(!NewClient::lookupDigits(f));

        RegistryHit hit;
        hit.name = QStringLiteral("עמותת אור");
        hit.kind = QStringLiteral("amuta");
        hit.status = QStringLiteral("מחוקה");
        // The kind picks the registrar named in the text, and the registry's status is quoted as
        // it came.
        QCOMPARE(NewClient::registryWarnText(hit), QStringLiteral("לפי רשם העמותות, עמותת אור במצב \"מחוקה\""));
        hit.kind = QStringLiteral("company");
        QVERIFY(NewClient::registryWarnText(hit).startsWith(u"לפי רשם החברות, "));
    }

    void twin()
    {
        Client active;
        active.id = QStringLiteral("a");
        active.taxId = QStringLiteral("012345674");
        Client asleep = active;
        asleep.id = QStringLiteral("b");
        asleep.status = QStringLiteral("archived");
        // The active client has the same tax id and stands first in the list, yet it is passed
        // over for the archived one.
        QCOMPARE(NewClient::asleepTwin({active, asleep}, QStringLiteral("012345674"))->id, QStringLiteral("b"));
        QVERIFY(!NewClient::asleepTwin({active}, QStringLiteral("012345674")));
        // The ids are compared as given: "12345674" does not find "012345674". A caller has to
        // pass the nine-digit form, as record() builds it.
        QVERIFY(!NewClient::asleepTwin({asleep}, QStringLiteral("12345674")));
    }
};

PELVO_TEST_MAIN(TestNewClientRules)
#include "tst_newclientrules.moc"

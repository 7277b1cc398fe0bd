#include "Core/data/records/Rental.h"
#include "tests/TestMain.h"

#include "Core/Spread.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/data/records/RentalsPageIndex.h"

#include "LawRentFixtures.h"
#include "tests/RentalByName.h"

#include <QObject>
#include <QTest>

// A lease and its months are read member by member in the order sent; this
// compares that reading, field for field, with a reading that asks the object
// for each name the way every other record is read, over leases that send
// every member, none, the wrong kinds, repeated names and nested parts, and
// over whole answers, read in one piece and in parts, good and broken.
class TestRentalRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leaseAsReadByName_data();
    void leaseAsReadByName();
    void answers_data();
    void answers();
};

namespace {

using RentalByName::leaseByName;
using RentalByName::monthByName;

const char *const EVERY_MEMBER = R"({
 "id":"r1","clientId":"cl1","clientName":"דנה \"הדייר\"","address":"הרצל 1","description":"דירת 3 חדרים",
 "rent":"4000.00","rentIncludesVat":true,"monthAmount":4720,"payDay":10.9,"payMethod":"checks",
 "startsOn":"2025-01-01","endsOn":"2025-12-31","endedOn":"","guaranteeKind":"bank","guaranteeAmount":"12000",
 "guaranteeUntil":"2026-01-31","type":"receipt","typeName":"קבלה","autoDraft":true,"remind":true,"active":true,
 "endsInDays":"45","month":{"period":"2025-03","due":"2025-03-10","amount":4000,"paid":"1000","status":"late",
 "paidOn":"2025-03-12","lateDays":"4","docs":[{"id":"d1","type":"receipt","amount":"1000"},3],"kind":"debt",
 "check":{"id":"k1","number":"17","receiptDoc":{"id":"d2"}},"charges":[{"id":"c1","name":"מים","amount":"50",
 "doc":{"id":"d3"}}],"until":"2025-04","covered":true,"marked":true,"before":true},
 "year":[{"period":"2025-02","status":"ok","pay":"4000","before":true,"marked":"hand"},7,
 {"status":"late"},{"period":"2025-04","status":"wait","pay":null,"before":"yes","marked":false}],
 "open":"500","months":[{"period":"2025-01","lateDays":2},"x",{"period":"2025-02","docs":[{"id":"d9"}]}],
 "files":[{"id":"f1","name":"חוזה.pdf","contentType":"application/pdf","size":2048}],
 "buildingId":"b1","buildingName":"בית הרצל","unitId":"u1","unitName":"דירה 3","floor":"2",
 "countFrom":"2025-01-15","firstMonth":"2025-01","openDebt":"250.5","termStartsOn":"2025-01-01","pastEnd":true,
 "rents":[{"from":"2025-07","rent":4200}],"kind":"apartment","sizeM2":"80.5","nextMonth":"2025-04",
 "checks":[{"id":"k1","amount":4000,"doc":{"id":"d4"}}],"charges":[{"id":"ch1","kind":"water","monthly":true}],
 "payEvery":"3"
})";

// Each member of the lease and of its month sent as a kind it is not.
const char *const WRONG_KINDS = R"({
 "id":5,"clientId":null,"clientName":true,"address":["x"],"description":{"a":1},"rent":"abc",
 "rentIncludesVat":"true","monthAmount":true,"payDay":"soon","payMethod":3,"startsOn":1,"endsOn":null,
 "guaranteeKind":false,"guaranteeAmount":"1,000","guaranteeUntil":[],"type":{},"typeName":0,"autoDraft":1,
 "remind":"yes","active":null,"endsInDays":"x","month":"2025-03","year":{"period":"2025-01"},"open":null,
 "months":{"period":"2025-01"},"files":"f","buildingId":[],"buildingName":1,"unitId":true,"unitName":{},
 "floor":2,"countFrom":null,"firstMonth":5,"openDebt":[],"termStartsOn":false,"pastEnd":"true","rents":{},
 "kind":7,"sizeM2":true,"nextMonth":[],"checks":{},"charges":"none","payEvery":"often"
})";

const char *const MONTH_WRONG_KINDS = R"({"id":"r2","month":{"period":3,"due":null,"amount":"x","paid":[],
 "status":{},"paidOn":true,"lateDays":"many","docs":{},"kind":1,"check":[1],"charges":"c","until":null,
 "covered":"true","marked":1,"before":null},"payEvery":1.5,"payDay":-3,"sizeM2":"1e2","endsInDays":-2.7})";

QByteArray numberedLeases(int count, const char *extra)
{
    QByteArray out = R"({"month":{"period":"2025-03"},"rentals":[)";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += R"({"id":"r)" + QByteArray::number(i) + R"(","clientName":")" + (i % 5 ? "שוכר " : "Tenant ") + QByteArray::number((i * 7919) % 37)
            + R"(","rent":")" + QByteArray::number(3000 + i) + R"(","payMethod":")" + (i % 3 ? "cash" : "checks")
            + R"(","month":{"period":"2025-03","status":")" + (i % 2 ? "ok" : "late") + R"("},"year":[{"period":"2025-0)"
            + QByteArray::number(1 + i % 9) + R"(","status":"ok"}])" + extra + '}';
    }
    return out + "]}";
}

} // namespace

void TestRentalRead::leaseAsReadByName_data()
{
    QTest::addColumn<JObj>("lease");
    QTest::newRow("every member") << J(EVERY_MEMBER);
    QTest::newRow("no member") << J("{}");
    QTest::newRow("members of the wrong kinds") << J(WRONG_KINDS);
    QTest::newRow("a month of the wrong kinds, odd numbers") << J(MONTH_WRONG_KINDS);
    QTest::newRow("repeated names: the last value counts")
        << J(R"({"id":"a","rent":"1","id":"b","year":[{"period":"p","period":"q","status":"s"}],"rent":null,)"
             R"("month":{"status":"ok","status":"late"},"payEvery":"4","payEvery":0,"active":true,"active":false})");
    QTest::newRow("a strip of no objects") << J(R"({"id":"s","year":[1,"x",null,[],true]})");
    QTest::newRow("an empty strip") << J(R"({"id":"s","year":[]})");
    QTest::newRow("names the lease does not know, and near misses")
        << J(R"({"ids":"x","Id":"y","rent ":"1","payday":3,"yearly":[],"monthAmounts":"5","id":"z"})");
    // An object built around parts of a parsed answer, as a lease kept after a write is.
    const JObj parsed = J(EVERY_MEMBER);
    QTest::newRow("built around parsed parts")
        << obj({{"id", "r9"}, {"month", *parsed.member("month")}, {"year", *parsed.member("year")},
                {"checks", *parsed.member("checks")}, {"rent", Decimal(3100)}, {"active", true}});
    QByteArray wide = R"({"id":"w")";
    for (int i = 0; i < 40; ++i)
        wide += ",\"extra" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    wide += R"(,"clientName":"רחב","extra3":"again","payDay":12})";
    QTest::newRow("a lease of many members") << J(wide);
}

void TestRentalRead::leaseAsReadByName()
{
    QFETCH(JObj, lease);
    QCOMPARE(RentalByName::leaseDifference(Rental::of(lease), leaseByName(lease)), QString());
    if (const std::optional<JObj> month = lease.obj("month"))
        QVERIFY(RentalMonth::of(*month) == monthByName(*month));
}

void TestRentalRead::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("json"); // false: no record, as for any answer that is not JSON
    QTest::newRow("a page of 1,200 leases") << numberedLeases(1200, "") << true;
    QTest::newRow("a page of 1,200 leases with their ledgers")
        << numberedLeases(1200, R"(,"months":[{"period":"2025-01","docs":[{"id":"d"}]}],"rents":[{"from":"2025-05"}])")
        << true;
    QTest::newRow("cut short") << numberedLeases(1200, "").chopped(40) << false;
    QTest::newRow("a bad element deep in the list")
        << numberedLeases(1200, "").replace(R"("id":"r1155")", R"("id":r1155)") << false;
    QTest::newRow("a lease that is not an object") << numberedLeases(2, "").replace(R"([{"id":"r0")", R"([7,{"id":"r0")")
                                                   << true;
}

void TestRentalRead::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, json);
    const AnswerDecode::Decoder decoder = AnswerDecode::erased(&indexedRentalsPage);
    for (const bool inParts : {false, true}) {
        std::optional<Spread::Allowed> spread;
        if (inParts)
            spread.emplace(); // as the transport's pool job reads a large answer
        const AnswerDecode::Outcome outcome = AnswerDecode::run(answer, 200, decoder);
        QCOMPARE(outcome.parsed.has_value(), json);
        QCOMPARE(outcome.record.made(), json);
        if (!json)
            continue;
        const RentalsPage page = AnswerDecode::take<RentalsPage>(outcome.record);
        const QList<JObj> leases = outcome.parsed->asObj()->objs("rentals");
        QCOMPARE(page.rentals.size(), leases.size());
        for (qsizetype i = 0; i < leases.size(); ++i)
            QCOMPARE(RentalByName::leaseDifference(page.rentals.at(i), leaseByName(leases.at(i))), QString());
        // The tenant names' order, made with a large page (in parts in the pool),
        // is the order a sort on the main thread makes; a small page's is left to
        // the first sort that asks for it.
        spread.reset();
        QVERIFY(rentalsIndexOf(page) != nullptr);
        const bool large = page.rentals.size() >= RENTAL_INDEX_NAMES_FROM;
        QCOMPARE(rentalsIndexOf(page)->names, large ? rentalNameRanks(page.rentals) : std::vector<int>());
    }
}

PELVO_TEST_GUILESS_MAIN(TestRentalRead)
#include "tst_rentalread.moc"

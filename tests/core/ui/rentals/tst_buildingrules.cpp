// The buildings screens' rules: what the add-unit sheet proposes and renames,
// what a unit's sheets send, the unit count of making a building from a lease,
// and the new-building form's floors and units; with the lease card's next
// month text and the lease pane's switches.

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/rentals/BuildingLogic.h"
#include "Core/ui/rentals/LeaseActions.h"
#include "Core/ui/rentals/NextMonth.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// The id is the name again, so two units made with the same name are also the same unit by id. The
// size is left unset, which unitFields() below relies on for its empty size field.
RentalUnit bdUnit(const QString &name, const QString &kind, const QString &floor)
{
    RentalUnit u;
    u.id = name;
    u.name = name;
    u.kind = kind;
    u.floor = floor;
    return u;
}

RentalBuilding bdBuilding(QList<RentalUnit> units)
{
    RentalBuilding b;
    b.id = QStringLiteral("b1");
    b.units = std::move(units);
    return b;
}

// Due on the fifth of the period's month: "2025-03" gives "2025-03-05". Both amounts are
// dereferenced without a check, so a row must pass strings Decimal::strict accepts. An omitted
// kind makes an ordinary month, as opposed to "debt".
RentalMonth bdMonth(const QString &period, const QString &amount, const QString &paid, const QString &kind = {})
{
    RentalMonth m;
    m.period = period;
    m.due = period + QStringLiteral("-05");
    m.amount = *Decimal::strict(amount);
    m.paid = *Decimal::strict(paid);
    m.kind = kind;
    return m;
}

// One string for each floor, as "floor: unit, unit". Nothing is trimmed here, so blanks the form
// keeps in a name show up in the comparison.
QStringList formNames(const NewBuildingForm &f)
{
    QStringList out;
    for (const NbFloor &fl : f.floors()) {
        QStringList u;
        for (const NbUnit &x : fl.units)
            u.append(x.name);
        out.append(fl.name + u": " + u.join(u", "));
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QList<RentalUnit>)

class TestBuildingRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are Hebrew. Setting the language once is enough because no test in this
    // class switches it.
    void initTestCase() { I18n::use(QStringLiteral("he")); }

    void openAdd_data()
    {
        QTest::addColumn<QList<RentalUnit>>("units");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // The second unit's floor is written with blanks around it on purpose: it has to count as
        // being on the same floor as the first. The last unit has no kind, for the row that needs
        // a fallback.
        const QList<RentalUnit> floors{bdUnit("דירה 1", "apartment", "קומה 1"), bdUnit("חניה 1", "parking", " קומה 1 "),
                                       bdUnit("חניה 2", "parking", "קומה 2"), bdUnit("X", "", "קומה 3")};
        QTest::newRow("no units") << QList<RentalUnit>() << "" << "apartment" << "דירה 1";
        // The floor's last unit is a parking space, found only if its padded floor name is
        // trimmed. Number 2 is taken on another floor, so the count runs over the building and
        // gives 3.
        QTest::newRow("kind of the floor's last, the building's next name")
            << floors << "קומה 1" << "parking" << "חניה 3";
        // Cutting the list to three drops the unit without a kind, so the building's last unit is
        // parking 2 and the proposal is parking 3.
        QTest::newRow("a new floor takes the building's last kind and counts on")
            << floors.mid(0, 3) << "קומה 9" << "parking" << "חניה 3";
        // The only unit on this floor has an empty kind, which is read as a flat. Flat 1 exists on
        // the first floor, hence 2.
        QTest::newRow("empty kind proposes a flat") << floors << "קומה 3" << "apartment" << "דירה 2";
    }
    void openAdd()
    {
        QFETCH(QList<RentalUnit>, units);
        QFETCH(QString, floor);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        // The floor goes in with blanks on both sides and must come back without them. In the row
        // with no units this makes a floor of blanks alone, which has to end up empty.
        const UnitAdd add = bdOpenAdd(bdBuilding(units), u"  " + floor + u" ", false);
        QCOMPARE(add.fields.floor, floor);
        QCOMPARE(add.fields.kind, kind);
        QCOMPARE(add.fields.name, name);
        // Straight after opening, the remembered proposal and the name field are equal. That is
        // the state in which a change of kind may still replace the name.
        QCOMPARE(add.proposed, name);
    }

    // A name another unit of the building has is refused, blanks aside; the unit
    // itself is no other unit, and an empty name is the server's to refuse.
    void namesTaken()
    {
        const QList<RentalUnit> units{bdUnit("דירה 1", "apartment", "קומה 1"), bdUnit("חנות 1", "shop", "")};
        QCOMPARE(bdNames(units), (QStringList{"דירה 1", "חנות 1"}));
        // The second argument leaves a unit's own name out of the list, so that saving the unit
        // under its unchanged name does not count as a clash.
        QCOMPARE(bdNames(units, u"דירה 1"), QStringList{"חנות 1"});
        // The typed name matches after trimming, and the message quotes the trimmed form.
        QCOMPARE(bdNameTaken(bdNames(units), u" חנות 1 "), std::optional<QString>(QStringLiteral("כבר יש בבניין יחידה בשם חנות 1")));
        QCOMPARE(bdNameTaken(bdNames(units, u"דירה 1"), u"דירה 1"), std::nullopt);
        QCOMPARE(bdNameTaken(bdNames(units), u"דירה 2"), std::nullopt);
        QCOMPARE(bdNameTaken(bdNames(units), u"  "), std::nullopt);
        NewBuildingForm f;
        f.addFloor();
        QCOMPARE(f.nameTwice(), std::nullopt);
        // The form starts with flat 1 and the added floor got flat 2. Renaming the latter to flat
        // 1 with a leading blank must be found as a double, so the check trims names and looks
        // across floors.
        f.setUnitName(1, 0, QStringLiteral(" דירה 1"));
        QCOMPARE(f.nameTwice(), std::optional<QString>(QStringLiteral("כבר יש בבניין יחידה בשם דירה 1")));
    }

    void pickKindRenamesOnlyAProposal()
    {
        const RentalBuilding b = bdBuilding({bdUnit("משרד 1", "office", "קומה 1"), bdUnit("יחידה 1", "other", "קומה 1")});
        // The last unit on the floor is of kind "other", so the sheet opens with that kind's word
        // and the next free number, 2.
        UnitAdd add = bdOpenAdd(b, QStringLiteral("קומה 1"), false);
        QCOMPARE(add.fields.name, QStringLiteral("יחידה 2"));
        // The name is still the proposed one, so it is replaced by a proposal for the new kind.
        // Office 1 exists in the building, which makes it office 2.
        add.pickKind(b, QStringLiteral("office"));
        QCOMPARE(add.fields.name, QStringLiteral("משרד 2"));
        // Once the name differs from the proposal it belongs to the user: the next kind change
        // sets the kind and leaves the name alone.
        add.fields.name = QStringLiteral("חדר ישיבות");
        add.pickKind(b, QStringLiteral("shop"));
        QCOMPARE(add.fields.name, QStringLiteral("חדר ישיבות"));
        QCOMPARE(add.fields.kind, QStringLiteral("shop"));
    }

    void nextFloor()
    {
        // An empty floor and one of blanks alone do not count as floors, so the first floor
        // proposed is the ground floor.
        QCOMPARE(bdNextFloor(bdBuilding({bdUnit("א", "", ""), bdUnit("ב", "", " ")})), QStringLiteral("קומת קרקע"));
        QCOMPARE(bdNextFloor(bdBuilding({bdUnit("א", "", "קומת קרקע"), bdUnit("ב", "", "קומה 1")})), QStringLiteral("קומה 2"));
    }

    void unitFields()
    {
        RentalUnit u = bdUnit("דירה 1", "", "קומה 1");
        // A unit stored without a kind opens as a flat, and an unset size opens as an empty field,
        // not as 0.
        QCOMPARE(bdEditFields(u), (UnitFields{"דירה 1", "apartment", "", "קומה 1"}));
        u.sizeM2 = *Decimal::strict(u"45.50");
        QCOMPARE(bdEditFields(u).sizeM2, QStringLiteral("45.5"));
        // Each field loses its outer blanks, tabs included, and the size also loses its comma:
        // 1,250 is sent as 1250.
        QCOMPARE(bdSent({" דירה 1 ", " גלריה\t", " 1,250 ", " קומה 2 "}), (UnitFields{"דירה 1", "גלריה", "1250", "קומה 2"}));
        // The comma is dropped wherever it stands and is not read as a decimal point, so 2,5
        // becomes 25. An empty name goes out as it is.
        QCOMPARE(bdSent({"", "apartment", "2,5", ""}), (UnitFields{"", "apartment", "25", ""}));
    }

    void unitCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<qint64>("sent");
        // Letters are dropped before the cut to three characters; the other order would keep only
        // 12.
        QTest::newRow("letters dropped") << "12a3" << "123" << qint64(123);
        QTest::newRow("cut after three") << "98765" << "987" << qint64(987);
        // Leading zeros use up the three places: 0012 is kept as 001 and read as 1, so the 2 is
        // lost.
        QTest::newRow("leading zeros") << "0012" << "001" << qint64(1);
        QTest::newRow("empty") << "" << "" << qint64(0);
        QTest::newRow("signs") << "-5" << "5" << qint64(5);
        // The filter lets these characters through as digits, but the reading does not turn them
        // into a number and gives 0.
        QTest::newRow("other numerals kept, not read") << QString::fromUtf16(u"٣٤") << QString::fromUtf16(u"٣٤") << qint64(0);
    }
    void unitCount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(qint64, sent);
        QCOMPARE(bdCountFilter(typed), kept);
        // The count is read from the filtered text, the way the two functions are meant to be
        // chained.
        QCOMPARE(bdCount(bdCountFilter(typed)), sent);
    }

    void tenantUnit()
    {
        // A lease without a description falls back to the name of a first flat; otherwise the
        // description itself names the unit.
        Rental r;
        QCOMPARE(bdTenantUnit(r), QStringLiteral("דירה 1"));
        r.description = QStringLiteral("משרד 4");
        QCOMPARE(bdTenantUnit(r), QStringLiteral("משרד 4"));
    }

    void newBuildingFloorsAndUnits()
    {
        // One form is carried through the whole test. Each expectation depends on the steps before
        // it, so adding or moving a step shifts the later numbers and positions.
        NewBuildingForm f;
        QCOMPARE(formNames(f), QStringList{"קומת קרקע: דירה 1"});
        // A new floor's first unit counts on from the building's names.
        f.addFloor();
        QCOMPARE(formNames(f), (QStringList{"קומת קרקע: דירה 1", "קומה 1: דירה 2"}));
        // Every floor counts on the same way.
        f.setFloorName(1, QStringLiteral(" קומת קרקע "));
        // The order of these two calls decides the numbers: the second floor's new unit takes 3,
        // then the first floor's takes 4. The floor name set above keeps its blanks in the form.
        f.addUnit(1);
        f.addUnit(0);
        QCOMPARE(formNames(f), (QStringList{"קומת קרקע: דירה 1, דירה 4", " קומת קרקע : דירה 2, דירה 3"}));
        // A kind change renames a name made of a kind word; a typed one stays.
        f.setKind(0, 1, QStringLiteral("shop"));
        QCOMPARE(f.floors()[0].units[1].name, QStringLiteral("חנות 1"));
        f.setUnitName(0, 0, QStringLiteral("הדירה של סבתא"));
        f.setKind(0, 0, QStringLiteral("office"));
        QCOMPARE(f.floors()[0].units[0].name, QStringLiteral("הדירה של סבתא"));
        // A unit added after one of kind "other" is "other", without its typed kind.
        f.setKind(1, 1, QStringLiteral("other"));
        f.setCustom(1, 1, QStringLiteral("  גלריה "));
        // The typed kind serves as the label of the last option, trimmed. While none is typed, as
        // for the unit added next, that option shows the general word.
        QCOMPARE(f.kindOptions(1, 1).last().second, QStringLiteral("גלריה"));
        f.addUnit(1);
        QCOMPARE(f.floors()[1].units[2].kind, QStringLiteral("other"));
        QCOMPARE(f.floors()[1].units[2].custom, QString());
        QCOMPARE(f.kindOptions(1, 2).last().second, QStringLiteral("אחר"));
        // The last floor's last kind goes on; the new floor's name counts on.
        f.addFloor();
        QCOMPARE(f.floors()[2].name, QStringLiteral("קומה 1"));
        QCOMPARE(f.floors()[2].units[0].kind, QStringLiteral("other"));
        // Number 3 because the two "other" units on the floor below hold 1 and 2. Typing a custom
        // kind did not change the name of the first of them.
        QCOMPARE(f.floors()[2].units[0].name, QStringLiteral("יחידה 3"));

        // The floors are flattened in order with two, three and one units. Index 3 is therefore
        // the second floor's second unit, whose typed kind is sent trimmed in place of "other";
        // index 4 has no typed kind and stays "other".
        const QList<NewUnit> sent = f.units();
        QCOMPARE(sent.size(), 6);
        QCOMPARE(sent[3].kind, QStringLiteral("גלריה"));
        QCOMPARE(sent[3].floor, QStringLiteral("קומת קרקע"));
        QCOMPARE(sent[4].kind, QStringLiteral("other"));
        f.setKind(1, 1, QStringLiteral("apartment"));
        QCOMPARE(f.floors()[1].units[1].custom, QString()); // away from "other" clears it
    }

    void newBuildingLimitsAndPositions()
    {
        NewBuildingForm f;
        f.removeFloor(0);
        f.removeUnit(0, 0);
        QCOMPARE(f.floors().size(), 1); // never no floor or an empty floor
        QCOMPARE(f.floors()[0].units.size(), 1);
        // A floor name is cut to 40 characters, while the 60 characters given to the unit below
        // are kept whole.
        f.setFloorName(0, QString(45, u'א'));
        QCOMPARE(f.floors()[0].name.size(), 40);
        f.setUnitName(0, 0, QString(60, u'ב'));
        QCOMPARE(f.floors()[0].units[0].name.size(), 60);
        // Positions that do not exist, past the end or negative, must be ignored without adding a
        // floor or failing.
        f.setUnitName(3, 0, QStringLiteral("x"));
        f.setKind(0, 5, QStringLiteral("shop"));
        f.addUnit(-1);
        QCOMPARE(f.floors().size(), 1);
        QCOMPARE(f.otherNames(7, -1), f.otherNames(-1, -1)); // no unit there to leave out
        QVERIFY(!f.canSave(QStringLiteral("  ")));
        QVERIFY(f.canSave(QStringLiteral("הרצל 1")));
        // Saving needs more than the text passed in: a unit whose name is only blanks or tabs also
        // blocks it.
        f.setUnitName(0, 0, QStringLiteral(" \t"));
        QVERIFY(!f.canSave(QStringLiteral("הרצל 1")));
    }

    void nextMonth_data()
    {
        QTest::addColumn<QList<RentalMonth>>("months");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("text");
        // January is paid in full, February in part, March not at all and April by more than its
        // amount. The rows below pick their month from these four states.
        const QList<RentalMonth> ledger{bdMonth("2025-01", "4000", "4000"), bdMonth("2025-02", "4000", "1000"),
                                        bdMonth("2025-03", "4000", "0"), bdMonth("2025-04", "4000", "4500")};
        QTest::newRow("no months, no period") << QList<RentalMonth>() << "" << "—";
        // Going back from the end, April is covered and March is the first that is not. February
        // is short too, but lies further from the end.
        QTest::newRow("nearest the end, unpaid") << ledger << "" << "מרץ 2025 · 05/03";
        QTest::newRow("after the period") << ledger << "2025-01" << "מרץ 2025 · 05/03";
        // Only April follows the period and it is covered, so the answer is just the calendar
        // month after the period, without a due date. The next row does the same across the year's
        // end.
        QTest::newRow("all later paid: the month after") << ledger << "2025-03" << "אפריל 2025";
        QTest::newRow("past the ledger") << ledger << "2025-12" << "ינואר 2026";
        QTest::newRow("debt month never named")
            << QList<RentalMonth>{bdMonth("2024-12", "9000", "0", "debt")} << "" << "—";
        RentalMonth shortDue = bdMonth("2025-05", "10", "0");
        // Too short to hold a day, so the date part comes out empty while the separator stays.
        shortDue.due = QStringLiteral("2025-5");
        QTest::newRow("short due date") << QList<RentalMonth>{shortDue} << "" << "מאי 2025 · ";
    }
    void nextMonth()
    {
        QFETCH(QList<RentalMonth>, months);
        QFETCH(QString, period);
        QFETCH(QString, text);
        Rental r;
        r.months = months;
        QCOMPARE(mtNextMonth(r, period), text);
    }

    void paneSwitches_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("draft");
        QTest::addColumn<bool>("clients");
        // The same coding serves both rows: -1 when the function returns no switch, otherwise its
        // enabled flag as a number.
        QTest::addColumn<int>("draftRow");  // -1 hidden, 0 faint, 1 enabled
        QTest::addColumn<int>("remindRow");
        QTest::newRow("receipt: no switch") << "receipt" << true << true << -1 << -1;
        QTest::newRow("invoice-receipt: draft only") << "tax_receipt" << true << true << 1 << -1;
        QTest::newRow("invoice: both") << "tax_invoice" << true << true << 1 << 1;
        // The reminder needs the client right as well as the draft right, so only that switch
        // turns faint here. Without the draft right, in the next row, both do.
        QTest::newRow("proforma without client rights") << "proforma" << true << false << 1 << 0;
        QTest::newRow("no draft rights") << "tax_invoice" << false << true << 0 << 0;
    }
    void paneSwitches()
    {
        QFETCH(QString, type);
        QFETCH(bool, draft);
        QFETCH(bool, clients);
        QFETCH(int, draftRow);
        QFETCH(int, remindRow);
        Rental r;
        r.type = type;
        r.typeName = QStringLiteral("חשבונית מס");
        r.payDay = 5;
        // Only the draft setting is turned on; the reminder is left at its default, which is why
        // the checks below expect one switch on and the other off.
        r.autoDraft = true;
        const auto d = lpDraftSwitch(r, draft);
        const auto m = lpRemindSwitch(r, draft, clients);
        QCOMPARE(d ? int(d->enabled) : -1, draftRow);
        QCOMPARE(m ? int(m->enabled) : -1, remindRow);
        if (d) {
            QCOMPARE(d->title, QStringLiteral("טיוטת חשבונית מס ב-5 לחודש"));
            QVERIFY(d->on);
            // A flip passes the new value once when enabled, nothing otherwise.
            QCOMPARE(d->flip(false), d->enabled ? std::optional(false) : std::nullopt);
        }
        if (m)
            QVERIFY(!m->on);
    }

    void markButtons()
    {
        // Choosing the state already in force has nothing to send and just closes. A different
        // state is sent, even from an empty one, unless the last argument is set, which turns the
        // press into nothing.
        QCOMPARE(lpMarkStep(u"paid", u"paid", false), MarkStep::Close);
        QCOMPARE(lpMarkStep(u"open", u"paid", false), MarkStep::Send);
        QCOMPARE(lpMarkStep(u"", u"open", false), MarkStep::Send);
        QCOMPARE(lpMarkStep(u"open", u"paid", true), MarkStep::Nothing);
    }
};

// The test class is declared in this source file, so the moc output has to be included here, after
// the class, for its slots to be found.
PELVO_TEST_GUILESS_MAIN(TestBuildingRules)
#include "tst_buildingrules.moc"

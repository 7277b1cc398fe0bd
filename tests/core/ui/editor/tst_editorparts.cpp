// The editor's parts alone (the issue date as it is typed, the rate a foreign
// currency needs, the lines' item lookup, a change signalled once) and across the
// seam the editor's model joins them at: a line changed under an open new payment
// gives that payment the new amount left to pay, unless the user typed one.

#include "core/ui/EditorTestSupport.h"

#include "Core/ui/editor/EditorLinesPart.h"
#include "Core/ui/editor/EditorNumberingPart.h"
#include "Core/ui/editor/EditorTotalsPart.h"
#include "tests/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace EditorTest;
using std::chrono::milliseconds;

namespace {

QJsonArray pricedLine(const char *price)
{
    return QJsonArray{QJsonObject{{"description", QStringLiteral("שעת עבודה")}, {"quantity", 1},
                                  {"unitPrice", QString::fromLatin1(price)}, {"discountPct", 0},
                                  {"vatKind", "standard"}}};
}

// One step of typing into the issue date: the text (none: the typing ends) and
// what the part holds after it.
struct TypingStep
{
    std::optional<const char *> text;
    std::optional<LocalDate> date;
    bool given = false;
    bool error = false;
};

} // namespace

Q_DECLARE_METATYPE(QList<TypingStep>)

class TestEditorParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void dateTyping_data();
    void dateTyping();
    void rateMissing_data();
    void rateMissing();
    void linesPartAlone();
    void newPaymentFollowsTheLines();
};

void TestEditorParts::dateTyping_data()
{
    QTest::addColumn<bool>("givenBefore");
    QTest::addColumn<QList<TypingStep>>("steps");
    const LocalDate start(2024, 5, 10);
    const LocalDate typed(2024, 3, 1);
    // The load's today (not given) and a date the user picked (given) come back alike.
    for (const bool given : {false, true}) {
        const QByteArray suffix(given ? " after a picked date" : " after the load's today");
        QTest::newRow(QByteArray(QByteArray("a date that reads, then the end") + suffix).constData())
            << given << QList<TypingStep>{{"01/03/2024", typed, true, false}, {std::nullopt, start, given, false}};
        QTest::newRow(QByteArray(QByteArray("no such day keeps the date before") + suffix).constData())
            << given << QList<TypingStep>{{"31/02/2024", start, true, true}, {std::nullopt, start, given, false}};
        QTest::newRow(QByteArray(QByteArray("a good date after a bad one") + suffix).constData())
            << given
            << QList<TypingStep>{{"31/02", start, true, true}, {"1/3/2024", typed, true, false},
                                 {std::nullopt, start, given, false}};
        QTest::newRow(QByteArray(QByteArray("a bad text after a good one goes back to the date before it all") + suffix).constData())
            << given
            << QList<TypingStep>{{"1/3/2024", typed, true, false}, {"1/13/2024", start, true, true},
                                 {std::nullopt, start, given, false}};
    }
    QTest::newRow("blanks say no date was picked")
        << false << QList<TypingStep>{{"   ", start, true, true}, {std::nullopt, start, false, false}};
    QTest::newRow("the end without typing changes nothing")
        << true << QList<TypingStep>{{std::nullopt, start, true, false}};
}

void TestEditorParts::dateTyping()
{
    QFETCH(bool, givenBefore);
    QFETCH(QList<TypingStep>, steps);
    EditorNumberingPart part;
    const LocalDate start(2024, 5, 10);
    part.setIssueDate(start, givenBefore);
    QCOMPARE(part.dateGiven(), givenBefore);
    QSignalSpy dateChanges(&part, &EditorNumberingPart::issueDateChanged);
    std::optional<LocalDate> shown = start;
    int expectedChanges = 0;
    for (const TypingStep &step : steps) {
        part.setDateTyping(step.text ? std::optional<QString>(QString::fromUtf8(*step.text)) : std::nullopt);
        QCOMPARE(part.issueDate(), step.date);
        QCOMPARE(part.dateGiven(), step.given);
        QCOMPARE(part.typingError().has_value(), step.error);
        if (step.text && QString::fromUtf8(*step.text).trimmed().isEmpty())
            QCOMPARE(*part.typingError(), EditorNumberingPart::noDateText());
        if (step.date != shown)
            ++expectedChanges;
        shown = step.date;
        QCOMPARE(dateChanges.count(), expectedChanges); // only a real change is announced
    }
}

void TestEditorParts::rateMissing_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("inShekels");
    QTest::addColumn<bool>("missing");
    QTest::newRow("shekels need no rate") << QStringLiteral("ILS") << QString() << true << false;
    QTest::newRow("an unknown currency reads as shekels") << QString() << QString() << true << false;
    QTest::newRow("dollars at a rate") << QStringLiteral("USD") << QStringLiteral("3.7") << false << false;
    QTest::newRow("dollars at a comma rate") << QStringLiteral("USD") << QStringLiteral("3,7") << false << false;
    QTest::newRow("dollars without a rate") << QStringLiteral("USD") << QString() << false << true;
    QTest::newRow("dollars at a rate that does not read") << QStringLiteral("USD") << QStringLiteral("abc") << false
                                                          << true;
}

void TestEditorParts::rateMissing()
{
    QFETCH(QString, currency);
    QFETCH(QString, rate);
    QFETCH(bool, inShekels);
    QFETCH(bool, missing);
    EditorFixture fx;
    QVERIFY(fx.ready());
    const auto m = fx.make(QStringLiteral("nothing"));
    EditorTotalsPart &part = m->totalsPart();
    EditorModelTest::setCurrency(part, currency);
    part.setRate(rate);
    QCOMPARE(part.inShekels(), inShekels);
    QCOMPARE(part.rateMissing(), missing);
}

void TestEditorParts::linesPartAlone()
{
    // The part of a model that never loads: its fields are only what is set here.
    EditorFixture fx;
    QVERIFY(fx.ready());
    const auto m = fx.make(QStringLiteral("nothing"));
    EditorLinesPart &part = m->linesPart();
    QSignalSpy lineChanges(&part, &EditorLinesPart::linesChanged);
    Line l;
    l.description = QStringLiteral("שעה");
    EditorModelTest::setLines(part, {l});
    EditorModelTest::setLines(part, {l}); // the same list again: no second signal
    QCOMPARE(lineChanges.count(), 1);

    // A committed line takes the place of the one at its index, or comes after the last.
    Line other;
    other.description = QStringLiteral("עוד");
    QVERIFY(part.hasLine(0, l));
    QVERIFY(!part.hasLine(0, other));
    QVERIFY(!part.hasLine(1, l));
    QVERIFY(!part.hasLine(-1, l));
    QCOMPARE(part.withLine(0, other), QList<Line>{other});
    QCOMPARE(part.withLine(1, other), (QList<Line>{l, other}));
    QCOMPARE(part.lines(), QList<Line>{l}); // the part's own lines stay until set

    // An item is found by its name as typed, blanks around it aside; no list, no item.
    QVERIFY(!part.itemNamed(QStringLiteral("עיצוב")));
    Item design;
    design.name = QStringLiteral("עיצוב");
    design.sku = QStringLiteral("D-1");
    EditorModelTest::setItems(part, QList<Item>{design});
    QCOMPARE(part.itemNamed(QStringLiteral("  עיצוב ")).value_or(Item()).sku, QStringLiteral("D-1"));
    QVERIFY(!part.itemNamed(QStringLiteral("עיצו")));

    // A new line is empty until a description or a price is typed.
    EditorModelTest::setLineNew(part, true);
    QVERIFY(part.lineEmptyNew());
    LineBuf buf;
    buf.price = QStringLiteral("5");
    EditorModelTest::setLineBuf(part, buf);
    QVERIFY(!part.lineEmptyNew());
}

void TestEditorParts::newPaymentFollowsTheLines()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), QJsonObject{{"type", "tax_receipt"}}, pricedLine("100"));
    auto m = fx.open(QStringLiteral("r1"));
    FakeClock clock;
    QCOMPARE(m->paymentsPart().editPay(), 0);
    QCOMPARE(m->paymentsPart().payBuf().amount, QStringLiteral("118"));
    QSignalSpy payChanges(&m->paymentsPart(), &EditorPaymentsPart::payBufChanged);

    // A second line saved: the open payment, still the program's, asks for the new total.
    const auto addLine = [&](const char *price) {
        m->linesPart().openLine(m->linesPart().lines().size());
        LineBuf buf = m->linesPart().lineBuf();
        buf.price = QString::fromLatin1(price);
        m->linesPart().editLineBuf(buf);
        const int puts = fx.count("PUT", "/api/documents/r1");
        m->linesPart().commitLine();
        clock.advance(milliseconds(0));
        return until([&] { return fx.count("PUT", "/api/documents/r1") == puts + 1 && !m->dirty() && !m->saving(); });
    };
    QVERIFY(addLine("50"));
    QCOMPARE(m->detail()->doc.total, *Decimal::strict(u"177"));
    QCOMPARE(m->paymentsPart().editPay(), 0);
    QCOMPARE(m->paymentsPart().payBuf().amount, QStringLiteral("177"));
    QVERIFY(payChanges.count() >= 1);

    // Once the user types the amount, a later total leaves it alone.
    m->paymentsPart().editPayAmount(QStringLiteral("20"));
    QVERIFY(addLine("10"));
    QCOMPARE(m->detail()->doc.total, *Decimal::strict(u"188.8"));
    QCOMPARE(m->paymentsPart().payBuf().amount, QStringLiteral("20"));
}

PELVO_TEST_GUILESS_MAIN(TestEditorParts)
#include "tst_editorparts.moc"

// The expense rules: the form filled from a saved expense and turned into the
// record to save, a receipt reading applied over it (and again over a fuller
// reading), the invoice item rows against the amounts, the expenses list's
// filter, and the states of received papers.

#include "core/data/records/DocFixtures.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/expenses/ExpensesLogic.h"
#include "Core/ui/expenses/ReceiptBatchLogic.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>

// Drives the expense form, the invoice rows, the list filter and the paper states with fixed
// inputs, and compares fields and Hebrew texts with hand-written results. Many tests take form(),
// spoil one or two fields of the complete reading(), apply it and look at what the form kept,
// replaced or flagged. Two pieces of global state matter: the language, which init() sets back
// before each test, and the current instant, which freshForm pins and releases. The metatype
// declarations let Tone, DocState and ExpFilter travel as table columns.
Q_DECLARE_METATYPE(Tone)
Q_DECLARE_METATYPE(DocState)
Q_DECLARE_METATYPE(ExpFilter)

namespace {

// The amounts come as text, so the tables can state exact decimals with their signs and trailing
// zeros.
Expense expense(const char *total, const char *vat, const char *deductible)
{
    Expense e;
    e.date = QStringLiteral("2026-02-01");
    e.supplierName = QStringLiteral("חשמל בע״מ");
    e.total = dec(total);
    e.vat = dec(vat);
    e.vatDeductible = dec(deductible);
    return e;
}

ExpenseItem item(const QString &description, const QString &total)
{
    ExpenseItem i;
    i.description = description;
    i.total = total;
    return i;
}

// A complete reading: 1180 including 180 VAT, so 1000 net. It carries six values but lists only
// three in filled, a difference the note tests rely on.
ReceiptRead reading()
{
    ReceiptRead r;
    r.supplierName = QStringLiteral("ספק ב");
    r.supplierTaxId = QStringLiteral("514000009");
    r.date = QStringLiteral("2026-02-10");
    r.reference = QStringLiteral("INV-12");
    r.total = QStringLiteral("1180");
    r.vat = QStringLiteral("180");
    r.filled = QStringList{"supplierName", "total", "date"};
    return r;
}

// Office is the only category known, which makes "travel" in the tests a category outside the
// list.
QList<ExpenseCategory> categories()
{
    ExpenseCategory office;
    office.id = QStringLiteral("office");
    return {office};
}

// Sets a reading time, which fresh() leaves empty. Tests about whether that time gets filled in
// start from fresh() or reset it first.
ExpenseFormState form()
{
    ExpenseFormState f = ExpenseFormState::fresh();
    f.readAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return f;
}

} // namespace

// Qt Test runs init() before every test function and every table row, then pairs a function with
// the table of the same name ending in _data.
class TestExpenseRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The loader has no table for any language, so texts come out as written in the source, in
    // Hebrew. It also undoes the Arabic that arabicList leaves set.
    void init() { I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); }); }

    void freshForm();
    void fillFromSaved_data();
    void fillFromSaved();
    void fillInvoicePart_data();
    void fillInvoicePart();
    void inputToSave();
    void allocDigits_data();
    void allocDigits();
    void equality();

    void notAnInvoice();
    void laterReadingRestoresTypedValues();
    void noVatByReading();
    void missingDate();
    void readingNotes_data();
    void readingNotes();
    void arabicList();
    void categoryOutsideTheList();
    void applyAgain();

    void itemsGap_data();
    void itemsGap();
    void invBad_data();
    void invBad();
    void invCleanAndSet();
    void invApply();

    void expFilter_data();
    void expFilter();
    void expFilterStates();

    void paperState_data();
    void paperState();
    void stateLabels();
    void twinKey();
    void expenseOfReading();
};

void TestExpenseRules::freshForm()
{
    // 22:30 UTC is already past midnight in Israel, so a form dated by UTC would say 31 March.
    pinCurrentInstant(QDateTime(QDate(2026, 3, 31), QTime(22, 30), Qt::UTC)); // 1 April in Israel
    const ExpenseFormState f = ExpenseFormState::fresh();
    // Released before the first check: a failing check returns at once and would leave the instant
    // pinned for the tests after it.
    pinCurrentInstant(std::nullopt);
    QCOMPARE(f.date, QStringLiteral("2026-04-01"));
    QVERIFY(f.loaded);
    QVERIFY(f.saveItems);
    QVERIFY(!f.invOn && f.items.isEmpty() && !f.readAt && !f.readBase && !f.editItem);
}

void TestExpenseRules::fillFromSaved_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("deductible");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("formTotal");
    QTest::addColumn<QString>("formVat");
    QTest::addColumn<QString>("formDeductible");
    QTest::addColumn<bool>("credit");
    QTest::addColumn<bool>("noVat");
    QTest::addColumn<bool>("vatOpen");
    // All the VAT is deductible, which is the normal case, so the form leaves that field blank and
    // the VAT part closed. 1234.50 loses its trailing zero.
    QTest::newRow("plain") << "1234.50" << "188.31" << "188.31" << "" << "1234.5" << "188.31" << "" << false << false << false;
    // The form shows amounts without their sign and tells a credit by the flag alone. A credit
    // opens the VAT part even though its VAT is wholly deductible.
    QTest::newRow("credit by sign") << "-250" << "-38.14" << "-38.14" << "" << "250" << "38.14" << "" << true << false << true;
    QTest::newRow("credit by kind") << "250" << "38.14" << "38.14" << "credit" << "250" << "38.14" << "" << true << false << true;
    // VAT of 0 turns into the no-VAT switch with a blank field, not a typed 0.
    QTest::newRow("no VAT") << "100" << "0" << "0" << "" << "100" << "" << "" << false << true << true;
    // A deductible 0 must be written out, because a blank would mean that all 17 is deductible.
    QTest::newRow("nothing deductible") << "117" << "17" << "0" << "" << "117" << "17" << "0" << false << false << true;
    QTest::newRow("part deductible") << "117" << "17" << "11.333" << "" << "117" << "17" << "11.333" << false << false << true;
}

void TestExpenseRules::fillFromSaved()
{
    QFETCH(QString, total);
    QFETCH(QString, vat);
    QFETCH(QString, deductible);
    QFETCH(QString, kind);
    Expense e = expense(total.toLatin1(), vat.toLatin1(), deductible.toLatin1());
    e.rareToWrite().docKind = kind;
    e.allocationNumber = QStringLiteral("123456789");
    e.rareToWrite().reportMonth = QStringLiteral("2026-02");
    ExpenseFormState f = form();
    // A month picked for an earlier expense must not stay: fill() clears the pick and puts the
    // saved month, 2026-02, in savedReport.
    f.reportPick = QStringLiteral("2026-01");
    f.fill(e);
    QTEST(f.total, "formTotal");
    QTEST(f.vat, "formVat");
    QTEST(f.deductible, "formDeductible");
    QTEST(f.credit, "credit");
    QTEST(f.noVat, "noVat");
    QTEST(f.vatOpen, "vatOpen");
    QCOMPARE(f.savedAllocation, QStringLiteral("123456789"));
    QCOMPARE(f.savedReport, QStringLiteral("2026-02"));
    QCOMPARE(f.reportPick, QString());
    QVERIFY(f.loaded);
}

// Rows, a mark that rows were saved, or a document kind each turn the invoice part on. Saving rows
// is off only when there is a kind with neither rows nor that mark.
void TestExpenseRules::fillInvoicePart_data()
{
    QTest::addColumn<bool>("items");
    QTest::addColumn<bool>("itemsSaved");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("invOn");
    QTest::addColumn<bool>("saveItems");
    QTest::newRow("nothing of an invoice") << false << false << "" << false << true;
    QTest::newRow("items not saved before") << true << false << "" << true << true;
    QTest::newRow("saved without items") << false << true << "tax_invoice" << true << true;
    QTest::newRow("a kind, no items") << false << false << "tax_invoice" << true << false;
}

void TestExpenseRules::fillInvoicePart()
{
    QFETCH(bool, items);
    QFETCH(bool, itemsSaved);
    QFETCH(QString, kind);
    Expense e = expense("100", "0", "0");
    if (items)
        e.rareToWrite().items = {item(QStringLiteral("נייר"), QStringLiteral("100"))};
    e.itemsSaved = itemsSaved;
    e.rareToWrite().docKind = kind;
    e.createdAt = QStringLiteral("2026-02-01T08:00:00Z");
    // Starts without a reading time, so one found afterwards was put there by fill().
    ExpenseFormState f = ExpenseFormState::fresh();
    f.fill(e);
    QTEST(f.invOn, "invOn");
    QTEST(f.saveItems, "saveItems");
    // The reading time is present exactly when the invoice part is on, and it is taken from the
    // time the expense was created.
    QCOMPARE(f.readAt.has_value(), f.invOn);
    if (f.readAt)
        QCOMPARE(f.readAt->toMSecsSinceEpoch(), QDateTime(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch());
    QVERIFY(f.loaded);
}

// Texts are trimmed and amounts put in plain form. "1,234.50" has a grouping comma and becomes
// 1234.50, while the comma in "12,5" is a decimal one and becomes 12.5.
void TestExpenseRules::inputToSave()
{
    ExpenseFormState f = form();
    f.supplier = QStringLiteral("  ספק \n");
    f.reference = QStringLiteral(" 12 ");
    f.desc = QStringLiteral("\tתיאור ");
    f.total = QStringLiteral("1,234.50");
    f.vat = QStringLiteral("12,5");
    f.deductible = QStringLiteral("");
    f.allocation = QStringLiteral("1234-5678 9");
    f.isAsset = true;
    f.items = {item(QStringLiteral("x"), QStringLiteral("1"))};
    f.invOn = true;
    // The supplier's tax number is an argument, not read from the form.
    ExpenseInput in = f.input(QStringLiteral("514000009"));
    QCOMPARE(in.supplierName, QStringLiteral("ספק"));
    QCOMPARE(in.reference, QStringLiteral("12"));
    QCOMPARE(in.description, QStringLiteral("תיאור"));
    QCOMPARE(in.supplierTaxId, QStringLiteral("514000009"));
    QCOMPARE(in.total, QStringLiteral("1234.50"));
    QCOMPARE(in.vat, QStringLiteral("12.5"));
    // A blank deductible stays blank in the record; it must not become 0, which would mean that
    // nothing is deductible.
    QCOMPARE(in.vatDeductible, QString());
    QCOMPARE(in.allocationNumber, QStringLiteral("123456789"));
    QVERIFY(in.isAsset);
    // The rows and invoice details are left out although the form has a row and the invoice part
    // is on; invApply is the step that adds them.
    QVERIFY(!in.items && !in.details && !in.original && !in.reportMonth);
    QVERIFY(!in.saveItems);
    // The switch wins over typed values: the VAT of 12,5 and the deductible 3 both go out as 0.
    f.noVat = true;
    f.deductible = QStringLiteral("3");
    in = f.input(QString());
    QCOMPARE(in.vat, QStringLiteral("0"));
    QCOMPARE(in.vatDeductible, QStringLiteral("0"));
}

void TestExpenseRules::allocDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("digits");
    QTest::newRow("dashes and spaces") << "1234-5678 9" << "123456789";
    // Only the digits 0 to 9 count. A Unicode digit test such as QChar::isDigit would let these
    // through.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣") << "";
    QTest::newRow("letters") << "AB12" << "12";
    QTest::newRow("empty") << "" << "";
}

void TestExpenseRules::allocDigits()
{
    QFETCH(QString, typed);
    ExpenseFormState f;
    f.allocation = typed;
    QTEST(f.allocDigits(), "digits");
}

void TestExpenseRules::equality()
{
    ExpenseFormState a = form();
    ExpenseFormState b = a;
    QCOMPARE(a, b);
    // Equal forms must hash alike, or a hash container would lose them.
    QCOMPARE(qHash(a), qHash(b));
    b.readAt = QDateTime::fromMSecsSinceEpoch(1, Qt::UTC);
    QVERIFY(a != b);
    QVERIFY(qHash(a) != qHash(b));
    b = a;
    // Only inequality is asked for here: a hash may leave a field out and still be valid.
    b.catMsg = QStringLiteral("x"); // the sheet's own state counts too
    QVERIFY(a != b);
    b = a;
    // A base that is present differs from an absent one, even when its only value is empty.
    b.readBase = QMap<QString, QString>{{"supplierName", ""}};
    QVERIFY(a != b);
    QVERIFY(qHash(a) != qHash(b));
}

void TestExpenseRules::notAnInvoice()
{
    ExpenseFormState f = form();
    f.supplier = QStringLiteral("typed");
    ReceiptRead r = reading();
    r.notInvoice = QStringLiteral("quote");
    DupRef dup;
    dup.id = QStringLiteral("e9");
    r.duplicateOf = dup;
    const ExpenseFormState before = f;
    // The last argument is the user's insistence. Without it a paper that is not an invoice leaves
    // the form as it was and returns a warning.
    const ReceiptNote n = f.applyRead(r, categories(), false, false);
    QCOMPARE(n.tone, Tone::warn);
    QCOMPARE(n.title, QStringLiteral("זו הצעת מחיר, לא חשבונית"));
    QCOMPARE(n.text, QStringLiteral("ההוצאה נרשמת לפי החשבונית שהספק שולח. כשהיא מגיעה, מצלמים אותה כאן."));
    // The note carries the whole reading, so it can be applied later without reading the paper
    // again.
    QCOMPARE(n.anyway, std::optional<ReceiptRead>(r));
    QVERIFY(!n.addPage);
    QCOMPARE(f.supplier, before.supplier);
    QCOMPARE(f.total, before.total);
    QVERIFY(f.got.isEmpty());
    QVERIFY(!f.dupOf);
    QVERIFY(!f.invOn);

    // The same reading with the insistence given: it is applied as an ordinary one, the duplicate
    // and the invoice part included, and the note no longer offers a way on.
    const ReceiptNote anyway = f.applyRead(r, categories(), false, true);
    QVERIFY(!anyway.anyway);
    QCOMPARE(f.supplier, QStringLiteral("ספק ב"));
    QCOMPARE(f.dupOf, std::optional<DupRef>(dup));
    QVERIFY(f.invOn);

    r.notInvoice = QStringLiteral("report");
    QCOMPARE(f.applyRead(r, categories(), false, false).text,
             QStringLiteral("הוצאה נרשמת לפי החשבונית שהספק שלח. מעלים או מצלמים את החשבונית עצמה."));
    // The earlier reading's values are undone even when this one is refused.
    QCOMPARE(f.supplier, QStringLiteral("typed"));
}

void TestExpenseRules::laterReadingRestoresTypedValues()
{
    ExpenseFormState f = form();
    f.supplier = QStringLiteral("A");
    f.reference = QStringLiteral("mine");
    ReceiptRead first = reading();
    // Without a reference in the first reading, the typed one stays and is not listed in got.
    first.reference.clear();
    first.supplierName = QStringLiteral("B");
    f.applyRead(first, categories(), false, false);
    // The base holds the values from before the first reading; later readings go back to it.
    QCOMPARE(f.readBase->value("supplierName"), QStringLiteral("A"));
    QCOMPARE(f.supplier, QStringLiteral("B"));
    QCOMPARE(f.got, (QStringList{"supplierName", "supplierTaxId", "date", "total", "vat"}));

    ReceiptRead second = reading();
    // The second reading names no supplier, so the form returns to the typed A and does not keep B
    // from the first one.
    second.supplierName.clear();
    second.reference = QString(40, u'ר');
    f.applyRead(second, categories(), false, false);
    QCOMPARE(f.supplier, QStringLiteral("A"));
    // The reading replaces the typed reference, and its 40 letters are cut to 30.
    QCOMPARE(f.reference, QString(30, u'ר'));
    QVERIFY(!f.got.contains("supplierName"));
    QCOMPARE(f.readBase->value("supplierName"), QStringLiteral("A")); // made once
}

void TestExpenseRules::noVatByReading()
{
    ExpenseFormState f = form();
    f.vat = QStringLiteral("5");
    ReceiptRead exempt = reading();
    // The reading still carries 180 of VAT, but with the no-VAT mark that amount is not taken: the
    // typed 5 stays in the field behind the switch. The allocation number is not taken either.
    exempt.noVat = true;
    exempt.allocationNumber = QStringLiteral("999");
    f.applyRead(exempt, categories(), false, false);
    QVERIFY(f.noVat && f.noVatByRead && f.vatOpen);
    QCOMPARE(f.vat, QStringLiteral("5"));
    QCOMPARE(f.allocation, QString());
    QVERIFY(!f.got.contains("vat"));

    // The switch was turned on by a reading, as noVatByRead records, so the next reading may turn
    // it off again and fill in its 180.
    f.applyRead(reading(), categories(), false, false);
    QVERIFY(!f.noVat);
    QVERIFY(!f.noVatByRead);
    QCOMPARE(f.vat, QStringLiteral("180"));
    QVERIFY(f.vatOpen); // never switched off by a reading

    // A user's own switch stays when a reading without VAT comes and goes.
    ExpenseFormState g = form();
    g.noVat = true;
    // The switch was already on, so the reading does not claim it. That is why it survives the
    // next reading, which brings no VAT amount and no such mark.
    g.applyRead(exempt, categories(), false, false);
    QVERIFY(g.noVat && !g.noVatByRead);
    ReceiptRead plain = reading();
    plain.vat.clear();
    g.applyRead(plain, categories(), false, false);
    QVERIFY(g.noVat);
}

void TestExpenseRules::missingDate()
{
    ReceiptRead r = reading();
    // A day-first date is not accepted, so the reading counts as having no date.
    r.date = QStringLiteral("10/02/2026");
    ExpenseFormState typed = form();
    typed.date = QStringLiteral("2026-01-01");
    typed.applyRead(r, categories(), false, false);
    QCOMPARE(typed.date, QStringLiteral("2026-01-01"));
    QVERIFY(!typed.missingDate);

    ExpenseFormState automatic = form();
    // A date the form set by itself is not the user's word: it is emptied and the gap is flagged,
    // where a typed date would stay.
    automatic.dateAuto = true;
    automatic.applyRead(r, categories(), false, false);
    QCOMPARE(automatic.date, QString());
    QVERIFY(automatic.missingDate);

    r = reading();
    // An old date is still taken; it only raises a flag. The missing-date flag from the reading
    // before must go out at the same time.
    r.tooOld = true;
    automatic.applyRead(r, categories(), false, false);
    QCOMPARE(automatic.date, QStringLiteral("2026-02-10"));
    QVERIFY(!automatic.missingDate);
    QVERIFY(automatic.oldDate);
}

void TestExpenseRules::readingNotes_data()
{
    QTest::addColumn<ReceiptRead>("read");
    QTest::addColumn<bool>("fromMail");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    ReceiptRead r = reading();
    r.several = true;
    // Two warnings apply to one reading and a note tells only one, so the order of the checks
    // decides.
    r.ownIssued = true;
    QTest::newRow("several before own") << r << false << Tone::warn << "נראה שיש בקובץ כמה חשבוניות"
                                        << "הקובץ נרשם כמסמך אחד עם סכום אחד. כדי לרשום כל חשבונית, העלו אותה בנפרד.";
    r = reading();
    r.missingPage = MissingPage{QStringLiteral("end"), 2};
    QTest::newRow("missing page") << r << false << Tone::warn << "נראה שחסר העמוד האחרון" << "אין בקובץ את הסכום לתשלום.";
    r = reading();
    r.ownIssued = true;
    // The flag for mail changes only the text, which then also says that the paper was not saved
    // by itself.
    QTest::newRow("own, by mail") << r << true << Tone::info << "נראה שהעסק שלך הפיק את החשבונית הזאת"
                                  << "השם של העסק מופיע בה כמי שהפיק אותה, ולכן היא לא נשמרה לבד. אם זו בכל זאת הוצאה, ממלאים את הספק ושומרים.";
    QTest::newRow("own") << r << false << Tone::info << "נראה שהעסק שלך הפיק את החשבונית הזאת"
                         << "השם של העסק מופיע בה כמי שהפיק אותה. אם זו בכל זאת הוצאה, ממלאים את הספק ושומרים.";
    r = reading();
    QTest::newRow("supplier and total") << r << false << Tone::good << "" << "מולאו 3 פרטים מהחשבונית. בדקו אותם מול הנייר.";
    // The reading still carries a supplier and a total, but the note goes by filled: it names the
    // date as found and those two as missing.
    r.filled = QStringList{"date"};
    QTest::newRow("only the date") << r << false << Tone::info << "מולא פרט אחד מהמסמך"
                                   << "תאריך. לא נמצאו בו: ספק, סכום. בדקו אותם לפני השמירה.";
    // A key the note has no name for is neither listed nor counted, so the title says 2.
    r.filled = QStringList{"total", "reference", "unknownKey"};
    QTest::newRow("total and reference") << r << false << Tone::info << "מולאו 2 פרטים מהמסמך"
                                         << "סכום, מספר החשבונית. לא נמצאו בו: ספק. בדקו אותם לפני השמירה.";
    r.filled = QStringList{"categoryId"}; // a category not in the list was not applied
    r.categoryId = QStringLiteral("travel");
    QTest::newRow("only an unknown category") << r << false << Tone::warn << "לא מצאנו פרטים בקובץ"
                                              << "נסו צילום ישר וקרוב יותר, באור טוב, או מלאו בעצמכם.";
    // A reading that lists nothing it filled, though it filled the form: the note
    // tells what the form took, not that nothing was found.
    r = reading();
    r.filled.clear();
    // Counted from the form: supplier, tax number, date, reference, total and VAT make 6.
    QTest::newRow("filled but not listed") << r << false << Tone::good << ""
                                           << "מולאו 6 פרטים מהחשבונית. בדקו אותם מול הנייר.";
    r = ReceiptRead();
    QTest::newRow("nothing at all") << r << false << Tone::warn << "לא מצאנו פרטים בקובץ"
                                    << "נסו צילום ישר וקרוב יותר, באור טוב, או מלאו בעצמכם.";
    r = reading();
    r.currency = QStringLiteral("USD");
    r.foreign = ForeignTotal{QStringLiteral("USD"), QStringLiteral("1234.5"), QStringLiteral("3.71"),
                             QStringLiteral("2026-02-09"), QStringLiteral("4579.99")};
    // The amount stands between U+2066 and U+2069, which keep the dollar sign and digits in
    // left-to-right order inside the Hebrew sentence.
    QTest::newRow("dollars") << r << false << Tone::info << "החשבונית בדולרים"
                             << QStringLiteral("\u2066$1,234.50\u2069 בשער היציג של בנק ישראל ביום 09/02/2026 (3.71). "
                                               "אפשר לתקן לסכום שירד מהחשבון.");
    // Builds on the dollar reading above, so the note must hold the rate and the missing VAT
    // together.
    r.noVat = true;
    QTest::newRow("dollars, no VAT") << r << false << Tone::info << "החשבונית בדולרים"
                                     << QStringLiteral("\u2066$1,234.50\u2069 בשער היציג של בנק ישראל ביום 09/02/2026 (3.71). "
                                                       "אפשר לתקן לסכום שירד מהחשבון. ללא מע״מ, כי לא כתוב בה מע״מ.");
    r = reading();
    r.currency = QStringLiteral("CHF");
    // A foreign currency without a converted total gives no rate to tell, so the note becomes a
    // warning that asks for the amount in shekels.
    QTest::newRow("francs without a rate") << r << false << Tone::warn << "החשבונית במטבע חוץ"
                                           << "ההוצאה נרשמת בשקלים: רשמו את הסכום שירד מהחשבון.";
}

void TestExpenseRules::readingNotes()
{
    QFETCH(ReceiptRead, read);
    QFETCH(bool, fromMail);
    ExpenseFormState f = form();
    const ReceiptNote n = f.applyRead(read, categories(), fromMail, false);
    QTEST(n.tone, "tone");
    QTEST(n.title, "title");
    QTEST(n.text, "text");
    // No row here has a refused kind of paper, so there is nothing to insist on; the offer to add
    // a page comes exactly when a page is missing.
    QVERIFY(!n.anyway);
    QCOMPARE(n.addPage.has_value(), read.missingPage.has_value());
}

void TestExpenseRules::arabicList()
{
    // The table knows only the word for date. The other words in the list stay as in the source,
    // which shows that the fallback works text by text.
    I18n::use(QStringLiteral("ar"), [](const QString &lang) {
        return lang == u"ar" ? std::optional<QString>(QStringLiteral(R"({"תאריך":"التاريخ"})")) : std::nullopt;
    });
    QCOMPARE(I18n::lang(), QStringLiteral("ar"));
    ReceiptRead r = reading();
    r.filled = QStringList{"date", "reference"};
    ExpenseFormState f = form();
    QVERIFY(f.applyRead(r, categories(), false, false).text.startsWith(QStringLiteral("التاريخ، מספר החשבונית.")));
}

void TestExpenseRules::categoryOutsideTheList()
{
    ExpenseFormState f = form();
    // The category chosen by the user must survive a reading whose category is not in the list,
    // and got must not claim it.
    f.categoryId = QStringLiteral("mine");
    ReceiptRead r = reading();
    r.categoryId = QStringLiteral("travel");
    f.applyRead(r, categories(), false, false);
    QCOMPARE(f.categoryId, QStringLiteral("mine"));
    QVERIFY(!f.got.contains("categoryId"));
    r.categoryId = QStringLiteral("office");
    f.applyRead(r, categories(), false, false);
    QCOMPARE(f.categoryId, QStringLiteral("office"));
    QVERIFY(f.got.contains("categoryId"));
}

void TestExpenseRules::applyAgain()
{
    ExpenseFormState f = form();
    f.supplier = QStringLiteral("typed");
    ReceiptRead first = reading();
    // Leaves the supplier as typed and the total blank, the two cases that the fuller reading must
    // treat differently.
    first.supplierName.clear();
    first.total.clear();
    f.applyRead(first, categories(), false, false);
    QCOMPARE(f.got, (QStringList{"supplierTaxId", "date", "reference", "vat"}));
    // Copied to show that applyAgain leaves the base alone, so the typed values can still be
    // restored afterwards.
    const auto readBase = f.readBase;

    ReceiptRead more = reading();
    more.supplierName = QStringLiteral("read");
    more.reference = QStringLiteral("INV-13");
    more.total = QStringLiteral("2360");
    // VAT is left out of the second pass altogether when the reading has the no-VAT mark: the
    // switch stays off and neither its 0 nor the allocation number is taken.
    more.noVat = true;
    more.vat = QStringLiteral("0");
    more.allocationNumber = QStringLiteral("77");
    more.items = {item(QStringLiteral("שורה"), QStringLiteral("2000"))};
    f.applyAgain(more);
    QCOMPARE(f.supplier, QStringLiteral("typed")); // typed by the user: kept
    QCOMPARE(f.reference, QStringLiteral("INV-13")); // filled by a reading: replaced
    QCOMPARE(f.total, QStringLiteral("2360"));       // blank: filled
    QCOMPARE(f.vat, QStringLiteral("180"));          // no VAT in this reading: left alone
    QCOMPARE(f.allocation, QString());
    // A newly filled field goes to the end of the list, so total stands after vat and the earlier
    // order is kept.
    QCOMPARE(f.got, (QStringList{"supplierTaxId", "date", "reference", "vat", "total"}));
    QVERIFY(!f.noVat);
    QCOMPARE(f.readBase, readBase);
    QCOMPARE(f.items.size(), 1);

    // Spaces alone count as blank, so the field may now be filled although the user typed there
    // before.
    f.supplier = QStringLiteral("  ");
    f.applyAgain(more);
    QCOMPARE(f.supplier, QStringLiteral("read"));
    QCOMPARE(f.got.last(), QStringLiteral("supplierName"));
}

void TestExpenseRules::itemsGap_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<bool>("noVat");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("gap");
    // With no VAT typed it is taken as contained in the total: 1180 splits into 1000 net and 180.
    const QString t = QStringLiteral("1,180.00");
    QTest::newRow("rows are the net") << t << "" << false << "" << QStringList{"600", "400"} << "0";
    // The rows may equally add up to the total with VAT: 1180 against 1180 leaves no gap.
    QTest::newRow("rows include VAT") << t << "" << false << "" << QStringList{"1180"} << "0";
    // 3 over the net of 1000 is treated as rounding and shown as no gap; the 10 missing in the
    // next row is not.
    QTest::newRow("within the tolerance") << t << "" << false << "" << QStringList{"1003"} << "0";
    QTest::newRow("short") << t << "" << false << "" << QStringList{"990"} << "10";
    // The gap is told against the net, 1000 - 1200 = -200, not against the nearer total with VAT,
    // which would give -20.
    QTest::newRow("over") << t << "" << false << "" << QStringList{"1200"} << "-200";
    QTest::newRow("before the discount") << t << "" << false << "50" << QStringList{"1050"} << "0";
    // The rows are expected before the discount, so they should reach 1000 + 50; with 940 there,
    // 110 is missing.
    QTest::newRow("short, with discount") << t << "" << false << "50" << QStringList{"940"} << "110";
    // Without VAT the rows are held against the total itself: 50 - 49.10 = 0.90 is let through,
    // while 1.10 in the next row is reported in full.
    QTest::newRow("exempt, within one shekel") << "50" << "" << true << "" << QStringList{"49.10"} << "0";
    QTest::newRow("exempt, short") << "50" << "" << true << "" << QStringList{"48.90"} << "1.1";
    // A typed VAT replaces the computed one: 1180 - 100 = 1080, and 1080 - 1000 = 80.
    QTest::newRow("typed VAT") << "1180" << "100" << false << "" << QStringList{"1000"} << "80";
    QTest::newRow("unreadable rows add nothing") << t << "" << false << "" << QStringList{"abc", "1000"} << "0";
    // Without a total to compare with, be it zero, blank or unreadable, there is no gap to speak
    // of, whatever the rows say.
    QTest::newRow("total 0") << "0" << "" << false << "" << QStringList{"5"} << "0";
    QTest::newRow("no total") << "" << "" << false << "" << QStringList{"5"} << "0";
    QTest::newRow("unreadable total") << "x" << "" << false << "" << QStringList{"5"} << "0";
    QTest::newRow("no rows") << t << "" << false << "" << QStringList() << "0";
}

void TestExpenseRules::itemsGap()
{
    QFETCH(QString, total);
    QFETCH(QString, vat);
    QFETCH(bool, noVat);
    QFETCH(QString, discount);
    QFETCH(QStringList, rows);
    QFETCH(QString, gap);
    ExpenseFormState f = form();
    f.total = total;
    f.vat = vat;
    f.noVat = noVat;
    f.details.discount = discount;
    for (const QString &r : rows)
        f.items.append(item(QStringLiteral("x"), r));
    // Normalized first, so 10.00 and 10 read the same and the table tests values, not decimal
    // places.
    QCOMPARE(f.itemsGap().normalized().toString(), gap);
}

void TestExpenseRules::invBad_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("saveItems");
    QTest::addColumn<bool>("bad");
    QTest::newRow("one decimal") << "x" << "12.5" << true << false;
    QTest::newRow("whole") << "x" << "12" << true << false;
    QTest::newRow("negative") << "x" << "-12.50" << true << false;
    // The comma is read as a decimal point, so this has two decimals and passes.
    QTest::newRow("decimal comma") << "x" << "12,50" << true << false;
    QTest::newRow("three decimals") << "x" << "12.345" << true << true;
    // Many number parsers accept an exponent; an amount in a row may not have one.
    QTest::newRow("exponent") << "x" << "1e3" << true << true;
    QTest::newRow("point without decimals") << "x" << "12." << true << true;
    QTest::newRow("empty amount") << "x" << "" << true << true;
    QTest::newRow("blank description") << " \n" << "12" << true << true;
    // An empty row would be bad, but rows that are not going to be saved are not checked.
    QTest::newRow("rows not saved") << "" << "" << false << false;
}

void TestExpenseRules::invBad()
{
    QFETCH(QString, description);
    QFETCH(QString, amount);
    QFETCH(bool, saveItems);
    ExpenseFormState f = form();
    f.invOn = true;
    f.saveItems = saveItems;
    // A good row stands first, so one bad row anywhere after it has to be found.
    f.items = {item(QStringLiteral("good"), QStringLiteral("1")), item(description, amount)};
    QTEST(f.invBad(), "bad");
    // With the invoice part off nothing is bad, whatever the rows hold.
    f.invOn = false;
    QVERIFY(!f.invBad());
}

void TestExpenseRules::invCleanAndSet()
{
    ExpenseFormState f = form();
    // Trimmed first and then cut: the spaces do not use up any of the 300 characters. The code is
    // cut to 40 in the same way.
    ExpenseItem long_ = item(QStringLiteral("  ") + QString(310, u'א') + QStringLiteral(" "), QStringLiteral("1,234.5"));
    long_.code = QString(50, u'7');
    long_.quantity = QStringLiteral(" 2 ");
    long_.unitPrice = QStringLiteral("12,5");
    // A row with nothing but spaces is dropped, while a row with words and no amount is kept for
    // the user to complete.
    f.items = {long_, item(QStringLiteral("   "), QString()), item(QStringLiteral("only words"), QString())};
    const QList<ExpenseItem> clean = f.invClean();
    QCOMPARE(clean.size(), 2);
    QCOMPARE(clean.at(0).description, QString(300, u'א'));
    QCOMPARE(clean.at(0).code, QString(40, u'7'));
    QCOMPARE(clean.at(0).quantity, QStringLiteral("2"));
    QCOMPARE(clean.at(0).unitPrice, QStringLiteral("12.5"));
    QCOMPARE(clean.at(0).total, QStringLiteral("1234.5"));
    QCOMPARE(clean.at(1).description, QStringLiteral("only words"));

    // Rows the user edited stay; empty details and the kind still come from the reading.
    f.itemsTouched = true;
    f.details.paidBy = QStringLiteral("typed");
    // Emptied so that invSet has to put a reading time in.
    f.readAt.reset();
    ReceiptRead r = reading();
    r.items = {item(QStringLiteral("read"), QStringLiteral("1"))};
    r.details.paidBy = QStringLiteral("read");
    r.details.dueDate = QStringLiteral("2026-03-01");
    r.kind = QStringLiteral("credit");
    r.unread = {3};
    f.invSet(r);
    // All three rows are still there, the blank one too: invClean returns a cleaned list and does
    // not change the form.
    QCOMPARE(f.items.size(), 3);
    QCOMPARE(f.details.paidBy, QStringLiteral("typed"));
    QCOMPARE(f.details.dueDate, QStringLiteral("2026-03-01"));
    QCOMPARE(f.docKind, QStringLiteral("credit"));
    QCOMPARE(f.unread, QList<qint64>{3});
    QVERIFY(f.invOn && f.readAt);
}

void TestExpenseRules::invApply()
{
    ExpenseInput in;
    in.docKind = QStringLiteral("credit");
    in.original = OriginalRef{QStringLiteral("u1"), 1, 2, false};
    ExpenseFormState f = form();
    f.credit = true;
    f.items = {item(QStringLiteral("x"), QStringLiteral("1"))};
    // With the invoice part off, only the kind is settled; rows and details stay absent, so the
    // record does not say anything about them.
    ExpenseInput out = f.invApply(in, std::nullopt);
    QCOMPARE(out.docKind, QStringLiteral("credit"));
    QVERIFY(!out.items && !out.details); // no invoice part: untouched

    f.credit = false;
    QCOMPARE(f.invApply(in, std::nullopt).docKind, QStringLiteral("tax_invoice")); // no longer a credit note

    f.invOn = true;
    // With saving off the rows go out as a present but empty list, which differs from the absent
    // list above, where the rows are not mentioned at all.
    f.saveItems = false;
    f.docKind = QStringLiteral("receipt");
    f.pages = 3;
    f.more = true;
    f.upload = QStringLiteral("u1");
    ReceiptSrc src;
    src.upload = QStringLiteral("u1");
    out = f.invApply(in, src);
    QCOMPARE(out.items, std::optional<QList<ExpenseItem>>(QList<ExpenseItem>())); // empty, not absent
    QVERIFY(!out.saveItems);
    QCOMPARE(out.docKind, QStringLiteral("receipt"));
    QCOMPARE(out.pages, 3);
    // With more set, the original is pending when the source is the form's own upload, u1. A
    // source from another upload, u2, is not.
    QVERIFY(out.original->pending);
    src.upload = QStringLiteral("u2");
    QVERIFY(!f.invApply(in, src).original->pending);
    f.saveItems = true;
    QCOMPARE(f.invApply(in, src).items->size(), 1);
}

void TestExpenseRules::expFilter_data()
{
    // The braces give, in order, the categories, the supplier, the states, the lowest and the
    // highest amount.
    QTest::addColumn<ExpFilter>("filter");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("pass");
    QTest::newRow("empty filter") << ExpFilter() << "-5" << true;
    QTest::newRow("blank supplier") << ExpFilter{{}, QStringLiteral("  "), {}, {}, {}} << "1" << true;
    QTest::newRow("other supplier") << ExpFilter{{}, QStringLiteral("חשמל"), {}, {}, {}} << "1" << false;
    // The supplier is compared with its letter case, so ACME does not find Acme.
    QTest::newRow("other letter case") << ExpFilter{{}, QStringLiteral("ACME"), {}, {}, {}} << "1" << false;
    QTest::newRow("the supplier") << ExpFilter{{}, QStringLiteral("Acme"), {}, {}, {}} << "1" << true;
    QTest::newRow("category") << ExpFilter{{"office"}, {}, {}, {}, {}} << "1" << true;
    QTest::newRow("other category") << ExpFilter{{"travel"}, {}, {}, {}, {}} << "1" << false;
    QTest::newRow("lowest grouped") << ExpFilter{{}, {}, {}, QStringLiteral(" 1,000 "), {}} << "1000" << true;
    QTest::newRow("below lowest") << ExpFilter{{}, {}, {}, QStringLiteral("1,000"), {}} << "999.99" << false;
    // The sign counts: a credit of -150 is below 100, and its size is not used instead.
    QTest::newRow("credit below lowest") << ExpFilter{{}, {}, {}, QStringLiteral("100"), {}} << "-150" << false;
    QTest::newRow("highest") << ExpFilter{{}, {}, {}, {}, QStringLiteral("500")} << "500" << true;
    QTest::newRow("above highest") << ExpFilter{{}, {}, {}, {}, QStringLiteral("500")} << "500.01" << false;
    // A highest amount of 0, like a text that is not a number, sets no limit; otherwise a cleared
    // field would hide the whole list.
    QTest::newRow("highest 0") << ExpFilter{{}, {}, {}, {}, QStringLiteral("0")} << "9999" << true;
    QTest::newRow("highest not a number") << ExpFilter{{}, {}, {}, {}, QStringLiteral("abc")} << "9999" << true;
    // The number in front is used and the rest ignored, so the limit is 50 and 60 falls out.
    QTest::newRow("number at the start") << ExpFilter{{}, {}, {}, {}, QStringLiteral("50 ILS")} << "60" << false;
    // A negative lowest amount sets no limit; taken as -5 it would have dropped the -10.
    QTest::newRow("negative bound") << ExpFilter{{}, {}, {}, QStringLiteral("-5"), {}} << "-10" << true;
    // Pasted from a right-to-left page, the number comes wrapped in marks of direction.
    QTest::newRow("highest pasted with marks") << ExpFilter{{}, {}, {}, {}, QStringLiteral("\u200F\u2066500\u2069")} << "600"
                                               << false;
}

void TestExpenseRules::expFilter()
{
    QFETCH(ExpFilter, filter);
    QFETCH(QString, total);
    Expense e;
    e.supplierName = QStringLiteral("Acme");
    e.categoryId = QStringLiteral("office");
    e.total = *Decimal::strict(total);
    e.original = ExpenseOriginal();
    QTEST(filter.pass(e), "pass");
    // A whole list reads the filter once and keeps the same expenses.
    QFETCH(bool, pass);
    // Two expenses alike but for the id, so kept() has to return both, in list order, or none.
    Expense other = e;
    other.id = QStringLiteral("other");
    QCOMPARE(filter.kept({e, other}), pass ? (QList<Expense>{e, other}) : QList<Expense>{});
}

void TestExpenseRules::expFilterStates()
{
    Expense needs;
    needs.needsAllocation = true;
    // Spaces alone count as no allocation number, so this expense is still waiting for one.
    needs.allocationNumber = QStringLiteral("  ");
    needs.original = ExpenseOriginal();
    Expense numbered = needs;
    numbered.allocationNumber = QStringLiteral("123");
    Expense noFile;
    // It has an original, but the mark that the document is missing is enough for the nodoc state.
    Expense missing = numbered;
    missing.missingDoc = true;
    Expense mail = numbered;
    mail.mailCheck = true;
    const ExpFilter alloc{{}, {}, {"alloc"}, {}, {}};
    const ExpFilter nodoc{{}, {}, {"nodoc"}, {}, {}};
    // Several states are joined by "or": an expense passes if one of them fits it.
    const ExpFilter either{{}, {}, {"alloc", "nodoc"}, {}, {}};
    const ExpFilter check{{}, {}, {"mail"}, {}, {}};
    QVERIFY(alloc.pass(needs));
    QVERIFY(!alloc.pass(numbered));
    QVERIFY(nodoc.pass(noFile));
    QVERIFY(nodoc.pass(missing));
    QVERIFY(!nodoc.pass(numbered));
    QVERIFY(either.pass(needs) && either.pass(noFile) && !either.pass(numbered));
    QVERIFY(check.pass(mail) && !check.pass(numbered));
    // The order in which the states were chosen does not make another filter.
    QCOMPARE(either, (ExpFilter{{}, {}, {"nodoc", "alloc"}, {}, {}}));
    // The kept expenses follow the list's order, not the order of the states in the filter.
    QCOMPARE(either.kept({mail, needs, numbered, noFile, missing}), (QList<Expense>{needs, noFile, missing}));
    QCOMPARE(check.kept({needs, mail, noFile}), QList<Expense>{mail});
}

// Several rows hold more than one reason at once, which pins the order of the checks and not just
// their results.
void TestExpenseRules::paperState_data()
{
    QTest::addColumn<std::optional<ReceiptDoc>>("paper");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("twin");
    QTest::addColumn<DocState>("state");
    ReceiptDoc ready;
    ready.read = reading();
    // Changes a copy of the complete paper, so a row differs from the ready one only in what its
    // function sets.
    const auto with = [&ready](auto change) {
        ReceiptDoc d = ready;
        change(d);
        return std::optional<ReceiptDoc>(d);
    };
    // Saved comes before the question whether there is a reading at all.
    QTest::newRow("saved without a reading") << std::optional<ReceiptDoc>() << true << false << DocState::saved;
    QTest::newRow("no reading") << std::optional<ReceiptDoc>() << false << false << DocState::unread;
    // While the reading goes on, its other marks are not yet used: it outranks both the duplicate
    // and the several invoices.
    QTest::newRow("still reading, duplicate, several") << with([](ReceiptDoc &d) { d.read.reading = true; d.duplicate = true; d.read.several = true; }) << false << false << DocState::reading;
    // A description by itself does not count as something read, whereas the tax number in the next
    // row does and moves the paper on to the missing total.
    QTest::newRow("only a description") << with([](ReceiptDoc &d) { d.read = ReceiptRead(); d.read.description = QStringLiteral("x"); }) << false << false << DocState::unread;
    QTest::newRow("only a tax id") << with([](ReceiptDoc &d) { d.read = ReceiptRead(); d.read.supplierTaxId = QStringLiteral("1"); }) << false << false << DocState::noTotal;
    // Several invoices in one file are told before the duplicate.
    QTest::newRow("several") << with([](ReceiptDoc &d) { d.read.several = true; d.duplicate = true; }) << false << false << DocState::several;
    // A twin outranks the kind of paper: a delivery note that has come twice is told as a
    // duplicate.
    QTest::newRow("twin delivery note") << with([](ReceiptDoc &d) { d.read.notInvoice = QStringLiteral("delivery_note"); }) << false << true << DocState::duplicate;
    QTest::newRow("server's duplicate") << with([](ReceiptDoc &d) { d.duplicate = true; }) << false << false << DocState::duplicate;
    // The kind of paper in turn outranks the mark that the business issued it.
    QTest::newRow("own delivery note") << with([](ReceiptDoc &d) { d.read.notInvoice = QStringLiteral("delivery_note"); d.read.ownIssued = true; }) << false << false << DocState::delivery;
    QTest::newRow("report") << with([](ReceiptDoc &d) { d.read.notInvoice = QStringLiteral("report"); }) << false << false << DocState::report;
    // A code that is not known is passed over, so the paper is judged as an ordinary invoice.
    QTest::newRow("unknown code") << with([](ReceiptDoc &d) { d.read.notInvoice = QStringLiteral("menu"); }) << false << false << DocState::ready;
    QTest::newRow("own") << with([](ReceiptDoc &d) { d.read.ownIssued = true; }) << false << false << DocState::own;
    // The total of 1180 is there, but in another currency and without a converted amount, so it
    // does not serve as a total in shekels.
    QTest::newRow("foreign") << with([](ReceiptDoc &d) { d.read.currency = QStringLiteral("USD"); }) << false << false << DocState::noTotal;
    QTest::newRow("no supplier") << with([](ReceiptDoc &d) { d.read.supplierName.clear(); }) << false << false << DocState::noSupplier;
    // The supplier is tested as it stands, untrimmed, so one space is enough to pass.
    QTest::newRow("spaces for a supplier") << with([](ReceiptDoc &d) { d.read.supplierName = QStringLiteral(" "); }) << false << false << DocState::ready;
    QTest::newRow("no date") << with([](ReceiptDoc &d) { d.read.date.clear(); }) << false << false << DocState::noDate;
    QTest::newRow("too old") << with([](ReceiptDoc &d) { d.read.tooOld = true; }) << false << false << DocState::old;
    QTest::newRow("ready") << std::optional<ReceiptDoc>(ready) << false << false << DocState::ready;
}

void TestExpenseRules::paperState()
{
    QFETCH(std::optional<ReceiptDoc>, paper);
    QFETCH(bool, saved);
    QFETCH(bool, twin);
    QTEST(docState(paper, saved, twin), "state");
}

void TestExpenseRules::stateLabels()
{
    QCOMPARE(labelOf(DocState::report), QStringLiteral("דו\u05F4ח"));
    QCOMPARE(labelOf(DocState::several), QStringLiteral("כמה חשבוניות?"));
    QCOMPARE(docStateOf(QStringLiteral("מוכנה")), std::optional<DocState>(DocState::ready));
    // The label is written with the Hebrew mark U+05F4; with a plain quote mark the lookup finds
    // no state.
    QCOMPARE(docStateOf(QStringLiteral("דו\"ח")), std::optional<DocState>());
    // Labels must lead back to their own state, so no two may be the same. The walk by number
    // covers the states declared from ready to old and relies on the values between them having no
    // gaps.
    for (int s = int(DocState::ready); s <= int(DocState::old); ++s)
        QCOMPARE(docStateOf(labelOf(DocState(s))), std::optional<DocState>(DocState(s)));
    QCOMPARE(NOT_INVOICE_STATE().size(), 5);
}

void TestExpenseRules::twinKey()
{
    ReceiptRead r = reading();
    r.reference = QStringLiteral("A/12-3");
    // The key joins the tax number with the digits of the reference, so A/12-3 gives 123 and the
    // same number written with other separators meets it. The leading :: is needed because the
    // test function hides the free function of that name.
    QCOMPARE(::twinKey(r), std::optional<QString>(QStringLiteral("514000009|123")));
    r.reference = QStringLiteral("ABC");
    // Without digits the reference itself is used, so such papers can still be matched.
    QCOMPARE(::twinKey(r), std::optional<QString>(QStringLiteral("514000009|ABC")));
    r.reference.clear();
    // Both parts are needed: without a reference or without a tax number there is no key, and two
    // papers that lack one are not taken for twins.
    QCOMPARE(::twinKey(r), std::optional<QString>());
    r.reference = QStringLiteral("1");
    r.supplierTaxId.clear();
    QCOMPARE(::twinKey(r), std::optional<QString>());
    QCOMPARE(::twinKey(std::nullopt), std::optional<QString>());
}

void TestExpenseRules::expenseOfReading()
{
    ReceiptRead r = reading();
    // The supplier is trimmed before the cut, so 120 letters remain; had the cut come first, the
    // three spaces would have cost three letters.
    r.supplierName = QStringLiteral("   ") + QString(200, u'ש');
    r.allocationNumber = QStringLiteral("12-34");
    r.kind = QStringLiteral("credit");
    r.items = {item(QStringLiteral(" ") + QString(305, u'פ'), QStringLiteral("5"))};
    ExpenseInput in = expenseOf(r);
    QCOMPARE(in.supplierName, QString(120, u'ש'));
    QCOMPARE(in.supplierTaxId, QStringLiteral("514000009"));
    QCOMPARE(in.vat, QStringLiteral("180"));
    // Blank, since the reading does not say how much is deductible; only the no-VAT mark further
    // down makes it 0.
    QCOMPARE(in.vatDeductible, QString());
    QCOMPARE(in.allocationNumber, QStringLiteral("1234"));
    QCOMPARE(in.items->first().description, QStringLiteral(" ") + QString(299, u'פ')); // cut, not trimmed
    QVERIFY(in.saveItems);
    QCOMPARE(in.docKind, QStringLiteral("credit"));
    QVERIFY(in.details && !in.original && !in.reportMonth);

    // The mark outweighs what the reading carries: its VAT of 180 becomes 0 and the allocation
    // number 12-34 is dropped.
    r.noVat = true;
    r.supplierTaxId = QStringLiteral("123");
    in = expenseOf(r);
    QCOMPARE(in.vat, QStringLiteral("0"));
    QCOMPARE(in.vatDeductible, QStringLiteral("0"));
    QCOMPARE(in.allocationNumber, QString());
    QCOMPARE(in.supplierTaxId, QString()); // not a valid number
    // A cut counts characters as seen: a letter with its points is one.
    r.reference = QString(29, u'a') + QStringLiteral("ש\u05C1\u05B8b");
    // The 29 letters and the pointed one make 30 characters as seen but 32 code units, so the
    // marks are kept whole and only the b after them is cut.
    QCOMPARE(expenseOf(r).reference, QString(29, u'a') + QStringLiteral("ש\u05C1\u05B8"));
}

PELVO_TEST_GUILESS_MAIN(TestExpenseRules)
#include "tst_expenserules.moc"

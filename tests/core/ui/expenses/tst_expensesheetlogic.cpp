// The expense sheet's pure rules as tables: the body of a new and of an edited
// expense, the allocation rule and the save toast, a bank transaction's prefill
// and note, the duplicate's details line, an added page merged into the form, and
// the catalog request, and a saved expense's seldom-sent parts back in its body.

#include "core/data/records/DocFixtures.h"
#include "core/data/records/ModelBasics.h"
#include "Core/data/records/Bank.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// The page count stays 1 even when a cut is passed, and the name is a fixed one. Tests that need
// another name overwrite it on the result.
ReceiptSrc srcOf(const QString &upload, std::optional<ReceiptCut> cut = std::nullopt)
{
    ReceiptSrc s;
    s.upload = upload;
    s.name = QStringLiteral("invoice.png");
    s.pages = 1;
    s.cut = cut;
    return s;
}

// The page is the 1-based page the line sits on; the tests pass 0 for a line tied to no page. The
// total matters little here and defaults to 10.
ExpenseItem expenseLine(const QString &d, qint64 page, const QString &total = QStringLiteral("10"))
{
    ExpenseItem i;
    i.description = d;
    i.total = total;
    i.page = page;
    return i;
}

} // namespace

// Qt Test runs a slot once per row of the slot that bears its name plus _data, and a slot without
// such a partner just once. QCOMPARE, QVERIFY and QTEST return from the slot on failure, so later
// checks of that row are skipped and any global state changed before them stays changed.
class TestExpenseSheetLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The want columns are read by name through QTEST in saveBody, so renaming a column here means
    // renaming it there too. An empty want text stands for a part that stays empty in the body.
    void saveBody_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("allocation");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<int>("srcKind"); // 0 none, 1 whole, 2 pages 2–3
        QTest::addColumn<QString>("wantAlloc");
        QTest::addColumn<QString>("wantKind");
        QTest::addColumn<bool>("wantOriginal");
        QTest::addColumn<qint64>("wantFrom");
        QTest::addColumn<qint64>("wantTo");
        QTest::addColumn<QString>("wantMail");

        // Spaces and dashes drop out of the allocation number and the digits close up: "123
        // 456-789" goes out as "123456789". A whole file is sent with the page range 0 to 0.
        QTest::newRow("new, spaced allocation, whole file") << true << "123 456-789" << false << 1 << "123456789"
                                                            << "" << true << qint64(0) << qint64(0) << "m1";
        // With no digit in it, "abc" leaves an empty number and not the typed text. The cut's
        // first two values, 2 and 3, come back as pageFrom and pageTo.
        QTest::newRow("new, letters only, cut pages") << true << "abc" << false << 2 << ""
                                                      << "" << true << qint64(2) << qint64(3) << "m1";
        // Digits of another script are kept as typed and not turned into 0–9. The credit flag
        // alone gives the kind "credit", though the form has no invoice part on.
        QTest::newRow("new, Arabic-Indic numerals kept, no file")
            << true << "١٢-٣" << true << 0 << "١٢٣"
            << "credit" << false << qint64(0) << qint64(0) << "m1";
        // The source, mail item and bank transaction are all set for this row as well, so their
        // absence from the body comes from isNew being false. The allocation number still goes
        // out.
        QTest::newRow("update carries no file, item or tx") << false << "77" << true << 2 << "77"
                                                            << "credit" << false << qint64(0) << qint64(0) << "";
    }
    void saveBody()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, allocation);
        QFETCH(bool, credit);
        QFETCH(int, srcKind);
        ExpenseFormState f = ExpenseFormState::fresh();
        f.date = QStringLiteral("2026-03-05");
        // Blanks and a line break surround the supplier, and blanks the tax id, to show that both
        // are trimmed at the ends while the space inside the name stays.
        f.supplier = QStringLiteral("  אופיס דיפו \n");
        f.taxId = QStringLiteral(" 514000111 ");
        // The thousands comma must go and the two decimals must stay: "1,180.00" becomes
        // "1180.00", not "1180".
        f.total = QStringLiteral("1,180.00");
        f.vat = QStringLiteral("180");
        f.allocation = allocation;
        f.credit = credit;
        f.docKind = QStringLiteral("credit"); // the form's kind goes out only with its invoice part
        ExpSaveFrom from;
        from.isNew = isNew;
        // A srcKind of 0 matches neither branch and leaves the source as ExpSaveFrom starts it,
        // which is the case of a save without a file.
        if (srcKind == 1)
            from.src = srcOf(QStringLiteral("u1"));
        else if (srcKind == 2)
            from.src = srcOf(QStringLiteral("u1"), ReceiptCut{2, 3, 5});
        from.mailItem = QStringLiteral("m1");
        from.bankTx = QStringLiteral("t1");

        const ExpenseInput in = expSaveInput(f, from);
        QCOMPARE(in.supplierName, QStringLiteral("אופיס דיפו"));
        QCOMPARE(in.supplierTaxId, QStringLiteral("514000111"));
        QCOMPARE(in.total, QStringLiteral("1180.00"));
        QTEST(in.allocationNumber, "wantAlloc");
        QTEST(in.docKind, "wantKind");
        QTEST(in.original.has_value(), "wantOriginal");
        // Rows that expect no original hold 0 in wantFrom and wantTo as filler. The guard keeps
        // those from being compared and an empty optional from being dereferenced.
        if (in.original) {
            QTEST(in.original->pageFrom, "wantFrom");
            QTEST(in.original->pageTo, "wantTo");
            QCOMPARE(in.original->upload, QStringLiteral("u1"));
            // The fresh form is not reading upload u1, so nothing is pending;
            // pendingFollowsTheSameUpload covers the other case.
            QVERIFY(!in.original->pending);
        }
        QTEST(in.mailItem, "wantMail");
        QVERIFY(in.saveKey.isEmpty()); // keyed by its content where it is sent
        QCOMPARE(in.bankTxId, isNew ? QStringLiteral("t1") : QString());
        QVERIFY(!in.reportMonth);
    }

    // A saved expense's seldom-sent parts, from its answer into the sheet and
    // back into the body of its update: none is lost on the way.
    void rarePartsGoBack_data()
    {
        // members is spliced into a JSON object after its last fixed member, so a non-empty value
        // starts with a comma. inBody is matched as one unbroken run of bytes, which pins the
        // order of the keys and the empty ones among them; when empty, it asks for the opposite
        // check, that the rare parts are absent.
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QByteArray>("inBody");
        QTest::addColumn<QStringList>("form"); // mail via and sender, allocation status, month reported
        const QStringList none{"", "", "", ""};
        QTest::newRow("none") << QByteArray() << QByteArray() << none;
        // Three members come in and the whole line goes out, the absent ones as empty text.
        // priceRead is false since the answer had no unitPrice, and saveItems accompanies the
        // lines.
        QTest::newRow("lines") << QByteArray(R"(,"items":[{"description":"קמח","total":"10","page":1}])")
                               << QByteArray(R"("items":[{"description":"קמח","quantity":"","unitPrice":"",)"
                                             R"("total":"10","code":"","page":1,"priceRead":false}],"saveItems":true)")
                               << none;
        // One known detail is enough to send the whole details object, with the other five as
        // empty text.
        QTest::newRow("details") << QByteArray(R"(,"details":{"paidBy":"card"})")
                                 << QByteArray(R"("details":{"paymentTerms":"","dueDate":"","paidBy":"card",)"
                                               R"("supplierAddress":"","supplierPhone":"","supplierEmail":""})")
                                 << none;
        QTest::newRow("document kind") << QByteArray(R"(,"docKind":"receipt")") << QByteArray(R"("docKind":"receipt")")
                                       << none;
        // These four reach the form and are checked there. They bring none of the three rare body
        // parts with them, hence the empty inBody.
        QTest::newRow("mail, status, month")
            << QByteArray(R"(,"mailVia":"gmail","mailFrom":"a@b.example","allocationStatus":"invalid",)"
                          R"("reportMonth":"2026-04")")
            << QByteArray() << QStringList{"gmail", "a@b.example", "invalid", "2026-04"};
    }
    void rarePartsGoBack()
    {
        QFETCH(QByteArray, members);
        QFETCH(QByteArray, inBody);
        QFETCH(QStringList, form);
        // The closing brace is added last, so an empty members still gives a complete object.
        const QByteArray json = R"({"id":"e-3","date":"2026-03-05","supplierName":"בזק","total":"117","vat":"17")" +
                                members + "}";
        const Expense e = Expense::of(parseObj(json));
        ExpenseFormState f = ExpenseFormState::fresh();
        f.fill(e);
        // The order of this list has to match the form column: via, sender, status, month.
        QCOMPARE((QStringList{f.mailVia, f.mailFrom, f.allocationStatus, f.savedReport}), form);
        ExpSaveFrom update;
        update.isNew = false;
        const QByteArray body = wire(expSaveInput(f, update).toJson());
        // Without lines, details or a kind, fill() must leave the invoice part off; otherwise an
        // untouched update would start sending those members.
        if (inBody.isEmpty()) {
            QVERIFY(!f.invOn);
            // The quotes are part of the searched text, so a key has to match whole and a longer
            // name that merely contains it does not count.
            for (const char *name : {"\"items\"", "\"details\"", "\"docKind\""})
                QVERIFY2(!body.contains(name), body.constData());
        } else {
            QVERIFY2(body.contains(inBody), body.constData());
        }
    }

    // Two conditions have to hold together for pending: the form still expects more, and its
    // upload equals the source's. The steps break one at a time: u2 against u1 first, then more
    // set to false with the uploads equal again.
    void pendingFollowsTheSameUpload()
    {
        // The background reading goes on only for the upload the form is reading.
        ExpenseFormState f = ExpenseFormState::fresh();
        f.invOn = true;
        f.more = true;
        f.upload = QStringLiteral("u1");
        ExpSaveFrom from;
        from.src = srcOf(QStringLiteral("u1"));
        QVERIFY(expSaveInput(f, from).original->pending);
        from.src = srcOf(QStringLiteral("u2"));
        QVERIFY(!expSaveInput(f, from).original->pending);
        f.more = false;
        from.src = srcOf(QStringLiteral("u1"));
        QVERIFY(!expSaveInput(f, from).original->pending);
        // With the invoice part, a kind "credit" without the credit flag is a tax invoice.
        f.docKind = QStringLiteral("credit");
        QCOMPARE(expSaveInput(f, from).docKind, QStringLiteral("tax_invoice"));
        // The flag outranks the form's kind in both directions: without it "credit" is not
        // believed, and with it "receipt" goes out as "credit".
        f.credit = true;
        f.docKind = QStringLiteral("receipt");
        QCOMPARE(expSaveInput(f, from).docKind, QStringLiteral("credit"));
    }

    // A number is missed when one is needed and nothing is left after trimming, so "  \n" counts
    // the same as empty. An expense that needs none never misses it.
    void allocationRuleAndToast_data()
    {
        QTest::addColumn<bool>("needs");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("misses");
        QTest::newRow("needed, empty") << true << "" << true;
        QTest::newRow("needed, blanks") << true << "  \n" << true;
        QTest::newRow("needed, set") << true << "123" << false;
        QTest::newRow("not needed, empty") << false << "" << false;
    }
    void allocationRuleAndToast()
    {
        QFETCH(bool, needs);
        QFETCH(QString, number);
        QFETCH(bool, misses);
        Expense e;
        e.needsAllocation = needs;
        e.allocationNumber = number;
        QCOMPARE(expMissesAllocation(e), misses);
        // The toast is checked against the same misses column as the rule, so the warning about
        // VAT cannot drift away from expMissesAllocation.
        QCOMPARE(expSavedToast(e), misses ? QStringLiteral("נשמר. חסר מספר הקצאה, ולכן המע״מ לא ינוכה")
                                          : QStringLiteral("ההוצאה נשמרה"));
    }

    void bankPrefill_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("wantSupplier");
        QTest::addColumn<QString>("wantDesc");
        // Far longer than the supplier may be: of 400 letters the first 120 are expected to
        // remain.
        const QString longText(400, QChar(u'א'));
        QTest::newRow("named") << "בזק" << "חיוב חודשי" << "בזק" << "חיוב חודשי";
        // A name of blanks counts as no name. The description then moves to the supplier, and the
        // form's own description keeps its earlier text, so the same words do not land in both
        // fields.
        QTest::newRow("blank name: description is the supplier, desc untouched")
            << "  " << longText << QString(120, QChar(u'א')) << "קודם";
    }
    void bankPrefill()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        BankTx tx;
        tx.name = name;
        tx.description = description;
        tx.date = QStringLiteral("2024-03-05");
        // A debit is negative in the bank's data but an expense total is positive, so -250.50
        // becomes "250.5", also without the trailing zero. strict() gives a value that may be
        // empty, hence the literal has to be a well-formed number before it is dereferenced.
        tx.amount = *Decimal::strict(u"-250.50");
        ExpenseFormState f = ExpenseFormState::fresh();
        // A text is set beforehand so that a description left alone can be told from one that was
        // cleared. In the named row it is replaced.
        f.desc = QStringLiteral("קודם");
        expFromBank(f, tx);
        QTEST(f.supplier, "wantSupplier");
        QTEST(f.desc, "wantDesc");
        QCOMPARE(f.total, QStringLiteral("250.5"));
        QCOMPARE(f.date, QStringLiteral("2024-03-05"));
    }

    // Unlike the prefilled total, the note shows the amount with two decimals: -120.5 reads
    // 120.50. The minus is searched for in the whole text, so the date may not bring a hyphen
    // either.
    void bankNote()
    {
        BankTx tx;
        tx.date = QStringLiteral("2024-03-05");
        tx.amount = *Decimal::strict(u"-120.5");
        const QString text = expBankNote(tx);
        QVERIFY2(text.contains(u"05/03/2024"), qPrintable(text));
        QVERIFY2(text.contains(u"120.50") && !text.contains(u'-'), qPrintable(text));
        // A date that cannot be read has to give a dash in the note, not the raw text or a
        // failure.
        tx.date = QStringLiteral("לא תאריך");
        QVERIFY(expBankNote(tx).contains(u"—"));
    }

    // parts holds the pieces expected in their order, and the test joins them with the same
    // separator. A piece left out must therefore take its separator with it.
    void dupLine_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("all four") << "Acme" << "1234" << "2024-03-05" << "1180"
                                  << QStringList{"Acme", "1234", "05/03/2024", "₪1,180.00"};
        // "5.3.24" is not in the year-month-day form and is left out whole, while "1,180" still
        // reads as a number despite its comma.
        QTest::newRow("no reference, bad date") << "Acme" << "" << "5.3.24" << "1,180"
                                                << QStringList{"Acme", "₪1,180.00"};
        // Zero is a real total and is shown; leaving it out along with empty values would hide it.
        // The next row's "abc" is no number, and with nothing else set the line is empty.
        QTest::newRow("zero total shown") << "" << "" << "" << "0" << QStringList{"₪0.00"};
        QTest::newRow("text total left out") << "" << "" << "" << "abc" << QStringList{};
    }
    void dupLine()
    {
        DupRef d;
        QFETCH(QString, supplier);
        QFETCH(QString, reference);
        QFETCH(QString, date);
        QFETCH(QString, total);
        QFETCH(QStringList, parts);
        d.supplierName = supplier;
        d.reference = reference;
        d.date = date;
        d.total = total;
        QString line = expDupLine(d);
        line.remove(QChar(0x200E)); // the money text's direction mark
        QCOMPARE(line, parts.join(QStringLiteral(" · ")));
    }

    // Rows differ in whether the user had touched the lines and where the page went. The results
    // are written as description@page, so that one comparison covers order and page numbers
    // together.
    void pageAdded_data()
    {
        QTest::addColumn<bool>("touched");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("want"); // description@page
        // With a shift of 2, a moves from page 1 to 3 and b from 2 to 4. Page 0 means no page and
        // stays 0, and the added page's own line keeps the number it came with.
        QTest::newRow("start, touched: page first, mine shifted")
            << true << "start" << QStringList{"new@1", "a@3", "b@4", "z@0"};
        // The place only decides which lines come first. The shift is applied as given, here too,
        // and is not worked out from the place.
        QTest::newRow("end, touched: mine first, shifted too")
            << true << "end" << QStringList{"a@3", "b@4", "z@0", "new@1"};
        // When the user changed nothing, the form's lines are replaced by those of the new
        // reading, and the page's separate items are not added.
        QTest::newRow("untouched: the reading's items") << false << "start" << QStringList{"read@1"};
    }
    void pageAdded()
    {
        QFETCH(bool, touched);
        QFETCH(QString, where);
        ExpenseFormState f = ExpenseFormState::fresh();
        f.invOn = true;
        f.itemsTouched = touched;
        f.items = {expenseLine("a", 1), expenseLine("b", 2), expenseLine("z", 0)};
        ExpAddedPage page;
        page.pages = 3;
        page.where = where;
        page.shift = 2;
        page.items = {expenseLine("new", 1)};
        // The page's own items and the reading's items carry different descriptions, so the result
        // shows which of the two was taken.
        page.doc.items = {expenseLine("read", 1)};
        const std::optional<ReceiptNote> note = expPageAdded(f, page);
        QStringList got;
        for (const ExpenseItem &i : f.items)
            got.append(i.description + u'@' + QString::number(i.page));
        QTEST(got, "want");
        QCOMPARE(f.pages, qint64(3));
        // Nothing is missing and the reading names no filled field, so there is nothing to tell
        // the user.
        QVERIFY(!note);
    }

    void pageAddedNote()
    {
        ExpenseFormState f = ExpenseFormState::fresh();
        ExpAddedPage page;
        // A missing page gives its own note, and the title is compared with missingNote so that
        // the wording lives in one place.
        page.missing = MissingPage{QStringLiteral("end"), 0};
        QCOMPARE(expPageAdded(f, page)->title, missingNote(*page.missing).title);

        // Only the category was filled, and the form kept another one: no note.
        f = ExpenseFormState::fresh();
        f.categoryId = QStringLiteral("mine");
        // Without this the missing page's note could stand in for the filled one that is checked
        // below.
        page.missing.reset();
        page.doc.filled = {QStringLiteral("categoryId")};
        page.doc.categoryId = QStringLiteral("other");
        QCOMPARE(expFilledCount(page.doc, f.categoryId), qint64(0));
        // Two of the three names are fields that count and "unknown" is not, so the note has to
        // speak of 2 filled fields, not 3.
        page.doc.filled = {QStringLiteral("supplierName"), QStringLiteral("total"), QStringLiteral("unknown")};
        page.doc.supplierName = QStringLiteral("בזק");
        page.doc.total = QStringLiteral("100");
        const std::optional<ReceiptNote> n = expPageAdded(f, page);
        QVERIFY(n);
        QCOMPARE(n->tone, Tone::good);
        QCOMPARE(n->text, filledNote(2).text);
    }

    // The answer is read leniently: the text "4" counts as the number 4, 2.7 is cut down to 2, and
    // a missing page whose place is "middle" is dropped. A line that came with a unitPrice is
    // marked priceRead.
    void addedAnswerAndNames()
    {
        const ExpAddedPage a = ExpAddedPage::of(
            *JsonParser::parse(QByteArrayLiteral(R"({"pages":"4","shift":2.7,"where":"start","items":[{"description":"x","unitPrice":"5"}],"missingPage":{"where":"middle"}})"))
                 .asObj());
        QCOMPARE(a.pages, qint64(4));
        QCOMPARE(a.shift, qint64(2));
        QCOMPARE(a.items.size(), 1);
        QVERIFY(a.items.first().priceRead);
        QVERIFY(!a.missing);
        // An answer without members still stands for one page and no shift, so a merge has sound
        // numbers to work with.
        const ExpAddedPage empty = ExpAddedPage::of(JObj());
        QCOMPARE(empty.pages, qint64(1));
        QCOMPARE(empty.shift, qint64(0));

        QCOMPARE(expPageName(QStringLiteral("scan.heic"), true), QStringLiteral("scan.jpg"));
        QCOMPARE(expPageName(QStringLiteral("scan.png"), false), QStringLiteral("scan.png"));
        ReceiptSrc s = srcOf(QStringLiteral("u1"));
        // Two dots in the name show that just the last extension is exchanged for pdf and the part
        // before it survives.
        s.name = QStringLiteral("חשבונית.מרץ.png");
        const ReceiptSrc joined = expSrcWithPage(s, 2);
        QCOMPARE(joined.name, QStringLiteral("חשבונית.מרץ.pdf"));
        QVERIFY(joined.pdf);
        // The 2 is the new total and not an amount to add: the source had 1 page and ends with 2,
        // not 3.
        QCOMPARE(joined.pages, qint64(2));
        // Nothing stands before the dot here, so ".png" is taken as the name itself and the
        // extension is appended, rather than leaving a bare ".pdf".
        s.name = QStringLiteral(".png");
        QCOMPARE(expSrcWithPage(s, 2).name, QStringLiteral(".png.pdf"));
    }


    // The period key holds the month and the year, with 0 for the month view, while the load key
    // holds just what is fetched. The view's state "nodoc" shows up in neither.
    void periods_data()
    {
        QTest::addColumn<int>("year"); // 0: month view
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("loadKey");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Today is 17 March in this test, yet the month view runs to the 31st; the cut at today
        // applies to the year view.
        QTest::newRow("a month") << 0 << "2025-03|0" << "2025-03" << "2025-03-01" << "2025-03-31";
        QTest::newRow("a past year, whole") << 2024 << "2025-03|2024" << "y2024" << "2024-01-01" << "2024-12-31";
        QTest::newRow("this year, up to today") << 2025 << "2025-03|2025" << "y2025" << "2025-01-01" << "2025-03-17";
    }
    void periods()
    {
        QFETCH(int, year);
        const YearMonth month(2025, 3);
        // A year of 0 becomes an absent view, which is how the functions under test are told to
        // show a month.
        const std::optional<ExpYearView> view =
            year ? std::optional<ExpYearView>(ExpYearView{year, QStringLiteral("nodoc")}) : std::nullopt;
        QTEST(expPeriodKey(month, view), "key");
        const ExpLoad load = expLoadOf(month, view, LocalDate(2025, 3, 17));
        QTEST(load.key, "loadKey");
        QTEST(load.from->toString(), "from");
        QTEST(load.to->toString(), "to");
        QCOMPARE(load.month.has_value(), year == 0);
        // February of a leap year ends on the 29th; the switch stops at the current month.
        QCOMPARE(expLoadOf(YearMonth(2024, 2), std::nullopt, LocalDate(2025, 3, 17)).to->toString(),
                 QStringLiteral("2024-02-29"));
        // December 2024 may move on because January 2025 is already the current month; January
        // itself may not.
        QVERIFY(expCanNext(YearMonth(2024, 12), LocalDate(2025, 1, 2)));
        QVERIFY(!expCanNext(YearMonth(2025, 1), LocalDate(2025, 1, 2)));
    }

    // Each expense made below has one trait that sets it apart, so a wrong filter shows up as a
    // wrong id. The ids are compared in list order.
    void yearReduction_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("no state: everything") << "" << QStringList{"blank", "set", "nofile", "missing", "check"};
        QTest::newRow("alloc: blank numbers only") << "alloc" << QStringList{"blank"};
        QTest::newRow("nodoc: no file or marked missing") << "nodoc" << QStringList{"nofile", "missing"};
        QTest::newRow("any other: marked for a check") << "check" << QStringList{"check"};
    }
    void yearReduction()
    {
        QFETCH(QString, state);
        const auto make = [](const char *id) {
            Expense e;
            e.id = QString::fromLatin1(id);
            // Every expense starts with an original, so that "nofile", which has it taken away, is
            // the one without a file in the nodoc view.
            e.original = ExpenseOriginal{};
            return e;
        };
        Expense blank = make("blank"), set = make("set"), nofile = make("nofile"), missing = make("missing"),
                check = make("check");
        blank.needsAllocation = true;
        // A number of one blank has to count as missing, the same as in expMissesAllocation.
        blank.allocationNumber = QStringLiteral(" ");
        set.needsAllocation = true;
        set.allocationNumber = QStringLiteral("123");
        nofile.original.reset();
        missing.missingDoc = true;
        check.mailCheck = true;
        const std::optional<ExpYearView> view =
            state.isEmpty() ? std::nullopt : std::optional<ExpYearView>(ExpYearView{2024, state});
        QStringList got;
        for (const Expense &e : expShown({blank, set, nofile, missing, check}, view))
            got.append(e.id);
        QTEST(got, "ids");
    }

    // What a view shows of a list, worked out once: the rows and the allocation
    // figures the list itself gives for that view; taken only for that very list
    // and view, never for an equal copy that replaced it nor for another view.
    void shownRowsOfTheVeryList_data()
    {
        // The ids follow from the traits set below: numbered needs a number but has one, so alloc
        // lists jan1 and dec31; jan31 has no original and usd is marked missing, so nodoc lists
        // those two.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("a month: everything") << "" << QStringList{"jan1", "jan31", "usd", "numbered", "dec31"};
        QTest::newRow("missing an allocation number") << "alloc" << QStringList{"jan1", "dec31"};
        QTest::newRow("without a document") << "nodoc" << QStringList{"jan31", "usd"};
        QTest::newRow("for a check") << "check" << QStringList{"numbered"};
    }
    void shownRowsOfTheVeryList()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, ids);
        const auto make = [](const char *id, const char *date, const char *vat) {
            Expense e;
            e.id = QString::fromLatin1(id);
            e.date = QString::fromLatin1(date);
            e.vatDeductible = *Decimal::strict(QString::fromLatin1(vat));
            e.original = ExpenseOriginal{};
            return e;
        };
        // The date of dec31 carries a time, 22:30 UTC, which is already 1 January in a zone two
        // hours ahead. It still has to be listed, as the views do not drop rows by date.
        Expense jan1 = make("jan1", "2024-01-01", "5400"), jan31 = make("jan31", "2024-01-31", "10"),
                usd = make("usd", "2024-02-01", "0"), numbered = make("numbered", "2024-06-15", "900"),
                dec31 = make("dec31", "2024-12-31T22:30:00Z", "100.50");
        jan1.needsAllocation = dec31.needsAllocation = numbered.needsAllocation = true;
        numbered.allocationNumber = QStringLiteral("123456789");
        numbered.mailCheck = true;
        jan31.original.reset();
        usd.missingDoc = true;
        usd.description = QStringLiteral("USD 120.00");
        const QList<Expense> list{jan1, jan31, usd, numbered, dec31};
        const std::optional<ExpYearView> view =
            state.isEmpty() ? std::nullopt : std::optional<ExpYearView>(ExpYearView{2024, state});
        const ExpShownRows made = ExpShownRows::of(list, view);
        QStringList got;
        for (const Expense &e : made.rows)
            got.append(e.id);
        QCOMPARE(got, ids);
        QCOMPARE(made.rows, expShown(list, view));
        // The figures cover the rows shown and not the full list. The alloc view gives 2 rows with
        // 5500.50 of VAT, the check view 0, since its one row has a number.
        const ExpAllocMissing direct = ExpAllocMissing::of(expShown(list, view));
        QCOMPARE(made.missing.count, direct.count);
        QCOMPARE(made.missing.vat, direct.vat);
        QVERIFY(made.madeFor(list, view));
        // An equal list that took its place is another list.
        QList<Expense> copy = list;
        // A copied QList shares its storage with the first until one of them changes. Detaching
        // gives the copy storage of its own, so the two are equal in content but no longer the
        // same list.
        copy.detach();
        QCOMPARE(copy, list);
        QVERIFY(!made.madeFor(copy, view));
        // For a year view the year alone differs, 2025 against 2024. For the month row, where the
        // view is absent, the state is filled in so that a real year view is compared with none.
        QVERIFY(!made.madeFor(list, ExpYearView{2025, state.isEmpty() ? QStringLiteral("alloc") : state}));
        QVERIFY(!made.madeFor(list.first(3), view));
    }

    void allocNoticeAndStatus()
    {
        Expense a, b, numbered, plain;
        a.vatDeductible = *Decimal::strict(u"5400");
        b.vatDeductible = *Decimal::strict(u"100.50");
        // Both carry a VAT of 7 so that counting either by mistake would change the sum: plain
        // needs no number, and numbered has one.
        numbered.vatDeductible = plain.vatDeductible = *Decimal::strict(u"7");
        a.needsAllocation = b.needsAllocation = numbered.needsAllocation = true;
        b.allocationNumber = QStringLiteral("  ");
        numbered.allocationNumber = QStringLiteral("123456789");
        // Only the rows that need a number and have none count, with their VAT.
        const ExpAllocMissing missing = ExpAllocMissing::of({plain, a, numbered, b});
        QCOMPARE(missing.count, 2);
        // 5400 of a and 100.50 of b, whose number is two blanks, make 5500.50.
        QCOMPARE(missing.vat, *Decimal::strict(u"5500.50"));
        QCOMPARE(ExpAllocMissing::of({plain, numbered}).count, 0);
        // A single invoice has its own wording without a digit; from two on the count is written
        // as a number.
        const auto [one, oneBody] = expAllocNotice(ExpAllocMissing::of({a}));
        QCOMPARE(one, QStringLiteral("חשבונית אחת בלי מספר הקצאה"));
        QVERIFY(oneBody.startsWith(QStringLiteral("היא מעל הסף")));
        const auto [two, twoBody] = expAllocNotice(missing);
        QCOMPARE(two, QStringLiteral("2 חשבוניות בלי מספר הקצאה"));
        // The amount sits between a left-to-right isolate (U+2066) and its closing mark (U+2069),
        // which keeps sign and digits in order inside the right-to-left sentence.
        QVERIFY(twoBody.contains(QString(QChar(0x2066)) + money(*Decimal::strict(u"5500.50"), u"ILS") + QChar(0x2069)));
        ExpenseTotals t;
        t.count = 17;
        t.net = *Decimal::strict(u"1000");
        // With nothing selected the line ends after the net sum. A selection of 2 adds a last part
        // and leaves the rest as it is.
        QCOMPARE(expStatusLine(t, 0), QStringLiteral("17 מסמכים  \u00B7  לפני מע״מ ") + money(t.net, u"ILS"));
        QVERIFY(expStatusLine(t, 2).endsWith(QStringLiteral("  \u00B7  נבחרו 2")));
        // One document is one, in Hebrew and in English.
        t.count = 1;
        QVERIFY(expStatusLine(t, 0).startsWith(QStringLiteral("מסמך אחד  \u00B7  ")));
        // The language is global. It is set back to Hebrew before the check of the English line,
        // because a failing check would leave the slot and keep English on for the checks and
        // slots that follow.
        I18n::use(QStringLiteral("en"));
        const QString english = expStatusLine(t, 0);
        I18n::use(QStringLiteral("he"));
        QVERIFY2(english.startsWith(QStringLiteral("1 document  \u00B7  ")), qPrintable(english));
        QCOMPARE(expStateLabel(QStringLiteral("nodoc")), QStringLiteral("בלי מסמך"));
        // A state without a label is returned as it is, so an unknown one still shows something.
        QCOMPARE(expStateLabel(QStringLiteral("weird")), QStringLiteral("weird"));
    }

    // A file is a PDF when its bytes start with "%PDF"; those four bytes alone are enough, as
    // d.pdf shows. The rest count as photos, and both lists keep the order in which the files
    // came.
    void intakeSplit()
    {
        const QList<std::pair<QByteArray, QString>> files{{"%PDF-1", "a.pdf"}, {"\xFF\xD8\xFF", "b.jpg"},
                                                          {"%PD", "c.png"}, {"%PDF", "d.pdf"}};
        const ExpFiles split = ExpFiles::split(files);
        QCOMPARE(split.pdfs.size(), 2);
        QCOMPARE(split.pdfs.at(1).second, QStringLiteral("d.pdf"));
        QCOMPARE(split.photos.size(), 2);
        QCOMPARE(split.photos.at(0).second, QStringLiteral("b.jpg"));
        QCOMPARE(split.photos.at(1).second, QStringLiteral("c.png")); // "%PD" is no PDF
        // The extension is recognised in capitals too, and the new one is written in small
        // letters.
        QCOMPARE(expPageName(QStringLiteral("IMG_1.HEIC"), true), QStringLiteral("IMG_1.jpg"));
    }

    void catalogBody()
    {
        ExpenseFormState f = ExpenseFormState::fresh();
        f.supplier = QStringLiteral(" בזק ");
        f.reference = QStringLiteral(" 77 ");
        f.credit = true;
        f.docKind = QStringLiteral("receipt");
        // The lines come from the third argument; the form's own list is not filled here. The
        // expense id is empty, as for an expense not yet saved.
        const JObj body = expCatalogBody(QString(), f, {expenseLine("a", 1)});
        // Both the set of keys and their order are pinned, so a new member has to be added here as
        // well.
        QCOMPARE(body.keys(), (QStringList{"expenseId", "supplierName", "date", "docKind", "reference", "items"}));
        // The empty id is sent as an empty text and not left out; an absent member would give an
        // empty optional and fail.
        QCOMPARE(body.str("expenseId"), std::optional<QString>(QString()));
        QCOMPARE(body.text("supplierName"), QStringLiteral("בזק"));
        // The credit flag wins over the kind "receipt", as it does in expSaveInput, but here
        // without the invoice part being on.
        QCOMPARE(body.text("docKind"), QStringLiteral("credit"));
        QCOMPARE(body.objs("items").first().text("description"), QStringLiteral("a"));

        const CatalogResult r =
            expCatalogResult(*JsonParser::parse(QByteArrayLiteral(R"({"added":3.9,"existing":"x"})")).asObj());
        // A fraction is cut and not rounded, so 3.9 gives 3, and a text that is no number gives 0.
        QCOMPARE(r.added, qint64(3));
        QCOMPARE(r.existing, qint64(0));
        // The measured width is rounded up first, 100.2 to 101, which leaves 484 - 101 - 38 = 345.
        QCOMPARE(expCountWidth(100.2), qreal(484 - 101 - 38));
        // 484 - 480 - 38 would be -34; the width stops at 0 instead of going negative.
        QCOMPARE(expCountWidth(480), qreal(0));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included at
// the end, after the class is complete.
PELVO_TEST_GUILESS_MAIN(TestExpenseSheetLogic)
#include "tst_expensesheetlogic.moc"

/*
 * Turns form state, server answers and bank rows into request bodies, merged forms and display
 * texts, keeping nothing between calls but a constant table of states. Two functions write into
 * the form they are given, expFromBank and expPageAdded; the others return new values. On the
 * expenses page the data runs one way: expLoadOf sets the range to ask for, expShown reduces the
 * loaded list, ExpAllocMissing::of sums over the reduced rows and expAllocNotice words the result.
 * ExpShownRows keeps that reduction together with the list it came from.
 */
#include "Core/ui/expenses/ExpenseSheetLogic.h"

#include "Core/Decimal.h"
#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"

#include <QFileInfo>

#include <cmath>

// "12-34 a5" gives "12345". Digits of other scripts are kept as typed, not turned into 0-9.
QString expAllocNumerals(QStringView typed)
{
    QString out;
    for (const QChar c : typed)
        if (c.isNumber())
            out.append(c);
    return out;
}

ExpenseInput expSaveInput(const ExpenseFormState &form, const ExpSaveFrom &from)
{
    ExpenseInput in = form.input(form.taxId.trimmed());
    in.allocationNumber = expAllocNumerals(form.allocation);
    if (from.isNew) {
        if (from.src) {
            OriginalRef ref;
            ref.upload = from.src->upload;
            // Without a cut both page bounds are 0.
            ref.pageFrom = from.src->cut ? from.src->cut->from : 0;
            ref.pageTo = from.src->cut ? from.src->cut->to : 0;
            ref.pending = false;
            in.original = ref;
        }
        in.mailItem = from.mailItem;
        in.bankTxId = from.bankTx;
    }
    // Runs for updates too, and last, on the input as filled above. It gets the source file even
    // when the body itself carries no original.
    return form.invApply(in, from.src);
}

bool expMissesAllocation(const Expense &e)
{
    return e.needsAllocation && isBlank(e.allocationNumber);
}

QString expSavedToast(const Expense &saved)
{
    return expMissesAllocation(saved) ? QStringLiteral("נשמר. חסר מספר הקצאה, ולכן המע״מ לא ינוכה")
                                      : QStringLiteral("ההוצאה נשמרה");
}

void expFromBank(ExpenseFormState &form, const BankTx &tx)
{
    // With a blank name the description becomes the supplier, and form.desc is left as it was, so
    // the same text does not land in both fields.
    const bool named = !isBlank(tx.name);
    form.supplier = cutGraphemes(named ? tx.name : tx.description, 120);
    form.date = tx.date;
    form.total = tx.amount.abs().normalized().toString();
    if (named)
        form.desc = cutGraphemes(tx.description, 300);
}

QString expDayText(QStringView iso)
{
    const std::optional<LocalDate> d = parseIso(iso);
    if (!d)
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(d->dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(d->monthValue(), 2, 10, QLatin1Char('0'))
        .arg(d->year(), 4, 10, QLatin1Char('0'));
}

QString expBankNote(const BankTx &tx)
{
    QString day = expDayText(tx.date);
    if (day.isEmpty())
        day = QStringLiteral("—");
    QString text = I18n::t(QStringLiteral("מתנועה בבנק: {0} · {1}. כשתשמרו, ההוצאה תשויך לתנועה."));
    // The day goes in first: it holds digits and slashes or a dash, so it cannot bring in a "{1}"
    // for the second replace to hit.
    text.replace(QStringLiteral("{0}"), day);
    text.replace(QStringLiteral("{1}"), money(tx.amount.abs(), tx.currency));
    return text;
}

QString expDupLine(const DupRef &d)
{
    QStringList parts;
    // A total that is empty or does not parse becomes an empty part, which the loop skips, so no
    // separator is left without a text beside it.
    const QString amount = amountText(d.total);
    const std::optional<Decimal> value = amount.isEmpty() ? std::nullopt : Decimal::strict(amount);
    for (const QString &part : {d.supplierName, d.reference, expDayText(d.date),
                                value ? money(*value, u"ILS") : QString()})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" · "));
}

qint64 expFilledCount(const ReceiptRead &doc, const QString &formCategory)
{
    qint64 n = 0;
    for (const QString &key : doc.filled) {
        if (!RECEIPT_NAMES().contains(key))
            continue;
        // The user may have chosen another category than the one read, and then the reading did
        // not fill it. With supplierName and categoryId both read and known, a differing form
        // category makes the count 1 instead of 2.
        if (key == u"categoryId" && formCategory != doc.categoryId)
            continue;
        ++n;
    }
    return n;
}

namespace {

// A count the server may send as a number or as a text holding one.
std::optional<qint64> countOf(const JObj &o, QAnyStringView key)
{
    // Nothing is returned for a count that cannot be read, so the caller picks the fallback: 1 for
    // pages, 0 for the shift and the catalog counts.
    const std::optional<Decimal> d = o.dec(key);
    if (!d)
        return std::nullopt;
    return d->toLong();
}

} // namespace

ExpAddedPage ExpAddedPage::of(const JObj &answer)
{
    ExpAddedPage p;
    p.pages = countOf(answer, "pages").value_or(1);
    p.where = answer.text("where");
    p.shift = countOf(answer, "shift").value_or(0);
    p.items = ExpenseItem::list(answer, "items", true);
    p.doc = ReceiptRead::of(answer.obj("document").value_or(JObj()));
    p.missing = MissingPage::of(answer.obj("missingPage"));
    return p;
}

ReceiptSrc expSrcWithPage(const ReceiptSrc &src, qint64 pages)
{
    ReceiptSrc out = src;
    out.pdf = true;
    out.pages = pages;
    // Only the last suffix is cut: "scan.2024.jpg" becomes "scan.2024.pdf". A name such as ".jpg"
    // has an empty base, so the whole name is kept and gives ".jpg.pdf".
    const QString base = QFileInfo(src.name).completeBaseName();
    out.name = (base.isEmpty() ? src.name : base) + QStringLiteral(".pdf");
    return out;
}

std::optional<ReceiptNote> expPageAdded(ExpenseFormState &form, const ExpAddedPage &page)
{
    if (form.itemsTouched) {
        QList<ExpenseItem> mine = form.items;
        // Items without a page (0) stay so. With shift 1 and where "start", the user's items on
        // pages 1 and 2 move to 2 and 3, and the new page's items go ahead of them; any other
        // `where` puts the new items last.
        if (page.shift >= 1)
            for (ExpenseItem &i : mine)
                if (i.page > 0)
                    i.page += page.shift;
        form.items = page.where == u"start" ? page.items + mine : mine + page.items;
    }
    form.pages = page.pages;
    form.applyAgain(page.doc);
    // A missing page outranks the filled count, so the two notes are never both returned. The
    // count is taken after applyAgain because it compares the reading's category with the one the
    // form holds by then.
    if (page.missing)
        return missingNote(*page.missing);
    const qint64 n = expFilledCount(page.doc, form.categoryId);
    if (n >= 1)
        return filledNote(n);
    return std::nullopt;
}

QString expPageName(const QString &fileName, bool converted)
{
    if (!converted)
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    return (base.isEmpty() ? fileName : base) + QStringLiteral(".jpg");
}

JObj expCatalogBody(const QString &expenseId, const ExpenseFormState &form, const QList<ExpenseItem> &items)
{
    QList<Json> lines;
    for (const ExpenseItem &i : items)
        lines.append(i.toJson(true));
    // A credit goes out as "credit" whatever docKind holds. The lines come from `items`, which
    // need not be all of form.items.
    return obj({{"expenseId", expenseId},
                {"supplierName", form.supplier.trimmed()},
                {"date", form.date},
                {"docKind", form.credit ? QStringLiteral("credit") : form.docKind},
                {"reference", form.reference.trimmed()},
                {"items", lines}});
}

CatalogResult expCatalogResult(const JObj &answer)
{
    CatalogResult r;
    r.added = countOf(answer, "added").value_or(0);
    r.existing = countOf(answer, "existing").value_or(0);
    return r;
}

QString expCatalogMsg(const CatalogResult &result)
{
    QStringList parts;
    if (result.added != 0)
        parts << I18n::plural(result.added, QStringLiteral("פריט אחד נוסף לקטלוג"), QStringLiteral("{0} פריטים נוספו לקטלוג"));
    if (result.existing != 0)
        parts << I18n::plural(result.existing, QStringLiteral("פריט אחד כבר היה בקטלוג"), QStringLiteral("{0} כבר היו בקטלוג"));
    return parts.join(QStringLiteral(", "));
}

qreal expCountWidth(qreal titleWidth)
{
    // The title is rounded up to a whole unit first: a width of 100.2 counts as 101 and leaves
    // 345. Titles wider than 446 would give a negative width, hence the 0 below.
    const qreal w = 484 - std::ceil(titleWidth) - 20 - 6 - 12;
    return w < 0 ? 0 : w;
}

// ---- The expenses page ----

const QList<std::pair<QString, QString>> &EXP_STATES()
{
    static const QList<std::pair<QString, QString>> STATES{
        {QStringLiteral("alloc"), QStringLiteral("חסר מספר הקצאה")},
        {QStringLiteral("nodoc"), QStringLiteral("בלי מסמך")},
        {QStringLiteral("check"), QStringLiteral("לבדיקה")},
    };
    return STATES;
}

QString expStateLabel(const QString &state)
{
    for (const auto &[key, label] : EXP_STATES())
        if (key == state)
            return label;
    return state;
}

// The year view's state is not part of the key, so two states of the same year share one period.
QString expPeriodKey(const YearMonth &month, const std::optional<ExpYearView> &year)
{
    return QStringLiteral("%1-%2|%3")
        .arg(month.year(), 4, 10, QLatin1Char('0'))
        .arg(month.monthValue(), 2, 10, QLatin1Char('0'))
        .arg(year ? year->year : 0);
}

// The state is left out of the load as well: a year is loaded whole and expShown picks the state's
// rows afterwards. In a year view load.month stays empty.
ExpLoad expLoadOf(const YearMonth &month, const std::optional<ExpYearView> &year, const LocalDate &today)
{
    ExpLoad load;
    if (year) {
        load.key = u'y' + QString::number(year->year);
        load.from = LocalDate(year->year, 1, 1);
        // With today at 9 March 2025, year 2025 ends on that day and 2024 on 31 December.
        load.to = year->year == today.year() ? today : LocalDate(year->year, 12, 31);
        return load;
    }
    load.key = QStringLiteral("%1-%2")
                   .arg(month.year(), 4, 10, QLatin1Char('0'))
                   .arg(month.monthValue(), 2, 10, QLatin1Char('0'));
    load.from = LocalDate(month.year(), month.monthValue(), 1);
    // Unlike a year, the current month is not cut at today. The last day follows the calendar: 29
    // for February 2024.
    load.to = LocalDate(month.year(), month.monthValue(), LocalDate::daysIn(month.year(), month.monthValue()));
    load.month = month;
    return load;
}

QList<Expense> expShown(const QList<Expense> &all, const std::optional<ExpYearView> &year)
{
    if (!year)
        return all;
    ExpFilter filter;
    filter.states = {year->state};
    return filter.kept(all);
}

bool expCanNext(const YearMonth &month, const LocalDate &today)
{
    // With today in March 2025, February 2025 and December 2024 may step forward; March 2025 may
    // not.
    return month.year() < today.year() || (month.year() == today.year() && month.monthValue() < today.monthValue());
}

QString expStatusLine(const ExpenseTotals &totals, qint64 selected)
{
    const QString dot = QStringLiteral("  \u00B7  ");
    QString line = I18n::plural(totals.count, QStringLiteral("מסמך אחד"), QStringLiteral("{0} מסמכים")) +
                   dot + I18n::t(QStringLiteral("לפני מע״מ")) + u' ' + money(totals.net, u"ILS");
    if (selected > 0)
        line += dot + I18n::t(QStringLiteral("נבחרו {0}")).replace(QStringLiteral("{0}"), QString::number(selected));
    return line;
}

ExpAllocMissing ExpAllocMissing::of(const QList<Expense> &rows)
{
    ExpAllocMissing out;
    for (const Expense &e : rows) {
        if (expMissesAllocation(e)) {
            ++out.count;
            out.vat += e.vatDeductible;
        }
    }
    return out;
}

ExpShownRows ExpShownRows::of(const QList<Expense> &all, const std::optional<ExpYearView> &year)
{
    // The values follow the order in which the struct declares its fields, so the two must change
    // together. The last one is filled in below from the rows already reduced, which saves
    // filtering twice.
    ExpShownRows made{year, all, expShown(all, year), {}};
    made.missing = ExpAllocMissing::of(made.rows);
    return made;
}

bool ExpShownRows::madeFor(const QList<Expense> &list, const std::optional<ExpYearView> &view) const
{
    // Compares the address of the elements, not their values, so the cost does not grow with the
    // list. Because `from` shares the buffer, editing the list detaches it to a new one, and the
    // edited list no longer matches.
    return year == view && from.size() == list.size() && from.constData() == list.constData();
}

std::pair<QString, QString> expAllocNotice(const ExpAllocMissing &missing)
{
    const bool one = missing.count == 1;
    const QString title =
        I18n::plural(missing.count, QStringLiteral("חשבונית אחת בלי מספר הקצאה"), QStringLiteral("{0} חשבוניות בלי מספר הקצאה"));
    const QString opening = I18n::t(one ? QStringLiteral("היא מעל הסף, ובלי מספר הקצאה המע״מ שעליה")
                                        : QStringLiteral("הן מעל הסף, ובלי מספר הקצאה המע״מ שעליהן"));
    // U+2066 and U+2069 isolate the amount as left-to-right text, so that its sign and digits keep
    // their order inside the Hebrew sentence.
    const QString body = opening + QStringLiteral(" (") + QChar(0x2066) + money(missing.vat, u"ILS") + QChar(0x2069) +
                         QStringLiteral(") ") + I18n::t(QStringLiteral("אינו נכנס לדוח המע״מ. את המספר מבקשים מהספק."));
    return {title, body};
}

bool expIsPdf(const QByteArray &bytes)
{
    // Judged by the first four bytes, not by the file's name; empty bytes are no PDF.
    return bytes.startsWith("%PDF");
}

ExpFiles ExpFiles::split(const QList<std::pair<QByteArray, QString>> &files)
{
    ExpFiles out;
    for (const auto &file : files)
        (expIsPdf(file.first) ? out.pdfs : out.photos).append(file);
    return out;
}

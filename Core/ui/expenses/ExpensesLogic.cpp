/*
 * Turns a saved expense or the reading of a receipt into the form's text fields, and turns those
 * fields back into the input of a save. A form begins with fresh() or fill(); applyRead() then
 * lays a reading over it and returns the note to show, while applyAgain() only adds to what is
 * there. Both end in invSet(), which takes the rows and details, and both record in got which
 * fields came from a reading, so that a later applyRead() can put back the values kept in
 * readBase. For a save, input() comes first and invApply() completes its result. The last part
 * filters lists of expenses through a plan that is parsed once.
 */
#include "Core/ui/expenses/ExpensesLogic.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/ImportTexts.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The form fields a reading knows by key, with the cut each value gets.
struct ReadField
{
    const char16_t *key;
    // A pointer to member, so one table row serves both to read and to write the field of
    // whichever form is at hand.
    QString ExpenseFormState::*field;
    qsizetype cut; // 0: no cut
};

// The noVat flag is not in this table because it is a bool and not a text; applyRead() keeps it in
// readBase under a key of its own.
const std::array<ReadField, 9> &readFields()
{
    static const std::array<ReadField, 9> fields{{
        {u"supplierName", &ExpenseFormState::supplier, 120},
        {u"supplierTaxId", &ExpenseFormState::taxId, 0},
        {u"date", &ExpenseFormState::date, 0},
        {u"reference", &ExpenseFormState::reference, 30},
        {u"total", &ExpenseFormState::total, 0},
        {u"vat", &ExpenseFormState::vat, 0},
        {u"description", &ExpenseFormState::desc, 300},
        {u"categoryId", &ExpenseFormState::categoryId, 0},
        {u"allocationNumber", &ExpenseFormState::allocation, 0},
    }};
    return fields;
}

// Finds the field by a scan of the table. The pointer leads into the given form and lives no
// longer than it does; a key outside the table, such as "noVat", gives nullptr, which callers must
// check.
QString *formField(ExpenseFormState &form, QStringView key)
{
    for (const ReadField &f : readFields()) {
        if (key == QStringView(f.key))
            return &(form.*(f.field));
    }
    return nullptr;
}

// Nothing comes back when the text is no strict number, so each caller decides what an unreadable
// amount means: invSum() counts it as 0, itemsGap() estimates the VAT instead.
std::optional<Decimal> amountOf(const QString &text)
{
    return Decimal::strict(amountText(text));
}

// Plain positional text of the magnitude, without trailing zeros: 1234.50 -> "1234.5".
QString plainAbs(const Decimal &d)
{
    // The sign is dropped on purpose of the form: it shows magnitudes, and the credit flag says
    // that the amount goes the other way.
    return d.abs().normalized().toString();
}

Decimal expRound2(const Decimal &d)
{
    return d.rounded(2, Decimal::Rounding::Plain); // halves away from zero
}

// Half a percent of x, but at least 1. For 1000 the tolerance is 5; for 100 half a percent would
// be 0.5, so it is 1.
Decimal tolerance(const Decimal &x)
{
    static const Decimal RELATIVE = *Decimal::strict(QLatin1StringView("0.005"));
    const Decimal t = RELATIVE * x.abs();
    return t < Decimal(1) ? Decimal(1) : t;
}

// The tolerance comes from the second argument, so the order matters: pass the amount being
// compared against as x. A difference equal to the tolerance still counts as close.
bool closeTo(const Decimal &a, const Decimal &x)
{
    return (a - x).abs() <= tolerance(x);
}

// Field keys shown as their names, in the interface language's list style.
QString namesOf(const QStringList &keys)
{
    QStringList names;
    // A key without an entry in RECEIPT_NAMES is shown as the key itself.
    for (const QString &key : keys)
        names.append(I18n::t(RECEIPT_NAMES().value(key, key)));
    return names.join(I18n::lang() == QLatin1StringView("ar") ? QStringLiteral("، ") : QStringLiteral(", "));
}

ReceiptNote note(Tone tone, QString title, QString text)
{
    ReceiptNote n;
    n.tone = tone;
    n.title = std::move(title);
    n.text = std::move(text);
    return n;
}

// Trims white space but not line ends, as the amount bounds are read.
QString trimSpaces(const QString &text)
{
    const auto lineEnd = [](QChar c) {
        // These characters count as white space for isSpace() too, so they have to be ruled out by
        // hand. A bound that begins with a line end therefore keeps it, and boundOf() finds no
        // number there.
        return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
               || c == QChar(0x2029);
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).isSpace() && !lineEnd(text.at(start)))
        ++start;
    while (end > start && text.at(end - 1).isSpace() && !lineEnd(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The number at the start of a typed bound ("1,000" reads 1000); nothing when
// the text does not begin with one.
std::optional<Decimal> boundOf(const QString &typed)
{
    // Anchored at the start only, so text after the number is ignored: "250 abc" gives 250, while
    // "abc 250" gives nothing.
    static const QRegularExpression LEADING(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    QString text = withoutDirectionMarks(typed); // a number pasted from a right-to-left page
    text.remove(u',');
    text = trimSpaces(text);
    const QRegularExpressionMatch m = LEADING.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString number = m.captured(0);
    // The pattern accepts a point with no digits after it, as while typing; "12." is read as 12.
    if (number.endsWith(u'.'))
        number.chop(1);
    return Decimal::strict(number);
}

} // namespace

ExpenseFormState ExpenseFormState::fresh()
{
    ExpenseFormState form;
    form.loaded = true;
    return form;
}

// Amounts are loaded as magnitudes: a saved total of -250 becomes "250" with credit set. The
// saved* fields keep the stored values beside the editable ones.
void ExpenseFormState::fill(const Expense &e)
{
    const Expense::Rare &rare = e.rare();
    date = e.date;
    supplier = e.supplierName;
    taxId = e.supplierTaxId;
    reference = e.reference;
    credit = rare.docKind == QLatin1StringView("credit") || e.total.isNegative();
    desc = e.description;
    categoryId = e.categoryId;
    total = plainAbs(e.total);
    // A zero VAT is shown as the noVat flag with an empty field, not as "0"; input() turns the
    // flag back into "0".
    if (!e.vat.isZero()) {
        noVat = false;
        vat = plainAbs(e.vat);
    } else {
        noVat = true;
        vat.clear();
    }
    // Left empty when the deductible part equals the whole VAT, so text in this field means that
    // the two differ. That difference also opens the VAT section below.
    deductible = e.vatDeductible != e.vat ? plainAbs(e.vatDeductible) : QString();
    isAsset = e.isAsset;
    allocation = e.allocationNumber;
    allocationStatus = rare.allocationStatus;
    vatOpen = credit || noVat || !deductible.isEmpty() || isAsset;
    savedAllocation = e.allocationNumber;
    savedTaxId = e.supplierTaxId;
    savedReport = rare.reportMonth;
    reportPick.clear();
    original = e.original;
    mailCheck = e.mailCheck;
    mailVia = rare.mailVia;
    mailFrom = rare.mailFrom;
    // With no rows, no pending reading, no document kind and no details there is nothing read to
    // show. Returning here leaves invOn as it was, and invApply() copies the rows, details and
    // pages only when invOn is set.
    if (rare.items.isEmpty() && !e.readPending && rare.docKind.isEmpty() && rare.details == ExpenseDetails()) {
        loaded = true;
        return;
    }
    items = rare.items;
    details = rare.details;
    docKind = rare.docKind;
    pages = e.pages;
    readPending = e.readPending;
    saveItems = !rare.items.isEmpty() || e.itemsSaved;
    // When this yields a time, invSet() leaves it alone, so a later reading does not replace the
    // time taken from the saved expense.
    readAt = importInstant(e.createdAt);
    invOn = true;
    loaded = true;
}

// The tax id comes from the caller and not from the taxId field. Amounts go out without a credit
// sign; invApply() carries that in docKind. It must run after this, as it also replaces the
// saveItems and pages defaults set below.
ExpenseInput ExpenseFormState::input(const QString &taxIdText) const
{
    ExpenseInput in;
    in.date = date;
    in.supplierName = supplier.trimmed();
    in.supplierTaxId = taxIdText;
    in.reference = reference.trimmed();
    in.description = desc.trimmed();
    in.categoryId = categoryId;
    in.total = amountText(total);
    // The flag wins over text still standing in the VAT fields, so neither amount is sent while
    // noVat is on.
    in.vat = noVat ? QStringLiteral("0") : amountText(vat);
    in.vatDeductible = noVat ? QStringLiteral("0") : amountText(deductible);
    in.isAsset = isAsset;
    in.allocationNumber = allocDigits();
    in.saveItems = false;
    in.pages = 0;
    return in;
}

QString ExpenseFormState::allocDigits() const
{
    return asciiDigitsOf(allocation);
}

// Fills the form from a reading and returns one note about it. Each call first takes back what the
// previous reading filled, so readings replace each other and do not pile up. With anyway set, a
// document marked as no invoice is taken like the rest.
ReceiptNote ExpenseFormState::applyRead(const ReceiptRead &r, const QList<ExpenseCategory> &categories,
                                        bool fromMail, bool anyway)
{
    oldDate = false;

    // Undo the previous reading, or remember the values from before the first.
    if (readBase) {
        // Only fields named in got go back to their earlier value. If the supplier was empty, one
        // reading filled it and the next has none, it ends up empty again; a field no reading
        // filled keeps what was typed.
        for (const QString &key : std::as_const(got)) {
            const auto stored = readBase->constFind(key);
            if (stored != readBase->cend()) {
                if (QString *field = formField(*this, key))
                    *field = *stored;
            }
        }
        if (noVatByRead)
            noVat = readBase->value(QStringLiteral("noVat")) == QLatin1StringView("true");
    } else {
        // Taken once, before the first reading changes a field, and not renewed later; otherwise
        // the values of one reading would become the base for undoing the next.
        QMap<QString, QString> base;
        for (const ReadField &f : readFields())
            base.insert(QString::fromUtf16(f.key), this->*(f.field));
        base.insert(QStringLiteral("noVat"), noVat ? QStringLiteral("true") : QStringLiteral("false"));
        readBase = std::move(base);
    }
    // Cleared after the undo, which still needs it; the code below sets it again if this reading
    // turns noVat on.
    noVatByRead = false;

    // Not an invoice: nothing is taken unless the user records it anyway.
    if (NOT_INVOICE_TITLE().contains(r.notInvoice) && !anyway) {
        // The undo above has already run, so nothing of an earlier reading remains behind this
        // note. got is emptied because no field now holds a read value.
        dupOf.reset();
        got.clear();
        ReceiptNote n = note(Tone::warn, NOT_INVOICE_TITLE().value(r.notInvoice),
                             NOT_INVOICE_TEXT().value(
                                 r.notInvoice,
                                 QStringLiteral("ההוצאה נרשמת לפי החשבונית שהספק שולח. כשהיא מגיעה, מצלמים אותה כאן.")));
        // The whole reading travels in the note, so it can be applied later with anyway set
        // without reading the file again.
        n.anyway = r;
        return n;
    }
    dupOf = r.duplicateOf;

    QStringList filledNow;
    if (!r.supplierName.isEmpty()) {
        supplier = cutGraphemes(r.supplierName, 120);
        filledNow.append(QStringLiteral("supplierName"));
    }
    if (!r.supplierTaxId.isEmpty()) {
        taxId = r.supplierTaxId;
        filledNow.append(QStringLiteral("supplierTaxId"));
    }
    // A date that does not parse is treated like a missing one. In that case the date is cleared
    // and marked missing only while dateAuto holds; otherwise the existing date stays.
    if (!r.date.isEmpty() && parseIso(r.date)) {
        date = r.date;
        oldDate = r.tooOld;
        missingDate = false;
        filledNow.append(QStringLiteral("date"));
    } else if (dateAuto) {
        date.clear();
        missingDate = true;
    }
    if (!r.reference.isEmpty()) {
        reference = cutGraphemes(r.reference, 30);
        filledNow.append(QStringLiteral("reference"));
    }
    if (!r.total.isEmpty()) {
        total = r.total;
        filledNow.append(QStringLiteral("total"));
    }
    if (!r.description.isEmpty()) {
        desc = cutGraphemes(r.description, 300);
        filledNow.append(QStringLiteral("description"));
    }
    // An id outside the given list is dropped, so the form never takes a category from a reading
    // that the list lacks. With an empty list, no category is taken.
    if (!r.categoryId.isEmpty()
        && std::any_of(categories.cbegin(), categories.cend(),
                       [&r](const ExpenseCategory &c) { return c.id == r.categoryId; })) {
        categoryId = r.categoryId;
        filledNow.append(QStringLiteral("categoryId"));
    }
    if (r.noVat) {
        // Remembered only when this reading switches the flag on. If it was on already, the next
        // undo must leave it alone.
        if (!noVat)
            noVatByRead = true;
        noVat = true;
    } else if (!r.vat.isEmpty()) {
        // A VAT amount that was read switches the flag off, since input() would otherwise send "0"
        // in its place.
        noVat = false;
        vat = r.vat;
        filledNow.append(QStringLiteral("vat"));
    }
    // A reading without VAT gives no allocation number, even if it names one.
    if (!r.noVat && !r.allocationNumber.isEmpty()) {
        allocation = r.allocationNumber;
        filledNow.append(QStringLiteral("allocationNumber"));
    }
    // An unknown kind leaves the user's choice; a known kind sets it both ways, so "tax_invoice"
    // switches credit off.
    if (!r.kind.isEmpty())
        credit = r.kind == QLatin1StringView("credit");
    if (noVat || credit)
        vatOpen = true;
    // Replaced and not extended: the fields of the previous reading were already put back, and the
    // next undo must touch just these.
    got = filledNow;
    invSet(r);

    // From here on only the note is chosen, and the first match wins. The fields are already
    // filled, also when the note is a warning.
    if (r.several)
        return note(Tone::warn, QStringLiteral("נראה שיש בקובץ כמה חשבוניות"),
                    QStringLiteral("הקובץ נרשם כמסמך אחד עם סכום אחד. כדי לרשום כל חשבונית, העלו אותה בנפרד."));
    if (r.missingPage)
        return missingNote(*r.missingPage);
    if (r.ownIssued)
        return note(Tone::info, QStringLiteral("נראה שהעסק שלך הפיק את החשבונית הזאת"),
                    fromMail ? QStringLiteral("השם של העסק מופיע בה כמי שהפיק אותה, ולכן היא לא נשמרה לבד. אם זו בכל "
                                              "זאת הוצאה, ממלאים את הספק ושומרים.")
                             : QStringLiteral("השם של העסק מופיע בה כמי שהפיק אותה. אם זו בכל זאת הוצאה, ממלאים את "
                                              "הספק ושומרים."));
    const QString noVatLine = r.noVat ? u' ' + I18n::t(QStringLiteral("ללא מע״מ, כי לא כתוב בה מע״מ.")) : QString();
    if (r.currency == QLatin1StringView("ILS")) {
        QStringList filled;
        // A reading that names none of what it filled is told by what the form took
        // from it: the fields are filled, so the note does not say nothing was found.
        for (const QString &key : r.filled.isEmpty() ? filledNow : r.filled) {
            // Repeated and unnamed keys are left out because the size of this list is the count
            // shown in the title: supplierName, supplierName, reference counts as 2.
            if (!RECEIPT_NAMES().contains(key) || filled.contains(key))
                continue;
            // The reading may name a category that was not taken above because the list lacks it;
            // the note must not claim that it was filled.
            if (key == QLatin1StringView("categoryId") && categoryId != r.categoryId)
                continue;
            filled.append(key);
        }
        if (filled.isEmpty())
            return note(Tone::warn, QStringLiteral("לא מצאנו פרטים בקובץ"),
                        QStringLiteral("נסו צילום ישר וקרוב יותר, באור טוב, או מלאו בעצמכם."));
        if (filled.contains(QStringLiteral("supplierName")) && filled.contains(QStringLiteral("total")))
            return filledNote(filled.size());
        QString text = namesOf(filled) + u'.';
        QStringList missing;
        // Reached when at least one of these two is absent. With supplierName and date filled, the
        // title counts 2 and the text names the total as not found.
        for (const QString &key : {QStringLiteral("supplierName"), QStringLiteral("total")}) {
            if (!filled.contains(key))
                missing.append(key);
        }
        if (!missing.isEmpty())
            text += u' ' + I18n::t(QStringLiteral("לא נמצאו בו:")) + u' ' + namesOf(missing) + u'.';
        text += u' ' + I18n::t(QStringLiteral("בדקו אותם לפני השמירה."));
        const QString title = filled.size() == 1
                                  ? QStringLiteral("מולא פרט אחד מהמסמך")
                                  : QStringLiteral("מולאו ") + QString::number(filled.size()) + QStringLiteral(" פרטים מהמסמך");
        return note(Tone::info, title, text);
    }
    const QString title = RECEIPT_CURRENCY().value(r.currency, QStringLiteral("החשבונית במטבע חוץ"));
    if (r.foreign) {
        QString text = I18n::t(QStringLiteral("{0} בשער היציג של בנק ישראל ביום {1} ({2})."));
        // The two characters are a left-to-right isolate and its end; they keep the foreign amount
        // in order within right-to-left text.
        text.replace(QStringLiteral("{0}"), QChar(0x2066) + r.foreign->money() + QChar(0x2069));
        text.replace(QStringLiteral("{1}"), heDate(r.foreign->rateDate));
        text.replace(QStringLiteral("{2}"), r.foreign->rate);
        text += u' ' + I18n::t(QStringLiteral("אפשר לתקן לסכום שירד מהחשבון.")) + noVatLine;
        return note(Tone::info, title, text);
    }
    // No converted amount came with the reading, so the user is asked for the sum in shekels.
    return note(Tone::warn, title,
                I18n::t(QStringLiteral("ההוצאה נרשמת בשקלים: רשמו את הסכום שירד מהחשבון.")) + noVatLine);
}

// Adds a further reading without undoing the earlier one. It makes no note and leaves the
// category, credit and noVat as they are.
void ExpenseFormState::applyAgain(const ReceiptRead &r)
{
    const auto offer = [this](const QString &key, const QString &value) {
        QString *field = formField(*this, key);
        // A field is written if it is blank or if its value came from a reading; other text stays.
        // An empty value is refused first, so a reading that lacks a field does not clear it.
        if (value.isEmpty() || !field || !(isBlank(*field) || got.contains(key)))
            return false;
        *field = value;
        // From now on the field counts as read: a later call may replace it, and the undo in
        // applyRead() covers it.
        if (!got.contains(key))
            got.append(key);
        return true;
    };
    offer(QStringLiteral("supplierName"), cutGraphemes(r.supplierName, 120));
    offer(QStringLiteral("supplierTaxId"), r.supplierTaxId);
    // The age mark changes only along with the date. If the form keeps its own date, the mark of
    // the rejected one must not be taken.
    if (parseIso(r.date) && offer(QStringLiteral("date"), r.date))
        oldDate = r.tooOld;
    offer(QStringLiteral("reference"), cutGraphemes(r.reference, 30));
    offer(QStringLiteral("total"), r.total);
    offer(QStringLiteral("description"), cutGraphemes(r.description, 300));
    if (!r.noVat) {
        offer(QStringLiteral("vat"), r.vat);
        offer(QStringLiteral("allocationNumber"), r.allocationNumber);
    }
    invSet(r);
}

void ExpenseFormState::invSet(const ReceiptRead &r)
{
    // The new rows replace the whole list, which would lose the user's edits once the rows were
    // touched.
    if (!itemsTouched)
        items = r.items;
    // Set once; further readings keep the first time.
    if (!readAt)
        readAt = currentInstant();
    details = fillFrom(details, r.details);
    if (!r.kind.isEmpty())
        docKind = r.kind;
    unread = r.unread;
    invOn = true;
}

Decimal ExpenseFormState::invSum() const
{
    Decimal sum;
    for (const ExpenseItem &item : items)
        sum += amountOf(item.total).value_or(Decimal());
    return sum;
}

// Tells how far the rows are from the total, 0 meaning that they agree or cannot be compared. A
// positive gap means the rows fall short, a negative one that they exceed the expected sum.
Decimal ExpenseFormState::itemsGap() const
{
    if (items.isEmpty())
        return Decimal();
    const std::optional<Decimal> t = amountOf(total);
    if (!t || t->isZero())
        return Decimal();
    static const Decimal VAT_FACTOR = *Decimal::strict(QLatin1StringView("1.18"));
    Decimal v;
    if (!noVat) {
        // Without a readable VAT it is worked out of the total: 1180 / 1.18 gives 1000 net, so 180
        // is VAT.
        if (const std::optional<Decimal> typed = amountOf(vat))
            v = *typed;
        else
            v = *t - expRound2(*t / VAT_FACTOR);
    }
    const Decimal n = *t - v;
    const Decimal s = invSum();
    const Decimal d = amountOf(details.discount).value_or(Decimal());
    // Rows may be priced without or with VAT, so a match with either sum is enough. For a total of
    // 1180 with 1000 net, rows adding up to 996 are within the tolerance of 5.
    if (closeTo(s, n) || closeTo(s, *t))
        return Decimal();
    const bool discounted = d.signum() > 0;
    if (discounted && (closeTo(s - d, n) || closeTo(s - d, *t)))
        return Decimal();
    // Always measured from the net sum. With 1000 net, a discount of 50 and rows of 1030, the gap
    // is 1000 + 50 - 1030 = 20.
    return discounted ? expRound2(n + d - s) : expRound2(n - s);
}

// Rows count only when they are going to be saved. Each then needs a description and an amount
// with at most two decimals: "12.5" passes, "12.345" and an empty amount do not.
bool ExpenseFormState::invBad() const
{
    static const QRegularExpression ROW_AMOUNT(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2})?$"));
    if (!invOn || !saveItems || items.isEmpty())
        return false;
    return std::any_of(items.cbegin(), items.cend(), [](const ExpenseItem &item) {
        return isBlank(item.description) || !ROW_AMOUNT.match(amountText(item.total)).hasMatch();
    });
}

QList<ExpenseItem> ExpenseFormState::invClean() const
{
    QList<ExpenseItem> out;
    // Each row is copied, so the form keeps the text as typed and only the input gets the trimmed
    // one.
    for (ExpenseItem item : items) {
        item.description = cutGraphemes(item.description.trimmed(), 300);
        item.quantity = item.quantity.trimmed();
        item.unitPrice = amountText(item.unitPrice);
        item.total = amountText(item.total);
        item.code = cutGraphemes(item.code.trimmed(), 40);
        // A row without description and amount is dropped even if it has a quantity, a unit price
        // or a code.
        if (item.description.isEmpty() && item.total.isEmpty())
            continue;
        out.append(item);
    }
    return out;
}

ExpenseInput ExpenseFormState::invApply(ExpenseInput input, const std::optional<ReceiptSrc> &src) const
{
    if (invOn) {
        input.items = saveItems ? invClean() : QList<ExpenseItem>();
        input.saveItems = saveItems;
        input.details = details;
        input.docKind = docKind;
        input.pages = pages;
        // The original is marked as still being read only if the sheet's source is the very upload
        // this form is reading. input() does not set original, so it has to be there before this
        // call.
        if (more && src && src->upload == upload && input.original)
            input.original->pending = true;
    }
    // Runs also without a reading, and the credit flag wins over the kind that was read. When the
    // user switches credit off, a kind of "credit" becomes "tax_invoice"; other kinds stay.
    if (credit)
        input.docKind = QStringLiteral("credit");
    else if (input.docKind == QLatin1StringView("credit"))
        input.docKind = QStringLiteral("tax_invoice");
    return input;
}

// Forms that compare equal must hash equal, so a field added here has to take part in the
// comparison as well. The order of the calls is part of the result.
size_t qHash(const ExpenseFormState &f, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    const auto mix = [&](const auto &value) { seed = combine(seed, value); };
    const auto mixOptional = [&](const auto &value) {
        // Presence is mixed in first, so an absent value and a present default one give different
        // input to the hash.
        mix(value.has_value());
        if (value)
            mix(*value);
    };
    mix(f.loaded);
    mixOptional(f.dupOf);
    mix(f.date);
    mix(f.dateAuto);
    mix(f.missingDate);
    mix(f.supplier);
    mix(f.taxId);
    mix(f.taxLeft);
    mix(f.reference);
    mix(f.desc);
    mix(f.categoryId);
    mix(f.total);
    mix(f.vat);
    mix(f.noVat);
    mix(f.credit);
    mix(f.deductible);
    mix(f.isAsset);
    mix(f.allocation);
    mix(f.allocationStatus);
    mix(f.savedAllocation);
    mix(f.savedTaxId);
    mix(f.savedReport);
    mix(f.reportPick);
    mixOptional(f.original);
    mix(f.mailCheck);
    mix(f.mailVia);
    mix(f.mailFrom);
    mix(f.got);
    mix(f.oldDate);
    mix(f.readBase.has_value());
    if (f.readBase) {
        // A QMap is walked in key order, so equal maps give the same sequence whatever order they
        // were filled in.
        for (auto it = f.readBase->cbegin(); it != f.readBase->cend(); ++it) {
            mix(it.key());
            mix(it.value());
        }
    }
    mix(f.noVatByRead);
    mix(f.invOn);
    mix(f.items);
    mix(f.itemsTouched);
    mix(f.details);
    mix(f.docKind);
    mix(f.pages);
    mix(f.unread);
    mix(f.pending);
    mix(f.more);
    mix(f.readPending);
    mix(f.upload);
    mix(f.saveItems);
    mix(f.invOpen);
    mix(f.invMoreOpen);
    mix(f.vatOpen);
    mix(f.allItems);
    mixOptional(f.editItem);
    mix(f.catBusy);
    mix(f.catMsg);
    mix(f.catOpen);
    mix(f.adding);
    mixOptional(f.readAt);
    return seed;
}

namespace {

// A typed bound as the filter uses it: a number above 0, or no bound.
std::optional<Decimal> activeBound(const QString &typed)
{
    // A typed 0 or a negative number means no bound, just like an empty field.
    const std::optional<Decimal> b = boundOf(typed);
    if (!b || b->signum() <= 0)
        return std::nullopt;
    return b;
}

// The filter read once: what a list of expenses is checked against.
struct FilterPlan
{
    explicit FilterPlan(const ExpFilter &f)
        : cats(f.cats), sup(isBlank(f.sup) ? std::nullopt : std::optional<QString>(f.sup)),
          anyState(!f.states.isEmpty()), low(activeBound(f.amin)), high(activeBound(f.amax))
    {
        for (const QString &key : f.states) {
            if (key == QLatin1StringView("alloc"))
                alloc = true;
            else if (key == QLatin1StringView("nodoc"))
                nodoc = true;
            else
                mail = true;
        }
    }

    // The criteria must all hold, but within the states one match is enough: with "alloc" and
    // "nodoc" chosen, an expense lacking just its document passes.
    bool passes(const Expense &e) const
    {
        if (!cats.isEmpty() && !cats.contains(e.categoryId))
            return false;
        if (sup && e.supplierName != *sup)
            return false;
        if (anyState) {
            const bool any = (alloc && e.needsAllocation && isBlank(e.allocationNumber)) ||
                             (nodoc && (e.missingDoc || !e.original)) || (mail && e.mailCheck);
            if (!any)
                return false;
        }
        // Both bounds are inclusive and compare the signed total, so a lower bound of 100 keeps
        // 100 and drops a credit of -500.
        if (low && e.total < *low)
            return false;
        if (high && e.total > *high)
            return false;
        return true;
    }

    QSet<QString> cats;
    std::optional<QString> sup;
    bool anyState = false;
    bool alloc = false; // missing its allocation number
    bool nodoc = false; // without its document
    bool mail = false;  // marked for a mail check
    std::optional<Decimal> low;
    std::optional<Decimal> high;
};

} // namespace

// Parses the filter anew on each call; for a whole list, kept() does that once.
bool ExpFilter::pass(const Expense &e) const
{
    return FilterPlan(*this).passes(e);
}

QList<Expense> ExpFilter::kept(const QList<Expense> &all) const
{
    // The filter is read once for the whole list (the typed bounds parsed, the
    // states sorted out), and the list is sized once.
    const FilterPlan plan(*this);
    // Positions are collected first, so the result can be reserved at its exact size. The expenses
    // keep their order.
    std::vector<qsizetype> keep;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (plan.passes(all.at(i)))
            keep.push_back(i);
    QList<Expense> out;
    out.reserve(qsizetype(keep.size()));
    for (const qsizetype i : keep)
        out.append(all.at(i));
    return out;
}

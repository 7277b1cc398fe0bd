/*
 * Converts between what the editor shows as typed text and the records a draft is made of, and
 * holds the rules for dates, recipients and amounts around them. A stored line or payment becomes
 * a text buffer through the of functions, lineFrom and payFrom read the buffer back into a record
 * or a message for the user, and draftBody packs the records into the JSON that is saved. The JSON
 * forms of the two buffers are separate from that body and hold the typing as it stands, readable
 * or not. The functions keep no state between calls apart from constant tables and patterns, so
 * each result follows from the arguments and, in places, from today's date or the locale.
 */
#include "Core/ui/editor/EditorLogic.h"

#include "Core/ui/docs/DocStatus.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The VAT kind a buffer falls back to, and the only one under which lineFrom keeps a price as
// VAT-inclusive.
const QString STANDARD = QStringLiteral("standard");
// Marks a "bit" payment inside the reference of an "other" one. payBitRef writes it and PayBuf::of
// looks for it, so after a change of this text, payments stored with the old one would read as
// plain "other".
const QString BIT_PREFIX = QStringLiteral("ביט או פייבוקס");

// Text that normalises to nothing gives none instead of zero, which lets lineFrom tell a missing
// price from a typed 0.
std::optional<Decimal> strictAmount(const QString &text)
{
    const QString normal = amountText(text);
    if (normal.isEmpty())
        return std::nullopt;
    return Decimal::strict(normal);
}

} // namespace

// ---- Choice tables ----

const QStringList &CREDIT_REASONS()
{
    // EditorCreditPart tells a listed reason from the user's own words by an exact match with
    // these texts, so a draft holding an old wording would count as own words.
    static const QStringList reasons = {
        QStringLiteral("ביטול העסקה"),
        QStringLiteral("החזרת סחורה"),
        QStringLiteral("הנחה אחרי החשבונית"),
        QStringLiteral("טעות בחשבונית"),
    };
    return reasons;
}

const QRegularExpression &EMAIL_PATTERN()
{
    // The Unicode option makes \s cover spaces beyond ASCII, in line with the isSpace test in
    // mailSplit.
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@,;<>]+@[^\\s@,;<>]+\\.[^\\s@,;<>]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isEmailAddress(const QString &text)
{
    return EMAIL_PATTERN().match(text).hasMatch();
}

QStringList mailSplit(const QString &text)
{
    QStringList parts;
    QString part;
    for (const QChar c : text) {
        if (c == u',' || c == u';' || c.isSpace()) {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part.append(c);
        }
    }
    // The last address has no separator after it to close it.
    if (!part.isEmpty())
        parts.append(part);
    return parts;
}

QString issuedText(const QString &typeKey, const QString &typeName, const QString &numberText)
{
    // The verb has to agree in gender with the Hebrew name of the type: proforma takes the
    // masculine form, other keys the feminine.
    const QString ending = typeKey == u"proforma" ? QStringLiteral(" הופק") : QStringLiteral(" הופקה");
    return typeName + u" | " + numberText + ending;
}

// A value outside the fixed list is put in front, so that a picker can still show the current
// terms: 75 adds "שוטף + 75" first, while 30 returns the list as it is.
QList<std::pair<qint64, QString>> editorTerms(qint64 current)
{
    static const QList<std::pair<qint64, QString>> fixed = {
        {0, QStringLiteral("מיידי")},         {30, QStringLiteral("שוטף + 30")},
        {45, QStringLiteral("שוטף + 45")},    {60, QStringLiteral("שוטף + 60")},
        {90, QStringLiteral("שוטף + 90")},    {120, QStringLiteral("שוטף + 120")},
    };
    const bool known = std::any_of(fixed.cbegin(), fixed.cend(), [&](const auto &e) { return e.first == current; });
    if (known)
        return fixed;
    QList<std::pair<qint64, QString>> list = fixed;
    list.prepend({current, QStringLiteral("שוטף + ") + QString::number(current)});
    return list;
}

const QList<TitleSuggestionGroup> &TITLE_SUGGESTIONS()
{
    // The words in square brackets are part of the texts and are returned as they stand.
    static const QList<TitleSuggestionGroup> groups = {
        {QStringLiteral("שעות עבודה, ייעוץ ושירותים"),
         {
             {QStringLiteral("שירות חודשי"), QStringLiteral("שירותי [סוג השירות] לחודש [חודש]")},
             {QStringLiteral("בנק שעות"), QStringLiteral("בנק של [מספר] שעות עבור שירותי תמיכה / פיתוח / עיצוב")},
             {QStringLiteral("ייעוץ מקצועי"), QStringLiteral("פגישת ייעוץ מיום [תאריך] בנושא [נושא]")},
             {QStringLiteral("ריטיינר חודשי"), QStringLiteral("ליווי ותמיכה שוטפת לחודש [חודש] [שנה]")},
             {QStringLiteral("שלב בפרויקט"),
              QStringLiteral("פרויקט [שם הפרויקט], שלב [מספר]: מקדמה / אישור אפיון / מסירת תוצר סופי")},
         }},
        {QStringLiteral("מצרכים, מוצרים ואספקת ציוד"),
         {
             {QStringLiteral("מצרכי מזון וכיבוד"),
              QStringLiteral("אספקת מצרכי מזון וכיבוד עבור ישיבות צוות / אירוע חברה בתאריך [תאריך]")},
             {QStringLiteral("חומרי גלם"), QStringLiteral("רכישת חומרים עבור פרויקט [שם הפרויקט]")},
             {QStringLiteral("ציוד משרדי מתכלה"), QStringLiteral("אספקת ציוד משרדי בהתאם להזמנת רכש מס׳ [מספר]")},
             {QStringLiteral("מארזי שי / מתנות"), QStringLiteral("[מספר] מארזי שי לעובדים / ללקוחות לראש השנה")},
             {QStringLiteral("אספקת סחורה"),
              QStringLiteral("פירוט סחורה לפי תעודת משלוח מס׳ [מספר] מתאריך [תאריך]")},
         }},
        {QStringLiteral("החזרי הוצאות ושונות"),
         {
             {QStringLiteral("נסיעות ואש״ל"),
              QStringLiteral("החזר הוצאות נסיעה ואש״ל עבור פגישות עסקיות / סיורי שטח בחודש [חודש]")},
             {QStringLiteral("קופה קטנה"),
              QStringLiteral("החזר הוצאות קופה קטנה: רכישות שוטפות למשרד (מגובה בקבלות)")},
             {QStringLiteral("דמי מנוי / רישוי"), QStringLiteral("חידוש רישיון שנתי למערכת [שם המערכת]")},
             {QStringLiteral("השתתפות בהוצאות"),
              QStringLiteral("השתתפות בהוצאות תקשורת / חשמל / שכירות עבור חודש [חודש]")},
         }},
    };
    return groups;
}

// ---- Texts of numbers and dates ----

QString plainText(const Decimal &value)
{
    // shownPrice compares two of these texts, so equal values have to give the same text whatever
    // their scale.
    return value.normalized().toString();
}

QString dayMonthYear(const LocalDate &date)
{
    // 5 March 2026 gives 05/03/2026.
    return pad0(date.dayOfMonth(), 2) + u'/' + pad0(date.monthValue(), 2) + u'/' + pad0(date.year(), 4);
}

// ---- Prices ----

std::pair<QString, QString> shownPrice(const Decimal &price)
{
    // The second text is filled only when rounding lost something: 12.345 keeps "12.345" beside
    // its rounded form, 12.5 leaves it empty. lineFrom reads that exact text first, so reopening a
    // line does not round its price.
    const QString shown = plainText(price.rounded(2));
    const QString full = plainText(price);
    return {shown, full == shown ? QString() : full};
}

// The returned flag says whether the price includes VAT, and may differ from the one passed in. A
// taxed item with its own gross price uses that and turns the flag on; otherwise a net price is
// raised when asked, 100 at a rate of 0.18 giving 118. At rate 0 the net price is used and the
// flag comes back off.
CatalogPrice catalogPrice(const Item &item, const Decimal &rate, bool incVat)
{
    if (rate > Decimal(0) && item.grossUnitPrice)
        return {plainText(*item.grossUnitPrice), QString(), true};
    if (rate > Decimal(0) && incVat)
        return {plainText((item.unitPrice * (Decimal(1) + rate)).rounded(2)), QString(), true};
    const auto [price, exact] = shownPrice(item.unitPrice);
    return {price, exact, false};
}

QString itemLine(const Item &item)
{
    const QStringList parts = {
        item.sku,
        money(item.grossUnitPrice ? item.grossUnitPrice : std::optional<Decimal>(item.unitPrice), u"ILS"),
        item.grossUnitPrice ? I18n::t(QStringLiteral("כולל מע״מ")) : QString(),
    };
    // Blank parts are dropped before joining, so an item without a key does not begin with a
    // separator.
    QStringList kept;
    for (const QString &part : parts) {
        if (!isBlank(part))
            kept.append(part);
    }
    return kept.join(QStringLiteral(" · "));
}

// ---- The open line ----

LineBuf LineBuf::of(const Line &line)
{
    LineBuf buf;
    buf.desc = line.description;
    buf.qty = plainText(line.quantity);
    // The gross price is shown when the line has one, and incVat below is set by the same test, so
    // the price and its switch agree.
    const auto [price, exact] = shownPrice(line.grossUnitPrice ? *line.grossUnitPrice : line.unitPrice);
    buf.price = price;
    buf.exact = exact;
    // A zero discount is shown as an empty field, which lineFrom reads back as 0.
    buf.disc = line.discountPct.isZero() ? QString() : plainText(line.discountPct);
    buf.vat = line.vatKind;
    buf.sku = line.catalogKey;
    buf.unit = line.unit;
    buf.incVat = line.grossUnitPrice.has_value();
    return buf;
}

// Has to read the same keys toJson writes. A missing quantity becomes 1 and a missing VAT kind the
// standard one.
LineBuf LineBuf::of(const JObj &o)
{
    LineBuf buf;
    buf.desc = o.text("desc");
    buf.qty = o.str("qty").value_or(QStringLiteral("1"));
    buf.price = o.text("price");
    buf.disc = o.text("disc");
    buf.vat = o.str("vat").value_or(STANDARD);
    buf.sku = o.text("sku");
    buf.unit = o.text("unit");
    buf.incVat = o.boolean("incVat");
    buf.exact = o.text("exact");
    return buf;
}

JObj LineBuf::toJson() const
{
    // A field added to the buffer has to be written here and read in of(const JObj &), or it is
    // lost when the copy is loaded again.
    return obj({{"desc", desc}, {"qty", qty}, {"price", price}, {"disc", disc}, {"vat", vat}, {"sku", sku},
                {"unit", unit}, {"incVat", incVat}, {"exact", exact}});
}

size_t qHash(const LineBuf &b, size_t seed) noexcept
{
    return qHashMulti(seed, b.desc, b.qty, b.price, b.disc, b.vat, b.sku, b.unit, b.incVat, b.exact);
}

// Gives either a line or one message, that of the first check to fail: price, quantity, discount,
// then range. A blank quantity means 1 and a blank discount 0, but text there that does not read
// is refused. A blank price is refused as well, while a price of 0 passes.
LineRead lineFrom(const LineBuf &buf, const QString &lang)
{
    QString description = buf.desc.trimmed();
    if (description.isEmpty())
        description = lang == u"en" ? QStringLiteral("General item") : QStringLiteral("פריט כללי");

    std::optional<Decimal> quantity = isBlank(buf.qty) ? std::optional<Decimal>(Decimal(1)) : strictAmount(buf.qty);
    // The exact text wins over the shown price, which may have been rounded to two places.
    const std::optional<Decimal> price = strictAmount(buf.exact.isEmpty() ? buf.price : buf.exact);
    std::optional<Decimal> discount = isBlank(buf.disc) ? std::optional<Decimal>(Decimal(0)) : strictAmount(buf.disc);

    if (!price)
        return {std::nullopt, QStringLiteral("יש להזין מחיר ליחידה")};
    if (!quantity || *quantity <= Decimal(0))
        return {std::nullopt, QStringLiteral("הכמות אינה תקינה")};
    if (!discount || *discount < Decimal(0) || *discount > Decimal(100))
        return {std::nullopt, QStringLiteral("ההנחה היא אחוז בין 0 ל-100")};
    // A line whose amount the decimal cannot hold would make every total after it
    // out of range: refused here, where the user can mend it.
    if ((*quantity * *price * (Decimal(100) - *discount)).isOutOfRange())
        return {std::nullopt, QStringLiteral("הסכום מחוץ לטווח")};

    Line line;
    line.description = description;
    line.quantity = *quantity;
    line.unitPrice = *price;
    line.discountPct = *discount;
    line.vatKind = buf.vat;
    line.unit = buf.unit;
    line.catalogKey = buf.sku;
    // The typed price then stands in both unitPrice and grossUnitPrice, and unitBeforeVat
    // recognises that equal pair. For another VAT kind the switch is ignored and the price is
    // taken as net.
    if (buf.incVat && buf.vat == STANDARD)
        line.grossUnitPrice = *price;
    return {line, std::nullopt};
}

// Meant to work on half-typed text, so it never refuses: an unreadable quantity counts as 1, a
// price or discount as 0, and the limits of lineFrom are not applied. 3 at 19.99 less 10% is
// 53.973, shown as 53.97.
Decimal lineBufTotal(const LineBuf &buf)
{
    const Decimal quantity = strictAmount(buf.qty).value_or(Decimal(1));
    const Decimal price = strictAmount(buf.exact.isEmpty() ? buf.price : buf.exact).value_or(Decimal(0));
    const Decimal discount = strictAmount(buf.disc).value_or(Decimal(0));
    return (quantity * price * (Decimal(100) - discount) / Decimal(100)).rounded(2);
}

Decimal lineBufNet(const LineBuf &buf, const Decimal &rate)
{
    const Decimal total = lineBufTotal(buf);
    if (!buf.incVat || rate.signum() <= 0)
        return total;
    // VAT is taken out of the rounded total, not of the unit price: 118 at a rate of 0.18 gives
    // 100.
    return (total / (Decimal(1) + rate)).rounded(2);
}

// Finds the typed text anywhere in a name, letter case aside, and keeps the catalog's order. An
// item named exactly as typed is left out, as there is nothing left to suggest.
QList<Item> lineSuggestions(const std::optional<QList<Item>> &items, const QString &typed, qsizetype most)
{
    QList<Item> kept;
    if (!items || typed.isEmpty())
        return kept;
    const QLocale locale;
    const QString wanted = locale.toLower(typed);
    for (const Item &item : *items) {
        // Tested before adding, so a limit of 0 gives an empty list.
        if (kept.size() >= most)
            break;
        if (locale.toLower(item.name).contains(wanted) && item.name != typed)
            kept.append(item);
    }
    return kept;
}

// ---- The open payment ----

PayBuf PayBuf::fresh(std::optional<LocalDate> date)
{
    PayBuf buf;
    // Today is taken by Israel's date, not by the device's time zone.
    buf.date = (date ? *date : israelToday()).toString();
    return buf;
}

PayBuf PayBuf::of(const Payment &payment)
{
    PayBuf buf;
    buf.method = payment.methodKey;
    buf.reference = payment.reference;
    // Undoes payBitRef: an "other" payment whose reference starts with the prefix opens as "bit",
    // with the prefix and the separator after it removed, so "ביט או פייבוקס · 123" shows 123.
    if (payment.methodKey == u"other" && payment.reference.startsWith(BIT_PREFIX)) {
        static const QRegularExpression dot(QStringLiteral("^\\s*·\\s*"),
                                            QRegularExpression::UseUnicodePropertiesOption);
        buf.method = QStringLiteral("bit");
        buf.reference = payment.reference.mid(BIT_PREFIX.size()).remove(dot);
    }
    buf.date = payment.paidDate;
    buf.amount = payment.amount ? plainText(*payment.amount) : QString();
    buf.bank = payment.bankCode;
    buf.branch = payment.branchCode;
    buf.account = payment.accountNumber;
    buf.cheque = payment.chequeNumber;
    buf.chequeDue = payment.chequeDue;
    buf.last4 = payment.cardLast4;
    buf.brand = payment.cardBrand;
    // Anything below 1 is shown as an empty field, which payFrom reads back as 0.
    buf.installments = payment.installments < 1 ? QString() : QString::number(payment.installments);
    // A saved payment starts with these three marks set, unlike one from fresh, which leaves them
    // at their defaults.
    buf.touched = true;
    buf.acctFilled = true;
    buf.picked = true;
    return buf;
}

PayBuf PayBuf::of(const JObj &o)
{
    PayBuf buf;
    // A copy without a method or a date opens as a transfer dated today in Israel.
    buf.method = o.str("method").value_or(QStringLiteral("transfer"));
    buf.date = o.str("date").value_or(israelToday().toString());
    buf.amount = o.text("amount");
    buf.bank = o.text("bank");
    buf.branch = o.text("branch");
    buf.account = o.text("account");
    buf.cheque = o.text("cheque");
    buf.chequeDue = o.text("chequeDue");
    buf.last4 = o.text("last4");
    buf.brand = o.text("brand");
    buf.installments = o.text("installments");
    buf.reference = o.text("reference");
    buf.touched = o.boolean("touched");
    buf.acctFilled = o.boolean("acctFilled");
    buf.picked = o.boolean("picked");
    return buf;
}

JObj PayBuf::toJson() const
{
    // suggested is not written, so a buffer read back starts with its default, although qHash
    // counts it.
    return obj({{"method", method}, {"date", date}, {"amount", amount}, {"bank", bank}, {"branch", branch},
                {"account", account}, {"cheque", cheque}, {"chequeDue", chequeDue}, {"last4", last4},
                {"brand", brand}, {"installments", installments}, {"reference", reference},
                {"touched", touched}, {"acctFilled", acctFilled}, {"picked", picked}});
}

size_t qHash(const PayBuf &b, size_t seed) noexcept
{
    // The first hash seeds the second, so the result depends on both groups of fields.
    seed = qHashMulti(seed, b.method, b.date, b.amount, b.bank, b.branch, b.account, b.cheque, b.chequeDue);
    return qHashMulti(seed, b.last4, b.brand, b.installments, b.reference, b.touched, b.acctFilled, b.picked,
                      b.suggested);
}

QString payBitRef(const QString &reference)
{
    const QString trimmed = reference.trimmed();
    // A blank reference gives the prefix alone, without a dangling separator, and PayBuf::of still
    // recognises it as "bit".
    return trimmed.isEmpty() ? BIT_PREFIX : BIT_PREFIX + QStringLiteral(" · ") + trimmed;
}

// Gives either a payment or the message of the first check to fail. "bit" exists only in the
// buffer: the catalog is asked for "other" and the payment is stored under that key. Until the
// catalog is there no method is found, so the answer is the message to choose one.
PayRead payFrom(const PayBuf &buf, const std::optional<Catalog> &catalog)
{
    const bool bit = buf.method == u"bit";
    const QString key = bit ? QStringLiteral("other") : buf.method;
    const std::optional<PayMethod> method = catalog ? catalog->method(key) : std::nullopt;
    const std::optional<Decimal> amount = strictAmount(buf.amount);
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));

    if (!method)
        return {std::nullopt, QStringLiteral("יש לבחור אמצעי תשלום")};
    if (!amount || *amount <= Decimal(0))
        return {std::nullopt, QStringLiteral("יש להזין סכום")};
    // Parsed only as a check; the payment keeps the date as text.
    if (!parseIso(buf.date))
        return {std::nullopt, QStringLiteral("יש לבחור תאריך")};
    if (method->needsCheque && isBlank(buf.cheque))
        return {std::nullopt, QStringLiteral("יש להזין מספר שיק")};
    // A blank field passes. A longer number is refused, not cut to its last digits.
    if (!isBlank(buf.last4) && !fourDigits.match(buf.last4).hasMatch())
        return {std::nullopt, QStringLiteral("יש לשמור ארבע ספרות אחרונות בלבד")};

    Payment p;
    p.methodKey = key;
    p.amount = amount;
    p.paidDate = buf.date;
    // Only the details the chosen method needs are copied, so values left in the buffer from a
    // method picked earlier do not reach the payment.
    if (method->needsBank) {
        p.bankCode = buf.bank.trimmed();
        p.branchCode = buf.branch.trimmed();
        p.accountNumber = buf.account.trimmed();
    }
    if (method->needsCheque) {
        p.chequeNumber = buf.cheque.trimmed();
        p.chequeDue = buf.chequeDue;
    }
    if (method->needsCard) {
        p.cardLast4 = buf.last4;
        p.cardBrand = buf.brand.trimmed();
        p.installments = toIntOrNull(buf.installments.trimmed()).value_or(0);
    }
    p.reference = bit ? payBitRef(buf.reference) : buf.reference.trimmed();
    return {p, std::nullopt};
}

// ---- Estimate marks ----

QSet<QString> estCleared(const QSet<QString> &marks, const QString &kind, qint64 index)
{
    // Marks have the form kind.index.field. The closing dot keeps index 1 from also matching index
    // 12: "lines.1." does not begin "lines.12.price".
    const QString prefix = kind + u'.' + QString::number(index) + u'.';
    QSet<QString> kept;
    for (const QString &mark : marks) {
        if (!mark.startsWith(prefix))
            kept.insert(mark);
    }
    return kept;
}

// Follows the removal of the entry at index. With index 1, "lines.0.price" stays, "lines.1.price"
// is dropped by falling through the branches, and "lines.2.price" becomes "lines.1.price".
QSet<QString> estShifted(const QSet<QString> &marks, const QString &kind, qint64 index)
{
    QSet<QString> shifted;
    for (const QString &mark : marks) {
        const QStringList pieces = mark.split(u'.', Qt::SkipEmptyParts);
        const std::optional<qint64> n = pieces.size() == 3 ? toIntOrNull(pieces[1]) : std::nullopt;
        // Marks of another kind or form are kept as they are. This test also has to come before *n
        // is read below.
        if (pieces.size() != 3 || pieces[0] != kind || !n) {
            shifted.insert(mark);
        } else if (*n < index) {
            shifted.insert(mark);
        } else if (*n > index) {
            shifted.insert(kind + u'.' + QString::number(*n - 1) + u'.' + pieces[2]);
        }
    }
    return shifted;
}

// ---- The draft body ----

bool rateReads(const QString &rate)
{
    // Tells whether the typed rate is usable; where this is false, rateNumber puts 1 in its place.
    const auto value = strictAmount(rate);
    return value && *value > Decimal(0);
}

// Blank, unreadable, zero or negative text becomes 1, so the draft's body carries a positive rate
// whatever is typed.
Decimal rateNumber(const QString &rate)
{
    const auto value = strictAmount(rate);
    return value && *value > Decimal(0) ? *value : Decimal(1);
}

std::optional<LocalDate> dueDateOf(const std::optional<DocType> &type, const std::optional<LocalDate> &issueDate,
                                   qint64 terms)
{
    // With no type given, the due date is still worked out from the issue date.
    if (type && (!type->hasLines || NO_TERMS_TYPES().contains(type->key)))
        return std::nullopt;
    if (!issueDate)
        return std::nullopt;
    // Negative terms count as 0 and make the document due on its issue date.
    return issueDate->plusDays(std::max<qint64>(terms, 0));
}

JObj draftBody(const DraftInput &in)
{
    // True only for a known type without lines; when the type is not known, the lines are still
    // sent.
    const bool holdLines = in.type && !in.type->hasLines;
    const std::optional<LocalDate> due = dueDateOf(in.type, in.issueDate, in.terms);
    const bool credit = in.typeKey == u"credit_invoice";

    QList<Json> lines;
    // A type without lines sends an empty list unless rcItems asks for them; the input itself
    // keeps its lines either way.
    if (!holdLines || in.rcItems) {
        for (const Line &line : in.lines)
            lines.append(line.toJson());
    }
    QList<Json> payments;
    // Payments need a known type that takes them; otherwise an empty list goes out.
    if (in.type && in.type->hasPayments) {
        for (const Payment &payment : in.payments)
            payments.append(payment.toJson());
    }
    std::optional<JObj> creditRef;
    // The typed reference counts only when no source document is set, so basedOnId and creditRef
    // are not both sent.
    if (credit && !in.basedOnId && in.creditManual) {
        creditRef = obj({{"number", in.creditRefNumber.trimmed()},
                         {"date", in.creditRefDate ? in.creditRefDate->toString() : QString()}});
    }
    return obj({
        {"type", in.typeKey},
        {"clientId", in.clientId},
        {"currency", in.currency},
        {"currencyRate", rateNumber(in.rate)},
        {"title", in.title.trimmed()},
        {"notes", in.notes.trimmed()},
        {"lang", in.lang},
        {"roundAgorot", in.roundAgorot},
        {"payOnline", in.payOnline},
        // The document's date as the draft has it, so that its lists show the draft
        // on that day (issuing sends the date it is issued on).
        {"issueDate", in.issueDate ? std::optional<QString>(in.issueDate->toString()) : std::nullopt},
        {"dueDate", due ? std::optional<QString>(due->toString()) : std::nullopt},
        {"basedOnId", in.basedOnId},
        {"brandId", in.brandId},
        {"creditReason", credit ? std::optional<QString>(in.creditReason.trimmed()) : std::nullopt},
        {"creditRef", creditRef},
        {"lines", Json(JArr(lines))},
        {"payments", Json(JArr(payments))},
    });
}

// ---- Issue-date rules ----

QString creditBaseText(const LocalDate &date, bool severalCredited)
{
    const QString prefix = severalCredited ? QStringLiteral("האחרונה מהחשבוניות שהזיכוי מזכה הופקה ב-")
                                           : QStringLiteral("החשבונית שהזיכוי מזכה הופקה ב-");
    return prefix + dayMonthYear(date);
}

// False only when the earliest allowed date lies after today: no date could then be both late
// enough and not in the future. Limits that are not loaded block nothing.
bool canPickDate(const IssueLimits &limits, const LocalDate &today)
{
    return !limits.loaded || !limits.minIssueDate || today >= *limits.minIssueDate;
}

bool earlierOn(const IssueLimits &limits, bool earlierDate)
{
    // The user's choice of an earlier date counts only while the loaded limits allow it.
    return earlierDate && limits.loaded && limits.canIssueEarlier;
}

std::optional<LocalDate> pickMin(const IssueLimits &limits, bool earlierDate)
{
    // None means no lower bound, both before the limits are loaded and when they carry no minimum.
    if (!limits.loaded)
        return std::nullopt;
    return earlierOn(limits, earlierDate) ? limits.earlierMinIssueDate : limits.minIssueDate;
}

// Names the reason behind the minimum. Locked books come first, then the credited invoice if its
// date is at or after the minimum, then the last document of the type. With a minimum of 10 May,
// an invoice of 10 May is named, while one of 3 May leaves the last document as the reason.
std::optional<QString> minIssueText(const IssueLimits &limits)
{
    if (!limits.loaded)
        return std::nullopt;
    if (limits.booksLockedUntil)
        return QStringLiteral("הספרים נעולים עד ") + dayMonthYear(*limits.booksLockedUntil);
    if (limits.minIssueDate && limits.creditBaseDate && *limits.creditBaseDate >= *limits.minIssueDate)
        return creditBaseText(*limits.creditBaseDate, limits.severalCredited);
    if (!limits.minIssueDate)
        return std::nullopt;
    return QStringLiteral("המסמך האחרון מסוג זה הופק ב-") + dayMonthYear(*limits.minIssueDate);
}

namespace {

QString earlierMinText(const IssueLimits &limits, const LocalDate &min)
{
    if (limits.loaded && limits.creditBaseDate && *limits.creditBaseDate >= min)
        return creditBaseText(*limits.creditBaseDate, limits.severalCredited);
    // The minimum is the first open day, so the lock ends the day before: a minimum of 1 June
    // reads as locked until 31 May.
    return QStringLiteral("הספרים נעולים עד ") + dayMonthYear(min.plusDays(-1));
}

} // namespace

// None means the date can be used. A date equal to today or to the minimum passes.
std::optional<QString> dateBlocker(const IssueLimits &limits, const std::optional<LocalDate> &issueDate,
                                   bool earlierDate, const LocalDate &today)
{
    // Asked first, because in that case any date the user picked would fail one of the checks
    // below.
    if (!canPickDate(limits, today))
        return minIssueText(limits);
    if (!issueDate)
        return QStringLiteral("לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״");
    if (*issueDate > today)
        return QStringLiteral("אין להפיק מסמך בתאריך עתידי");
    const std::optional<LocalDate> min = pickMin(limits, earlierDate);
    if (!min || *issueDate >= *min)
        return std::nullopt;
    // The message has to explain the same minimum pickMin chose, so both go by earlierOn.
    if (earlierOn(limits, earlierDate))
        return earlierMinText(limits, *min);
    return minIssueText(limits);
}

// ---- Recipients ----

namespace {

// Appends the addresses not yet in the list (letter case aside).
void appendNew(QStringList &list, const QStringList &more)
{
    for (const QString &address : more) {
        const QString lower = address.toLower();
        // Looks through the growing list, so repeats within the added addresses are dropped as
        // well and the first spelling stays.
        const bool seen = std::any_of(list.cbegin(), list.cend(), [&](const QString &a) { return a.toLower() == lower; });
        if (!seen)
            list.append(address);
    }
}

} // namespace

QString emailRecipientsOf(const QString &emailTo, const QString &emailTyped)
{
    QStringList all = mailSplit(emailTo);
    for (const QString &part : mailSplit(emailTyped)) {
        // A part still being typed is left out without a message, unlike in emailsAdded.
        if (isEmailAddress(part))
            all.append(part);
    }
    // Starting from an empty list also removes repeats already present in emailTo.
    QStringList list;
    appendNew(list, all);
    // At most five addresses remain. Those in emailTo come first, so the typed ones are the first
    // to fall off.
    return list.mid(0, 5).join(QStringLiteral(", "));
}

// All or nothing: one part that is not an address gives none, and no address is added. Text with
// no parts returns emailTo unchanged.
std::optional<QString> emailsAdded(const QString &emailTo, const QString &text)
{
    const QStringList parts = mailSplit(text);
    if (parts.isEmpty())
        return emailTo;
    for (const QString &part : parts) {
        if (!isEmailAddress(part))
            return std::nullopt;
    }
    QStringList list = mailSplit(emailTo);
    appendNew(list, parts);
    // The cut to five drops the newest addresses without a message.
    return list.mid(0, 5).join(QStringLiteral(", "));
}

// The position counts the parts as mailSplit gives them. One outside the list removes nothing,
// though the text is still joined anew with ", ".
QString emailRemoved(const QString &emailTo, qsizetype position)
{
    QStringList list = mailSplit(emailTo);
    if (position >= 0 && position < list.size())
        list.removeAt(position);
    return list.join(QStringLiteral(", "));
}

// ---- Amounts ----

Decimal unitBeforeVat(const Line &line)
{
    // Equal unit and gross prices with a positive rate mean that the unit price still includes
    // VAT, as lineFrom builds it: 118 at 0.18 gives 100. When the two differ, unitPrice is
    // returned as it is. The quotient is not rounded here.
    if (line.grossUnitPrice && line.unitPrice == *line.grossUnitPrice && line.vatRate && line.vatRate->signum() > 0)
        return *line.grossUnitPrice / (Decimal(1) + *line.vatRate);
    return line.unitPrice;
}

Decimal receiptItemsTotal(const QList<Line> &lines)
{
    Decimal total;
    for (const Line &line : lines) {
        // A net amount already on the line is used as it stands; only a line without one is worked
        // out here.
        if (line.net) {
            total += *line.net;
            continue;
        }
        const Decimal unit = line.grossUnitPrice ? *line.grossUnitPrice : line.unitPrice;
        const Decimal amount = unit * line.quantity * (Decimal(1) - line.discountPct / Decimal(100));
        // Rounded line by line, so the total is the sum of rounded amounts: three lines of 0.333
        // add up to 0.99, not 1.00.
        total += amount.rounded(2);
    }
    return total;
}

// None when the payments cover the amount or exceed it, so a caller never gets zero or a negative
// remainder. Of 100, a payment of 60 leaves 40, and a further 40 leaves none. A payment without an
// amount counts as 0.
std::optional<Decimal> remainingAfter(const Decimal &due, const QList<Payment> &payments)
{
    Decimal left = due;
    for (const Payment &p : payments)
        left -= p.amount.value_or(Decimal(0));
    if (left > Decimal(0))
        return left;
    return std::nullopt;
}

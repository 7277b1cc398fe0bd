/*
 * Reads the catalog and the small address and bank records from JSON, writes the address and bank
 * records back, and gives the records hashes that match their equality. Bank details have two
 * notions of sameness: equality compares the typed text up to Unicode normalization, while
 * BankAccount::key() compares only digits without leading zeros. Absent address or bank objects
 * become records of empty parts, so callers need no separate case for them.
 */
#include "Core/data/records/Catalog.h"

#include <QStringBuilder>

namespace {

// The digits of a part with its leading ASCII zeros removed.
QString significantDigits(QStringView text)
{
    const QString digits = modelsDigits(text);
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == u'0')
        ++i;
    // Only leading zeros go: "00-120" gives "120", and a part of nothing but zeros gives the empty
    // text, which has() counts as missing.
    return digits.mid(i);
}

// Parts typed on different systems may carry the same letter precomposed or
// decomposed; they are one text.
bool sameText(const QString &a, const QString &b)
{
    // The plain comparison comes first so that identical texts skip the cost of normalizing.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

size_t textHash(const QString &s, size_t seed)
{
    // Must use the same normal form as sameText(); otherwise equal parts could hash differently
    // and lookups in a hash would miss them.
    return qHash(s.normalized(QString::NormalizationForm_C), seed);
}

} // namespace

QString modelsDigits(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // A surrogate half is never of the digit category, so a digit beyond
    // U+FFFF drops out here as well.
    for (const QChar c : text)
        if (c.category() == QChar::Number_DecimalDigit)
            out.append(c);
    return out;
}

// ---- Address ----

Address Address::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    // The values fill the members in declaration order. All are strings, so reordering the fields
    // of the struct would still compile but mix the parts up.
    return {o->text("street"), o->text("city"), o->text("zip"), o->text("country")};
}

QString Address::oneLine() const
{
    QStringList place;
    if (!Records::isBlank(city))
        place.append(city);
    if (!Records::isBlank(zip))
        place.append(zip);
    // City and postcode share one comma-separated part. With street "Elm 5", city "Haifa" and a
    // blank postcode the line is "Elm 5, Haifa", with no stray space or comma.
    const QString placeText = place.join(u' ');
    QStringList parts;
    if (!Records::isBlank(street))
        parts.append(street);
    if (!Records::isBlank(placeText))
        parts.append(placeText);
    return parts.join(u", ");
}

JObj Address::toJson() const
{
    return obj({{"street", street}, {"city", city}, {"zip", zip}, {"country", country}});
}

size_t qHash(const Address &a, size_t seed) noexcept
{
    // Address equality is exact, so the raw texts are hashed without normalizing, unlike the bank
    // records below.
    return qHashMulti(seed, a.street, a.city, a.zip, a.country);
}

// ---- BankAccount ----

BankAccount BankAccount::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    return {o->text("bank"), o->text("branch"), o->text("account")};
}

bool BankAccount::has() const
{
    return !significantDigits(bank).isEmpty() && !significantDigits(account).isEmpty();
}

QString BankAccount::key() const
{
    if (!has())
        return {};
    // Bank "012", branch "800" and account "00-345" give "12|800|345". The bars keep the parts
    // apart, so 1 with 23 never equals 12 with 3; a branch without digits leaves an empty middle,
    // as in "12||345".
    return significantDigits(bank) % u'|' % significantDigits(branch) % u'|' % significantDigits(account);
}

QString BankAccount::text() const
{
    QString out = u"בנק " % bank;
    if (!Records::isBlank(branch))
        out += u" · סניף " % branch;
    out += u" · חשבון " % account;
    return out;
}

JObj BankAccount::toJson() const
{
    return obj({{"bank", bank}, {"branch", branch}, {"account", account}});
}

bool operator==(const BankAccount &a, const BankAccount &b)
{
    // Typed forms count here: banks "012" and "12" are unequal although they give the same key.
    return sameText(a.bank, b.bank) && sameText(a.branch, b.branch) && sameText(a.account, b.account);
}

size_t qHash(const BankAccount &b, size_t seed) noexcept
{
    // Each result seeds the next hash, so the same text in another part generally gives another
    // value.
    seed = textHash(b.bank, seed);
    seed = textHash(b.branch, seed);
    return textHash(b.account, seed);
}

// ---- BankParts ----

BankParts BankParts::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    return {o->text("code"), o->text("branch"), o->text("account"), o->text("iban")};
}

bool BankParts::isEmpty() const
{
    // This tests length before any trimming, so a part of spaces makes the record not empty
    // although toJson() writes that part as empty text.
    return code.isEmpty() && branch.isEmpty() && account.isEmpty() && iban.isEmpty();
}

JObj BankParts::toJson() const
{
    // Trimming happens only on writing; a record read back from this JSON can differ from the one
    // held in memory.
    return obj({{"code", code.trimmed()},
                {"branch", branch.trimmed()},
                {"account", account.trimmed()},
                {"iban", iban.trimmed()}});
}

bool operator==(const BankParts &a, const BankParts &b)
{
    return sameText(a.code, b.code) && sameText(a.branch, b.branch) && sameText(a.account, b.account)
        && sameText(a.iban, b.iban);
}

size_t qHash(const BankParts &b, size_t seed) noexcept
{
    seed = textHash(b.code, seed);
    seed = textHash(b.branch, seed);
    seed = textHash(b.account, seed);
    return textHash(b.iban, seed);
}

// ---- DocType, PayMethod ----

DocType DocType::of(const JObj &o)
{
    DocType t;
    t.key = o.text("key");
    t.name = o.text("name");
    t.shortName = o.text("short");
    t.isTaxDoc = o.boolean("isTaxDoc");
    t.needsAllocation = o.boolean("needsAllocation");
    t.hasLines = o.boolean("hasLines");
    t.hasPayments = o.boolean("hasPayments");
    t.sign = Records::integer(o, "sign");
    return t;
}

size_t qHash(const DocType &t, size_t seed) noexcept
{
    // Defaulted equality picks up a new field by itself, but this list does not. Leaving a field
    // out only costs collisions; hashing something that equality ignores would break lookups.
    return qHashMulti(seed, t.key, t.name, t.shortName, t.isTaxDoc, t.needsAllocation, t.hasLines,
                      t.hasPayments, t.sign);
}

PayMethod PayMethod::of(const JObj &o)
{
    PayMethod m;
    m.key = o.text("key");
    m.name = o.text("name");
    m.needsBank = o.boolean("needsBank");
    m.needsCheque = o.boolean("needsCheque");
    m.needsCard = o.boolean("needsCard");
    return m;
}

size_t qHash(const PayMethod &m, size_t seed) noexcept
{
    return qHashMulti(seed, m.key, m.name, m.needsBank, m.needsCheque, m.needsCard);
}

// ---- Catalog ----

Catalog Catalog::of(const JObj &o)
{
    Catalog c;
    c.types = Records::listOf<DocType>(o, "documentTypes");
    c.methods = Records::listOf<PayMethod>(o, "paymentMethods");
    // The threshold stays optional, so a catalog without one is distinct from one with a threshold
    // of zero.
    c.threshold = o.dec("allocationThreshold");
    c.vatRate = Records::decimal(o, "vatRate");
    c.itaConnected = o.boolean("itaConnected");
    // An absent or blank date leaves the books without a lock date.
    const QString locked = o.text("booksLockedUntil");
    if (!Records::isBlank(locked))
        c.booksLockedUntil = LocalDate::parseOrNull(locked);
    c.vatMonths = Records::integer(o, "vatMonths", 1);
    return c;
}

std::optional<DocType> Catalog::type(QStringView key) const
{
    // Keys match exactly, case included, and the first of any duplicates wins. The caller gets a
    // copy, so changing it leaves the catalog as it was.
    for (const auto &t : types)
        if (t.key == key)
            return t;
    return std::nullopt;
}

std::optional<PayMethod> Catalog::method(QStringView key) const
{
    for (const auto &m : methods)
        if (m.key == key)
            return m;
    return std::nullopt;
}

size_t qHash(const Catalog &c, size_t seed) noexcept
{
    // The two lists are hashed through the element hashes above, in order, so the same types in
    // another order are a different catalog for equality too.
    return qHashMulti(seed, c.types, c.methods, c.threshold, c.vatRate, c.itaConnected, c.booksLockedUntil,
                      c.vatMonths);
}

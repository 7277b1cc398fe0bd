/*
 * Reads the business, its trading names and related records from the server's JSON, and supplies
 * the labels, phone form and length check used with business details. The record readers copy
 * members by name and pass addresses, bank parts and trading names to their own readers. The hash
 * functions cover the same fields the defaulted comparisons use, so a record with any field
 * changed counts as a different key even when its id is the same. The text helpers depend on their
 * arguments alone, while removedLine also follows the current language.
 */
#include "Core/data/records/Business.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RecordSupport.h"

#include <QStringBuilder>

// ---- BrandName ----

BrandName BrandName::of(const JObj &o)
{
    BrandName n;
    n.id = o.text("id");
    n.name = o.text("name");
    n.nameEn = o.text("nameEn");
    n.address = Address::of(o.obj("address"));
    n.phone = o.text("phone");
    n.email = o.text("email");
    n.bank = o.text("bank");
    n.logoId = o.text("logoId");
    n.hidden = o.boolean("hidden");
    n.removedNote = o.text("removedNote");
    n.bankParts = BankParts::of(o.obj("bankParts"));
    // An object without a phrase still adds an empty text. removedLine relies on that: it sees the
    // gap and falls back to the server's note instead of silently leaving a place out.
    for (const auto &use : o.objs("removedUses"))
        n.removedUses.append(use.text("phrase"));
    return n;
}

// Builds a translated sentence from the places still using the name, and returns the server's
// Hebrew note whenever that sentence would be incomplete. So the result is either wholly
// translated or wholly the server's text.
QString BrandName::removedLine() const
{
    if (I18n::lang() == u"he" || removedUses.isEmpty())
        return removedNote;
    for (const QString &use : removedUses)
        if (use.isEmpty())
            return removedNote;

    QStringList uses;
    for (const QString &use : removedUses)
        uses.append(I18n::t(use));
    QString list = uses.first();
    // The list grows from the left. With uses A, B and C the loop joins A and B with the comma
    // pattern, then the last pattern adds C with "and"; with two uses the loop does not run, and a
    // single use stays as it is.
    if (uses.size() > 1) {
        for (qsizetype i = 1; i + 1 < uses.size(); ++i)
            list = I18n::t(QStringLiteral("שם שהוסר: {0}, {1}")).replace(QStringLiteral("{0}"), list).replace(QStringLiteral("{1}"), uses.at(i));
        list = I18n::t(QStringLiteral("שם שהוסר: {0} ו-{1}")).replace(QStringLiteral("{0}"), list).replace(QStringLiteral("{1}"), uses.last());
    }
    // The finished list goes into a translated sentence pattern, so the check below covers the
    // pattern, the joining texts and the places together.
    const QString line = I18n::t(QStringLiteral("{0} ממשיכים להפיק בו")).replace(QStringLiteral("{0}"), list);
    // Hebrew left in the line means some part had no translation.
    for (const QChar c : line)
        if (c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA)
            return removedNote;
    return line;
}

size_t qHash(const BrandName &n, size_t seed) noexcept
{
    // Keep this in step with the struct's fields. Hashing something that equality ignores would
    // let equal names get different hashes and break lookups in a QHash or QSet.
    return qHashMulti(seed, n.id, n.name, n.nameEn, n.address, n.phone, n.email, n.bank, n.logoId, n.hidden,
                      n.removedNote, n.bankParts, n.removedUses);
}

// ---- Business ----

Business Business::of(const JObj &o)
{
    Business b;
    b.id = o.text("id");
    b.legalName = o.text("legalName");
    b.tradeName = o.text("tradeName");
    b.taxId = o.text("taxId");
    b.entityType = o.text("entityType");
    b.vatRate = Records::decimal(o, "vatRate");
    b.address = Address::of(o.obj("address"));
    b.phone = o.text("phone");
    b.email = o.text("email");
    b.detailsPending = o.boolean("detailsPending");
    b.activity = o.text("activity");
    b.nameEn = o.text("nameEn");
    b.pricesIncludeVat = o.boolean("pricesIncludeVat");
    b.dueResetAt = Records::nonBlankStr(o, "dueResetAt");
    b.roundAgorot = o.boolean("roundAgorot");
    b.licensedFrom = Records::nonBlankStr(o, "licensedFrom");
    b.names = Records::listOf<BrandName>(o, "names");
    b.sampleOff = o.boolean("sampleOff");
    b.rentalsOn = o.boolean("rentalsOn");
    b.lawyersOn = o.boolean("lawyersOn");
    b.clinicsOn = o.boolean("clinicsOn");
    b.eventsOn = o.boolean("eventsOn");
    return b;
}

QList<BrandName> Business::shownNames() const
{
    QList<BrandName> out;
    for (const auto &n : names)
        if (!n.hidden)
            out.append(n);
    return out;
}

// Returns a copy, so changing the result does not alter the business. With duplicate ids the
// earlier entry wins.
std::optional<BrandName> Business::nameOf(QStringView id) const
{
    for (const auto &n : names)
        if (n.id == id)
            return n;
    return std::nullopt;
}

size_t qHash(const Business &b, size_t seed) noexcept
{
    // The trading names are part of the hash, so an edit to one of them changes the hash of the
    // whole business.
    return qHashMulti(seed, b.id, b.legalName, b.tradeName, b.taxId, b.entityType, b.vatRate, b.address,
                      b.phone, b.email, b.detailsPending, b.activity, b.nameEn, b.pricesIncludeVat,
                      b.dueResetAt, b.roundAgorot, b.licensedFrom, b.names, b.sampleOff, b.rentalsOn,
                      b.lawyersOn, b.clinicsOn, b.eventsOn);
}

// ---- BrandView, OwnerCopyType, BusinessRef, InactiveBusiness ----

BrandView BrandView::of(const JObj &o)
{
    BrandView v;
    v.brandId = o.text("brandId");
    v.name = o.text("name");
    v.nameEn = o.text("nameEn");
    v.legalName = o.text("legalName");
    v.address = Address::of(o.obj("address"));
    v.phone = o.text("phone");
    v.email = o.text("email");
    v.bank = o.text("bank");
    v.logoId = o.text("logoId");
    return v;
}

size_t qHash(const BrandView &v, size_t seed) noexcept
{
    return qHashMulti(seed, v.brandId, v.name, v.nameEn, v.legalName, v.address, v.phone, v.email, v.bank,
                      v.logoId);
}

QList<OwnerCopyType> OwnerCopyType::list(const JObj &user)
{
    QList<OwnerCopyType> out;
    for (const auto &e : user.objs("ownerCopyTypes"))
        out.append({e.text("key"), e.text("name"), e.boolean("on")});
    return out;
}

size_t qHash(const OwnerCopyType &t, size_t seed) noexcept
{
    return qHashMulti(seed, t.key, t.name, t.on);
}

size_t qHash(const BusinessRef &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.id, r.legalName, r.tradeName, r.roleName, r.roleKey, r.taxId);
}

size_t qHash(const InactiveBusiness &b, size_t seed) noexcept
{
    return qHashMulti(seed, b.id, b.legalName, b.tradeName, b.taxId);
}

// ---- Labels ----

QString docBizIdLabel(QStringView entityType)
{
    // The match is exact and case-sensitive; an empty or unknown type falls through to the general
    // label at the end.
    if (entityType == u"osek_murshe")
        return QStringLiteral("עוסק מורשה");
    if (entityType == u"company")
        return QStringLiteral("ח.פ. ועוסק מורשה");
    if (entityType == u"partnership")
        return QStringLiteral("מספר שותפות ועוסק מורשה");
    if (entityType == u"osek_patur")
        return QStringLiteral("עוסק פטור");
    if (entityType == u"amuta")
        return QStringLiteral("מספר עמותה");
    return QStringLiteral("מספר עוסק");
}

QString taxIdLabelFor(QStringView taxId)
{
    // Counted in characters as typed: a number with dashes is longer than 9.
    if (taxId.size() != 9 || !taxId.startsWith(u'5'))
        return QStringLiteral("מספר עוסק");
    // Only the first two characters choose the label from here on: "512345678" is a company,
    // "580123456" an association and "550123456" a partnership. Any other nine characters starting
    // with 5 get the general corporation label; the remaining characters are not checked for being
    // digits.
    if (taxId.startsWith(u"51") || taxId.startsWith(u"52"))
        return QStringLiteral("ח.פ.");
    if (taxId.startsWith(u"58"))
        return QStringLiteral("מספר עמותה");
    if (taxId.startsWith(u"55"))
        return QStringLiteral("מספר שותפות");
    return QStringLiteral("מספר תאגיד");
}

QString clientTaxIdLabel(QStringView kind, QStringView taxId)
{
    // The kind outranks the number: an individual whose number starts with 51 still gets the ID
    // label. Any other kind, an empty one included, is judged by the number.
    if (kind == u"individual")
        return QStringLiteral("ת״ז");
    if (kind == u"foreign")
        return QStringLiteral("מספר מזהה");
    return taxIdLabelFor(taxId);
}

// Reduces the text to its digits, strips the country code or leading zero, and regroups what is
// left. Every step that does not fit returns the original text untouched, so extensions, letters
// and foreign numbers are kept as typed.
QString phoneText(const QString &phone, QStringView lang)
{
    QString d;
    for (const QChar c : phone) {
        // A surrogate half is not a digit, so a digit beyond U+FFFF also
        // leaves the text as typed.
        const bool digit = c.category() == QChar::Number_DecimalDigit;
        if (!digit && c != u'+' && c != u'-' && c != u'(' && c != u')' && c != u' ' && c != u'.')
            return phone;
        // Only ASCII digits are collected. The plus sign is dropped with the other punctuation, so
        // "+972" and "972" are treated alike from here.
        if (c >= u'0' && c <= u'9')
            d.append(c);
    }
    QStringView rest(d);
    // The longest prefix has to be tried first: "00972" also starts with 0, and the single-zero
    // branch would leave the country code in the number.
    if (rest.startsWith(u"00972"))
        rest = rest.mid(5);
    else if (rest.startsWith(u"972"))
        rest = rest.mid(3);
    else if (rest.startsWith(u'0'))
        rest = rest.mid(1);
    else
        return phone;
    // Handles a trunk zero written after the country code: "+972 (0)50-1234567" becomes
    // 9720501234567, then 0501234567, then 501234567.
    if (rest.startsWith(u'0'))
        rest = rest.mid(1);

    QString body;
    // Reading the first character of an empty view is not allowed, so a null character stands in,
    // and the size tests below then reject it.
    const QChar first = rest.isEmpty() ? QChar() : rest.at(0);
    // Nine digits split 2-3-4, so 501234567 gives "50-123-4567"; eight digits split 1-3-4, so
    // 31234567 gives "3-123-4567". The leading zero is put back at the end for every language but
    // "en".
    if (rest.size() == 9 && (first == u'5' || first == u'7'))
        body = rest.left(2) % u'-' % rest.mid(2, 3) % u'-' % rest.mid(5);
    else if (rest.size() == 8 && QStringView(u"23489").contains(first))
        body = rest.left(1) % u'-' % rest.mid(1, 3) % u'-' % rest.mid(4);
    else
        return phone;
    if (lang == u"en")
        return QStringLiteral("+972 ") % body;
    return u'0' % body;
}

// Counts the length the text would have after trimming and collapsing white space, without
// building that text. For "  ab   cd " the count is 2 + 1 + 2 = 5.
std::optional<QString> activityError(QStringView activity)
{
    constexpr int Limit = 200;
    qsizetype points = 0;
    bool inWord = false;
    bool anyWord = false;
    for (qsizetype i = 0; i < activity.size(); ++i) {
        const QChar c = activity.at(i);
        if (c.isSpace()) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            // The joining space is counted when the next word starts, not when the space is met,
            // so leading and trailing white space adds nothing.
            if (anyWord)
                ++points; // the single space that joins two pieces
            inWord = anyWord = true;
        }
        // A surrogate pair counts once, at its high half. A low half with no high half before it
        // still counts as one character.
        if (!(c.isLowSurrogate() && i > 0 && activity.at(i - 1).isHighSurrogate()))
            ++points;
    }
    // Exactly 200 is accepted and 201 is the first length refused; an empty or blank text counts 0
    // and passes.
    if (points <= Limit)
        return std::nullopt;
    return QStringLiteral("תחום העיסוק ארוך מדי (עד ") % QString::number(Limit) % QStringLiteral(" תווים)");
}

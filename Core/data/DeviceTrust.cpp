/*
 * Builds value records for device trust and the phone channel from JSON objects, and hashes each
 * over the fields its equality compares. Apart from these, isLandline() judges a typed number by
 * its prefix, length and leading digits, and heDateOf() formats a stamp through israelDateTime().
 */
#include "Core/data/DeviceTrust.h"

#include "Core/data/DateTexts.h"
#include "Core/data/records/RecordSupport.h"

DeviceTrust DeviceTrust::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    DeviceTrust t;
    t.trusted = o->boolean("trusted");
    t.until = o->str("until");
    t.trustable = o->boolean("trustable");
    t.days = Records::integer(*o, "days", 30);
    return t;
}

// The defaulted equality picks up a new field by itself, while this list must be extended by hand.
size_t qHash(const DeviceTrust &t, size_t seed) noexcept
{
    return qHashMulti(seed, t.trusted, t.until, t.trustable, t.days);
}

TrustedDevice TrustedDevice::of(const JObj &o)
{
    TrustedDevice d;
    d.id = o.text("id");
    d.current = o.boolean("current");
    d.userAgent = o.text("userAgent");
    d.createdAt = o.text("createdAt");
    d.lastUsedAt = o.str("lastUsedAt");
    d.until = o.text("until");
    return d;
}

size_t qHash(const TrustedDevice &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.current, d.userAgent, d.createdAt, d.lastUsedAt, d.until);
}

SmsStatus SmsStatus::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    // A flag is read only from a JSON boolean; anything else keeps its default.
    auto flag = [&o](QAnyStringView name, bool fallback) {
        // A missing member, the string "true" or the number 1 all give the fallback.
        const auto m = o->member(name);
        return m && m->isBool() ? m->boolValue() : fallback;
    };
    SmsStatus s;
    s.available = flag("available", false);
    s.enrolled = flag("enrolled", false);
    s.pending = flag("pending", false);
    s.phone = o->text("phone");
    s.calls = flag("calls", false);
    s.landline = flag("landline", false);
    s.texts = flag("texts", true);
    s.whatsapp = flag("whatsapp", false);
    return s;
}

// Looks at the three channel flags alone, not at available, enrolled or pending, so a default
// record still yields "sms".
QStringList SmsStatus::ways() const
{
    QStringList out;
    if (whatsapp)
        out.append(QStringLiteral("whatsapp"));
    if (texts)
        out.append(QStringLiteral("sms"));
    if (calls)
        out.append(QStringLiteral("call"));
    return out;
}

size_t qHash(const SmsStatus &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.available, s.enrolled, s.pending, s.phone, s.calls, s.landline, s.texts,
                      s.whatsapp);
}

bool isLandline(QStringView phone)
{
    QString digits;
    digits.reserve(phone.size());
    // Other characters stay in, so a letter fails the digit check below.
    for (const QChar c : phone) {
        if (c != u' ' && c != u'\t' && c != u'-' && c != u'(' && c != u')' && c != u'.')
            digits += c;
    }
    QStringView rest = digits;
    bool prefixed = false;
    // The first match wins, so "00972" must come before "0", which would otherwise take one zero
    // and leave the country code in the number.
    for (const QStringView prefix : {QStringView(u"+972"), QStringView(u"00972"), QStringView(u"972"),
                                     QStringView(u"0")}) {
        if (rest.startsWith(prefix)) {
            rest = rest.sliced(prefix.size());
            prefixed = true;
            break;
        }
    }
    if (!prefixed)
        return false;
    // Drops the bracketed trunk zero: "+972 (0)3-1234567" is now "31234567".
    if (rest.startsWith(u'0'))
        rest = rest.sliced(1);
    if (rest.isEmpty())
        return false;
    for (const QChar c : rest) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const char16_t first = rest[0].unicode();
    // "03-1234567" leaves eight digits starting with 3, a landline; "050-1234567" leaves nine
    // starting with 5 and falls through to false.
    if (rest.size() == 8)
        return first == u'2' || first == u'3' || first == u'4' || first == u'8' || first == u'9';
    if (rest.size() == 9 && first == u'7') {
        const char16_t second = rest[1].unicode();
        return second == u'2' || second == u'3' || second == u'4' || second == u'6' || second == u'7'
               || second == u'8' || second == u'9';
    }
    return false;
}

QString heDateOf(const std::optional<QString> &stamp)
{
    // The day can differ from the one written: "2024-03-05T23:30:00Z" is 01:30 the next morning in
    // Israel and gives "06/03/2024".
    const auto moment = israelDateTime(stamp);
    if (!moment)
        return MISSING_DATE.toString();
    return pad0(moment->date.dayOfMonth(), 2) + u'/' + pad0(moment->date.monthValue(), 2) + u'/'
           + pad0(moment->date.year(), 4);
}

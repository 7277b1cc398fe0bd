/*
 * Turns server JSON into the lease form, drafts and small replies, and turns the form back into
 * the body that is sent. A form is filled either from an existing lease or from a draft's data,
 * and both paths bring amounts to plain text through the same helper, so the form holds texts and
 * not decimals. Draft data is checked on the way in, with values outside the accepted set replaced
 * by the blank form's defaults. The two sentence builders translate through I18n with numbered
 * placeholders.
 */
#include "Core/data/records/RentalInput.h"

#include "Core/data/I18n.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/RecordSupport.h"

namespace {

// An absent amount becomes empty text, while a present zero is converted like any other value, so
// the form can tell the two apart.
QString decimalText(const std::optional<Decimal> &d)
{
    return d ? d->normalized().toString() : QString();
}

// Gives json() a way to leave a member out of the body: nullopt for an empty text, the text itself
// otherwise.
std::optional<QString> unlessEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QString rentalDecimalText(const JObj &o, QAnyStringView name)
{
    return decimalText(o.dec(name));
}

// ---- RentalInput ----

RentalInput RentalInput::of(const Rental &r)
{
    // Starts from the blank form and overwrites what the lease knows. A new form field needs a
    // line here, in json() and in RentalDraft::of, or it is lost on one of the paths.
    RentalInput in;
    in.clientId = r.clientId;
    in.address = r.address;
    in.description = r.description;
    in.rent = decimalText(r.rent);
    in.rentIncludesVat = r.rentIncludesVat;
    in.payDay = r.payDay;
    in.payMethod = r.payMethod;
    in.startsOn = r.startsOn;
    in.endsOn = r.endsOn;
    in.guaranteeKind = r.guaranteeKind;
    in.guaranteeAmount = decimalText(r.guaranteeAmount);
    in.guaranteeUntil = r.guaranteeUntil;
    in.type = r.type;
    in.autoDraft = r.autoDraft;
    in.remind = r.remind;
    in.kind = r.kind;
    in.sizeM2 = decimalText(r.sizeM2);
    in.payEvery = r.payEvery;
    return in;
}

JObj RentalInput::json() const
{
    // An empty rent or sizeM2 is still sent as empty text, whereas an empty guaranteeAmount,
    // unitId, firstMonth, openDebt or draftId is left out of the body.
    return obj({
        {"clientId", clientId},
        {"address", address},
        {"description", description},
        {"rent", rent},
        {"rentIncludesVat", rentIncludesVat},
        {"payDay", payDay},
        {"payMethod", payMethod},
        {"startsOn", startsOn},
        {"endsOn", endsOn},
        {"guaranteeKind", guaranteeKind},
        {"guaranteeAmount", unlessEmpty(guaranteeAmount)},
        {"guaranteeUntil", guaranteeUntil},
        {"type", type},
        {"autoDraft", autoDraft},
        {"remind", remind},
        {"unitId", unlessEmpty(unitId)},
        {"firstMonth", unlessEmpty(firstMonth)},
        {"openDebt", unlessEmpty(openDebt)},
        {"kind", kind},
        {"sizeM2", sizeM2},
        {"draftId", unlessEmpty(draftId)},
        {"payEvery", payEvery},
    });
}

// ---- RentalDraft ----

RentalDraft RentalDraft::of(const JObj &o)
{
    RentalDraft d;
    d.id = o.text("id");
    d.clientId = o.text("clientId");
    d.clientName = o.text("clientName");
    d.missing = o.strings("missing");

    // A draft without a "data" object is read as if it were empty, so the fallbacks below fill the
    // form.
    const JObj data = o.obj("data").value_or(JObj());
    RentalInput &in = d.data;
    // The draft's own client and id; a client id inside "data" is not used.
    in.clientId = d.clientId;
    in.address = data.text("address");
    in.description = data.text("description");
    in.rent = rentalDecimalText(data, "rent");
    in.rentIncludesVat = data.boolean("rentIncludesVat");
    const qint64 day = Records::integer(data, "payDay", 1);
    // Only 1 to 31 is a day of the month: 31 stays, while 0 or 45 becomes 1.
    in.payDay = day >= 1 && day <= 31 ? day : 1;
    const QString method = data.text("payMethod");
    in.payMethod = method.isEmpty() ? QStringLiteral("transfer") : method;
    in.startsOn = data.text("startsOn");
    in.endsOn = data.text("endsOn");
    in.guaranteeKind = data.text("guaranteeKind");
    in.guaranteeAmount = rentalDecimalText(data, "guaranteeAmount");
    in.guaranteeUntil = data.text("guaranteeUntil");
    in.type = data.text("type");
    in.autoDraft = Records::flagOrTrue(data, "autoDraft");
    in.remind = Records::flagOrTrue(data, "remind");
    in.unitId = data.text("unitId");
    in.firstMonth = data.text("firstMonth");
    in.openDebt = rentalDecimalText(data, "openDebt");
    in.kind = data.text("kind");
    in.sizeM2 = rentalDecimalText(data, "sizeM2");
    // Carries the draft's id into the form, so that json() sends it and the saved input is tied to
    // the draft it completes.
    in.draftId = d.id;
    const qint64 every = Records::integer(data, "payEvery", 1);
    // Accepts just the spans listed in RentalWords::EVERY, so 3 stays and 4 falls back to monthly.
    // The two lists have to change together.
    in.payEvery = every == 1 || every == 2 || every == 3 || every == 6 || every == 12 ? every : 1;
    return d;
}

const QHash<QString, QString> &RentalDraft::miss()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("address"), QStringLiteral("כתובת")},
        {QStringLiteral("rent"), QStringLiteral("שכר דירה")},
        {QStringLiteral("startsOn"), QStringLiteral("תאריך התחלה")},
    };
    return names;
}

QString RentalDraft::missText() const
{
    QStringList names;
    names.reserve(missing.size());
    // A key without a Hebrew name is shown as the key itself, so an unfamiliar missing field still
    // appears in the list.
    for (const QString &key : missing)
        names.append(I18n::t(miss().value(key, key)));
    return I18n::t(QStringLiteral("חסרים: {0}"), {names.join(u", ")});
}

// ---- RentalOffer ----

RentalOffer RentalOffer::of(const JObj &o)
{
    RentalOffer r;
    r.clientId = o.text("clientId");
    r.clientName = o.text("clientName");
    r.docs = Records::integer(o, "docs");
    r.invoices = o.boolean("invoices");
    r.rent = o.text("rent");
    r.payDay = Records::integer(o, "payDay");
    r.startsOn = o.text("startsOn");
    r.type = o.text("type");
    return r;
}

QString RentalOffer::text(bool he) const
{
    const QString base = I18n::t(
        QStringLiteral("Pelvo תראה כל חודש מי שילם ומי באיחור, תכין טיוטה ביום התשלום ותזכיר לשוכר לבד."));
    // Without a client there is nobody to name, so the general sentence stands alone.
    if (clientId.isEmpty())
        return base;
    // In Hebrew, "ל" joins a name in another script through a hyphen.
    const QString name = he && !startsHebrew(clientName) ? u'-' + clientName : clientName;
    QString sentence;
    // {0} is the count and {1} the name. The wordings for 0 and 1 document have no {0}, yet the
    // name stays {1} because both arguments are passed in every case. The invoices flag matters
    // only from one document up.
    if (docs == 0)
        sentence = QStringLiteral("יש לך מסמך חוזר על שכר דירה, ל{1}.");
    else if (docs == 1)
        sentence = invoices ? QStringLiteral("יש לך חשבונית על שכר דירה, ל{1}.")
                            : QStringLiteral("יש לך מסמך על שכר דירה, ל{1}.");
    else
        sentence = invoices ? QStringLiteral("יש לך {0} חשבוניות על שכר דירה, ל{1}.")
                            : QStringLiteral("יש לך {0} מסמכים על שכר דירה, ל{1}.");
    return I18n::t(sentence, {QString::number(docs), name}) + u' ' + base;
}

// ---- replies ----

RentalSwitch RentalSwitch::of(const JObj &o)
{
    RentalSwitch s;
    s.on = o.boolean("on");
    if (const auto offer = o.obj("offer"))
        s.offer = RentalOffer::of(*offer);
    return s;
}

RentalSaved RentalSaved::of(const JObj &o)
{
    // The two parts are read independently, so a reply may fill either one, and callers have to
    // test which is present.
    RentalSaved s;
    if (const auto r = o.obj("rental"))
        s.rental = Rental::of(*r);
    if (const auto d = o.obj("draft"))
        s.draft = RentalDraft::of(*d);
    return s;
}

RentalDocCard RentalDocCard::of(const JObj &o)
{
    RentalDocCard c;
    if (const auto r = o.obj("rental"))
        c.rental = Rental::of(*r);
    // A reply without "doc" is read like an empty one, which leaves the period empty.
    const JObj doc = o.obj("doc").value_or(JObj());
    c.period = doc.text("period");
    c.counted = doc.boolean("counted");
    c.moved = doc.boolean("moved");
    return c;
}

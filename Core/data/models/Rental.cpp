#include "Core/data/models/Rental.h"

#include "Core/data/I18n.h"
#include "Core/data/models/RecordSupport.h"
#include "Core/data/models/RentalWords.h"

#include <algorithm>

using Records::decimal;

RentStep RentStep::of(const JObj &o)
{
    return {o.text("from"), decimal(o, "rent")};
}

RentalFile RentalFile::of(const JObj &o)
{
    RentalFile f;
    f.id = o.text("id");
    f.name = o.text("name");
    f.type = o.text("contentType");
    f.size = Records::integer(o, "size");
    return f;
}

Rental Rental::of(const JObj &o)
{
    Rental r;
    r.id = o.text("id");
    r.clientId = o.text("clientId");
    r.clientName = o.text("clientName");
    r.address = o.text("address");
    r.description = o.text("description");
    r.rent = decimal(o, "rent");
    r.rentIncludesVat = o.boolean("rentIncludesVat");
    r.monthAmount = decimal(o, "monthAmount");
    r.payDay = Records::integer(o, "payDay", 1);
    r.payMethod = o.text("payMethod");
    r.startsOn = o.text("startsOn");
    r.endsOn = o.text("endsOn");
    r.endedOn = o.text("endedOn");
    r.guaranteeKind = o.text("guaranteeKind");
    r.guaranteeAmount = o.dec("guaranteeAmount");
    r.guaranteeUntil = o.text("guaranteeUntil");
    r.type = o.text("type");
    r.typeName = o.text("typeName");
    r.autoDraft = o.boolean("autoDraft");
    r.remind = o.boolean("remind");
    r.active = o.boolean("active");
    r.endsInDays = Records::optInteger(o, "endsInDays");
    if (const auto m = o.obj("month"))
        r.month = RentalMonth::of(*m);
    // The strip: the same object elements give the four parallel lists.
    const QList<JObj> strip = o.objs("year");
    r.year.reserve(strip.size());
    r.yearPay.reserve(strip.size());
    r.yearBefore.reserve(strip.size());
    r.yearMarked.reserve(strip.size());
    for (const JObj &e : strip) {
        r.year.append({e.text("period"), e.text("status")});
        r.yearPay.append(e.text("pay"));
        r.yearBefore.append(e.boolean("before"));
        r.yearMarked.append(e.text("marked"));
    }
    r.open = decimal(o, "open");
    r.months = Records::listOf<RentalMonth>(o, "months");
    r.files = Records::listOf<RentalFile>(o, "files");
    r.buildingId = o.text("buildingId");
    r.buildingName = o.text("buildingName");
    r.unitId = o.text("unitId");
    r.unitName = o.text("unitName");
    r.floor = o.text("floor");
    r.countFrom = o.text("countFrom");
    r.firstMonth = o.text("firstMonth");
    r.openDebt = decimal(o, "openDebt");
    r.termStartsOn = o.text("termStartsOn");
    r.pastEnd = o.boolean("pastEnd");
    r.rents = Records::listOf<RentStep>(o, "rents");
    r.kind = o.text("kind");
    r.sizeM2 = o.dec("sizeM2");
    r.nextMonth = o.text("nextMonth");
    r.checks = Records::listOf<RentalCheck>(o, "checks");
    r.charges = Records::listOf<RentalCharge>(o, "charges");
    const qint64 every = Records::integer(o, "payEvery", 1);
    r.payEvery = every >= 2 ? every : 1;
    return r;
}

QString Rental::what() const
{
    QStringList parts;
    if (!address.isEmpty())
        parts.append(address);
    const QString &unit = unitName.isEmpty() ? description : unitName;
    if (!unit.isEmpty())
        parts.append(unit);
    return parts.join(u" · ");
}

QString Rental::whatEvery() const
{
    QStringList parts;
    const QString label = what();
    if (!label.isEmpty())
        parts.append(label);
    if (payEvery >= 2) {
        const QString name = RentalWords::everyName(payEvery);
        if (!name.isEmpty())
            parts.append(I18n::t(name));
    }
    return parts.join(u" · ");
}

Decimal Rental::rentAt(QStringView period) const
{
    QList<RentStep> sorted = rents;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RentStep &a, const RentStep &b) { return a.from < b.from; });
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        if (QStringView(it->from) <= period)
            return it->rent;
    return rent;
}

bool operator==(const Rental &a, const Rental &b)
{
    return a.id == b.id && a.files == b.files && a.months == b.months && a.autoDraft == b.autoDraft
        && a.remind == b.remind && a.active == b.active && a.endsOn == b.endsOn && a.pastEnd == b.pastEnd
        && a.rents == b.rents && a.termStartsOn == b.termStartsOn && a.kind == b.kind && a.sizeM2 == b.sizeM2
        && a.floor == b.floor && a.checks == b.checks && a.charges == b.charges && a.payMethod == b.payMethod
        && a.payEvery == b.payEvery && a.month == b.month && a.yearBefore == b.yearBefore
        && a.yearMarked == b.yearMarked;
}

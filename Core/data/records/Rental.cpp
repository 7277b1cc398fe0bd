#include "Core/data/records/Rental.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/RentalWords.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

using Records::decimal;

namespace {

// The status strip's four parallel lists.
struct StripLists
{
    QList<std::pair<QString, QString>> year;
    QStringList pay;
    QList<bool> before;
    QStringList marked;
};

// One object element of the strip as sent: what its members give, read in place.
struct StripCell
{
    JsonCursor period;
    JsonCursor status;
    JsonCursor pay;
    JsonCursor marked;
    bool before = false;
};

// The lists of the cells, made at their full length and filled in place.
StripLists stripListsOf(const StripCell *cells, qsizetype count)
{
    StripLists out;
    out.year.resize(count);
    out.pay.resize(count);
    out.before.resize(count);
    out.marked.resize(count);
    std::pair<QString, QString> *years = out.year.data();
    QString *pays = out.pay.data();
    bool *befores = out.before.data();
    QString *marks = out.marked.data();
    for (qsizetype k = 0; k < count; ++k) {
        const StripCell &c = cells[k];
        years[k] = {c.period.text(), c.status.text()};
        pays[k] = c.pay.text();
        befores[k] = c.before;
        marks[k] = c.marked.text();
    }
    return out;
}

// The strips of a page's leases repeat from lease to lease (the same months,
// mostly the same states), and each lease's own four lists were a good part of
// the page's decoding and of its memory. Within a decoding's text-sharing scope
// a thread keeps the last strips it made, by what their cells were sent as, and
// a lease whose strip was sent the same gets those very lists (shared, as
// copies of a list are). Where strips rarely repeat it stops looking.
class StripShare
{
public:
    // The scope's, made on its first ask; none outside a scope.
    static StripShare *ofScope()
    {
        static const char key = 0;
        return static_cast<StripShare *>(
            JsonTextShare::kept(&key, [] { return std::shared_ptr<void>(std::make_shared<StripShare>()); }));
    }

    StripLists listsOf(const StripCell *cells, qsizetype count)
    {
        if (misses_ >= GIVE_UP_AFTER && hits_ * 4 < misses_)
            return stripListsOf(cells, count);
        key_.clear();
        for (qsizetype k = 0; k < count; ++k) {
            keyText(cells[k].period);
            keyText(cells[k].status);
            keyText(cells[k].pay);
            keyText(cells[k].marked);
            key_.push_back(cells[k].before ? '\1' : '\0');
        }
        const size_t hash = std::hash<std::string_view>()(key_);
        for (const Entry &e : entries_) {
            if (e.hash == hash && e.key == key_) {
                ++hits_;
                return e.lists;
            }
        }
        ++misses_;
        Entry &e = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        e.hash = hash;
        e.key = key_;
        e.lists = stripListsOf(cells, count);
        return e.lists;
    }

private:
    static constexpr qsizetype GIVE_UP_AFTER = 64;

    struct Entry
    {
        size_t hash = 0;
        std::string key;
        StripLists lists;
    };

    // A text member as it reads: no text (the lists' default), or a text and its bytes.
    void keyText(const JsonCursor &v)
    {
        if (v.kind() != Json::Kind::Str) {
            key_.push_back('\0');
            return;
        }
        const QByteArrayView bytes = v.utf8();
        const auto size = quint32(bytes.size());
        key_.push_back('\1');
        key_.append(reinterpret_cast<const char *>(&size), sizeof size);
        key_.append(bytes.data(), size_t(bytes.size()));
    }

    std::array<Entry, 16> entries_;
    size_t next_ = 0;
    qsizetype hits_ = 0;
    qsizetype misses_ = 0;
    std::string key_;
};

// The status strip: its object elements give the four parallel lists.
void readLeaseStrip(Rental &r, const JsonCursor &year)
{
    if (!year.isArr())
        return;
    const qsizetype count = year.size();
    QVarLengthArray<StripCell, 16> cells;
    cells.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        const JsonCursor e = year.at(k);
        if (!e.isObj())
            continue;
        StripCell &cell = cells.emplace_back();
        const qsizetype members = e.size();
        for (qsizetype i = 0; i < members; ++i) {
            const QByteArrayView name = e.nameAt(i);
            const JsonCursor v = e.valueAt(i);
            if (Records::is(name, "period"))
                cell.period = v;
            else if (Records::is(name, "status"))
                cell.status = v;
            else if (Records::is(name, "pay"))
                cell.pay = v;
            else if (Records::is(name, "before"))
                cell.before = v.boolValue();
            else if (Records::is(name, "marked"))
                cell.marked = v;
        }
    }
    // None made: empty as a list never filled is, with no room held. Qt compares
    // lists of plain values with memcmp, which must not be handed the null data
    // of one against the empty room of the other.
    if (cells.isEmpty()) {
        r.year = {};
        r.yearPay = {};
        r.yearBefore = {};
        r.yearMarked = {};
        return;
    }
    StripShare *share = StripShare::ofScope();
    StripLists lists =
        share ? share->listsOf(cells.constData(), cells.size()) : stripListsOf(cells.constData(), cells.size());
    r.year = std::move(lists.year);
    r.yearPay = std::move(lists.pay);
    r.yearBefore = std::move(lists.before);
    r.yearMarked = std::move(lists.marked);
}

} // namespace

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

namespace {


// Each member a lease sends, read as its getter would read it by name.
constexpr auto RENTAL_MEMBERS = Records::members<Rental>({
    {"id", Records::asText<&Rental::id>},
    {"rent", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.rent = v.dec().value_or(Decimal()); }},
    {"type", Records::asText<&Rental::type>},
    {"year", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { readLeaseStrip(r, v); }},
    {"open", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.open = v.dec().value_or(Decimal()); }},
    {"kind", Records::asText<&Rental::kind>},
    {"month",
     [](Rental &r, const JsonCursor &v, JsonTextBatch &) {
         if (v.isObj())
             r.month = RentalMonth::of(v);
     }},
    {"files", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.files = Records::rowsOf<RentalFile>(v); }},
    {"floor", Records::asText<&Rental::floor>},
    {"rents", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.rents = Records::rowsOf<RentStep>(v); }},
    {"payDay",
     [](Rental &r, const JsonCursor &v, JsonTextBatch &) {
         if (const auto d = v.dec())
             r.payDay = d->toLong();
     }},
    {"endsOn", Records::asText<&Rental::endsOn>},
    {"remind", Records::asFlag<&Rental::remind>},
    {"active", Records::asFlag<&Rental::active>},
    {"months",
     [](Rental &r, const JsonCursor &v, JsonTextBatch &) {
         if (!v.isArr())
             return;
         r.months.reserve(v.size());
         for (qsizetype k = 0; k < v.size(); ++k) {
             if (const JsonCursor e = v.at(k); e.isObj())
                 r.months.append(RentalMonth::of(e));
         }
     }},
    {"unitId", Records::asText<&Rental::unitId>},
    {"sizeM2", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.sizeM2 = v.dec(); }},
    {"checks", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.checks = Records::rowsOf<RentalCheck>(v); }},
    {"address", Records::asText<&Rental::address>},
    {"endedOn", Records::asText<&Rental::endedOn>},
    {"pastEnd", Records::asFlag<&Rental::pastEnd>},
    {"charges", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.charges = Records::rowsOf<RentalCharge>(v); }},
    {"clientId", Records::asText<&Rental::clientId>},
    {"startsOn", Records::asText<&Rental::startsOn>},
    {"typeName", Records::asText<&Rental::typeName>},
    {"unitName", Records::asText<&Rental::unitName>},
    {"openDebt", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.openDebt = v.dec().value_or(Decimal()); }},
    {"payEvery",
     [](Rental &r, const JsonCursor &v, JsonTextBatch &) {
         const std::optional<Decimal> every = v.dec();
         r.payEvery = every && every->toLong() >= 2 ? every->toLong() : 1;
     }},
    {"payMethod", Records::asText<&Rental::payMethod>},
    {"autoDraft", Records::asFlag<&Rental::autoDraft>},
    {"countFrom", Records::asText<&Rental::countFrom>},
    {"nextMonth", Records::asText<&Rental::nextMonth>},
    {"clientName", Records::asText<&Rental::clientName>},
    {"endsInDays",
     [](Rental &r, const JsonCursor &v, JsonTextBatch &) {
         if (const auto d = v.dec())
             r.endsInDays = d->toLong();
     }},
    {"buildingId", Records::asText<&Rental::buildingId>},
    {"firstMonth", Records::asText<&Rental::firstMonth>},
    {"description", Records::asText<&Rental::description>},
    {"monthAmount", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.monthAmount = v.dec().value_or(Decimal()); }},
    {"buildingName", Records::asText<&Rental::buildingName>},
    {"termStartsOn", Records::asText<&Rental::termStartsOn>},
    {"guaranteeKind", Records::asText<&Rental::guaranteeKind>},
    {"guaranteeUntil", Records::asText<&Rental::guaranteeUntil>},
    {"rentIncludesVat", Records::asFlag<&Rental::rentIncludesVat>},
    {"guaranteeAmount", [](Rental &r, const JsonCursor &v, JsonTextBatch &) { r.guaranteeAmount = v.dec(); }},
});

} // namespace

Rental Rental::of(const JObj &o)
{
    return Records::recordOf(RENTAL_MEMBERS, JsonCursor(o));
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

// Document numbering (the series of each document type and the number the next
// document gets) and the account's security reads: the second-factor status,
// the signed-in devices, and signing the other devices out.

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/DocsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/MfaStatus.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Me.h"
#include "Core/data/records/Members.h"
#include "Core/data/records/RecordSupport.h"

namespace {

// Reads and sets document numbering, and reads the account's sign-in security. Numbering has two
// writers on one address: setFirstNumber sends the next number alone, and setNumbering sends the
// prefix and digits too and returns the series as the server now holds it. nextNumber is a read.
// The device calls stand apart, with devices listing the sign-ins and revokeOthers ending the
// others and returning a count.
Device deviceOf(const JObj &o)
{
    // Filled by position, so the order here must stay that of Device's fields.
    return {o.text("id"), o.boolean("current"), o.text("userAgent"), o.str("ip"), o.text("lastSeen")};
}

} // namespace

Task<QList<Series>> DocSettingsApi::numbering()
{
    auto reading = http_.get(QStringLiteral("/api/numbering"));
    const JObj answer = co_await std::move(reading);
    QList<Series> list;
    for (const JObj &o : answer.objs("series"))
        list.append(Series::of(o));
    co_return list;
}

Task<NextNumber> DocsApi::nextNumber(QString type, std::optional<QString> draft)
{
    QString path = u"/api/numbering/next?type=" + enc(type);
    // What counts is whether a draft was given, not whether its text is empty. Type "a" with draft
    // "d1" asks for "?type=a&draft=d1"; without a draft the path ends after the type.
    if (draft)
        path += u"&draft=" + enc(*draft);
    auto reading = http_.get(path);
    const JObj answer = co_await std::move(reading);
    co_return NextNumber::of(answer);
}

Task<void> DocsApi::setFirstNumber(QString type, qint64 next)
{
    // Shares its address and its Writes entry with setNumbering, so a change to that entry touches
    // both. The answer is not read.
    auto call = http_.put(Writes::setNumbering, u"/api/numbering/" + enc(type), obj({{"nextNumber", next}}));
    co_await std::move(call);
}

Task<Series> DocSettingsApi::setNumbering(QString type, QString prefix, qint64 digits, std::optional<qint64> next)
{
    auto call = http_.put(Writes::setNumbering, u"/api/numbering/" + enc(type),
                          obj({{"prefix", prefix}, {"digits", digits}, {"nextNumber", next}}));
    const JObj answer = co_await std::move(call);
    const auto series = answer.obj("series");
    // The write has already been answered at this point, so the exception tells of a missing
    // member and does not prove that the numbering stayed as it was.
    if (!series)
        throw MissingInResponse();
    co_return Series::of(*series);
}

Task<MfaStatus> AccountApi::mfaStatus()
{
    auto reading = http_.get(QStringLiteral("/api/mfa"));
    const JObj answer = co_await std::move(reading);
    co_return MfaStatus::of(answer);
}

Task<QList<Device>> AccountApi::devices()
{
    auto reading = http_.get(QStringLiteral("/api/session/devices"));
    const JObj answer = co_await std::move(reading);
    QList<Device> list;
    for (const JObj &o : answer.objs("devices"))
        list.append(deviceOf(o));
    co_return list;
}

Task<qint64> AccountApi::revokeOthers()
{
    auto call = http_.post(Writes::revokeOthers, QStringLiteral("/api/session/devices/revoke"));
    const JObj answer = co_await std::move(call);
    co_return Records::integer(answer, "revoked");
}

// The year-end summary of a tax year, the form 6111 settings and file, and the
// year-end package for the accountant in parts.

#include "Core/data/api/AccountantApi.h"

#include "Core/data/Http.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/SafeReplyName.h"
#include "Core/data/api/Writes.h"

// Fetches the year-end summary, saves its settings and has the server build the files. A year
// below 1 means none was chosen: the query is left off, while 2024 gives "?year=2024". The files
// come back as HttpFile and pass through withSafeName before the caller gets them.
Task<YearEndData> AccountantApi::yearEnd(qint64 year)
{
    auto reading = http_.get(year >= 1 ? u"/api/year-end?year=" + QString::number(year) : QStringLiteral("/api/year-end"));
    const JObj answer = co_await std::move(reading);
    co_return YearEndData::of(answer);
}

Task<void> AccountantApi::yearEndSettings(QString branch, qint64 kind)
{
    auto call = http_.put(Writes::yearEndSettings, QStringLiteral("/api/year-end/settings"),
                          obj({{"branch", branch}, {"kind", kind}}));
    co_await std::move(call);
}

Task<HttpFile> AccountantApi::yearEnd6111(qint64 year)
{
    // Unlike in yearEnd, the year is sent whatever its value, so the caller must supply a real
    // one.
    auto call = http_.postFile(Writes::yearEnd6111, QStringLiteral("/api/year-end/6111"), obj({{"year", year}}));
    HttpFile file = co_await std::move(call);
    co_return withSafeName(std::move(file));
}

// Each call fetches a single part; a caller wanting the whole package calls once per part, with
// the same year and asOf.
Task<HttpFile> AccountantApi::yearEndPackage(qint64 year, qint64 part, QString asOf)
{
    auto call = http_.postFile(Writes::yearEndPackage, QStringLiteral("/api/year-end/package"),
                               obj({{"year", year}, {"part", part}, {"asOf", asOf}}));
    HttpFile file = co_await std::move(call);
    co_return withSafeName(std::move(file));
}

// The Google Drive copy of the business's paperwork: its state, connecting,
// choosing or resetting the folder, disconnecting, catching up, and saving a
// month's reports now. The server does the saving; every write forgets the
// remembered Drive status.

#include "Core/data/api/IntegrationsApi.h"

#include "Core/LocalDate.h"
#include "Core/data/Http.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Integrations.h"

namespace {

// The braces fill DriveFile by position: name, url, status, error. Two text fields swapped here
// would still compile and would show one under the other's label, so a change to the record's
// field order has to be made here too.
DriveFile driveFileOf(const JObj &o)
{
    return {o.text("name"), o.str("url"), o.text("status"), o.str("error")};
}

} // namespace

Task<QString> IntegrationsApi::driveConnect()
{
    auto call = http_.post(Writes::driveConnect, QStringLiteral("/api/drive/connect"));
    const JObj answer = co_await std::move(call);
    // The address comes out of the server's answer, so it passes through browserAddress() before a
    // caller gets it; drivePickStart() does the same with its own address.
    co_return browserAddress(answer.text("url"));
}

Task<QString> IntegrationsApi::driveDisconnect()
{
    auto call = http_.post(Writes::driveDisconnect, QStringLiteral("/api/drive/disconnect"));
    const JObj answer = co_await std::move(call);
    co_return answer.text("message");
}

Task<QString> IntegrationsApi::drivePickStart()
{
    auto call = http_.post(Writes::drivePickStart, QStringLiteral("/api/drive/pick/start"));
    const JObj answer = co_await std::move(call);
    co_return browserAddress(answer.text("url"));
}

Task<QString> IntegrationsApi::driveFolderReset()
{
    auto call = http_.del(Writes::driveFolderReset, QStringLiteral("/api/drive/folder"));
    const JObj answer = co_await std::move(call);
    co_return answer.text("message");
}

Task<DriveStatus> IntegrationsApi::driveSync()
{
    auto call = http_.post(Writes::driveSync, QStringLiteral("/api/drive/sync"));
    const JObj answer = co_await std::move(call);
    // An answer without a "drive" object is decoded as an empty object, so the caller gets a
    // DriveStatus in that case too instead of an exception. driveStatus() decodes by the same
    // rule, which lets a screen treat both results alike.
    co_return DriveStatus::of(answer.obj("drive").value_or(JObj()));
}

Task<DriveStatus> IntegrationsApi::driveStatus()
{
    auto reading = http_.get(QStringLiteral("/api/drive"));
    const JObj answer = co_await std::move(reading);
    co_return DriveStatus::of(answer.obj("drive").value_or(JObj()));
}

// The parameters are taken by value because the coroutine outlives the call expression: references
// to the caller's temporaries could dangle once it suspends. The count of months is sent as given,
// with no range check on this side.
Task<QList<DriveFile>> IntegrationsApi::driveReport(QString kind, YearMonth period, qint64 months)
{
    auto call = http_.post(Writes::driveReport, QStringLiteral("/api/drive/reports"),
                           obj({{"kind", kind}, {"period", period.toString()}, {"months", months}}));
    const JObj answer = co_await std::move(call);
    QList<DriveFile> files;
    for (const JObj &o : answer.objs("files"))
        files.append(driveFileOf(o));
    co_return files;
}

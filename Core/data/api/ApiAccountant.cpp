// Accountants: the owner invites one and sets the notices each receives; an
// accountant lists the client businesses' files of a month, downloads their
// reports and the month's ZIP in parts, reminds owners and invites new clients.

#include "Core/data/api/AccountantApi.h"

#include "Core/LocalDate.h"
#include "Core/data/Http.h"
#include "Core/data/api/SafeReplyName.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Accountant.h"

namespace {

// Common start of the routes for one file: id "7" gives "/api/accountant/files/7", to which
// callers add "?month=", "/file/" with a kind, or "/remind".
QString filePath(const QString &id)
{
    return u"/api/accountant/files/" + AccountantApi::enc(id);
}

} // namespace

// The result is used as a path segment by accountantDownload(), so each text must match the
// server's route exactly.
QString AccountantApi::accountantKindKey(AccountantKind kind)
{
    switch (kind) {
    case AccountantKind::Vat:
        return QStringLiteral("vat");
    case AccountantKind::Pnl:
        return QStringLiteral("pnl");
    case AccountantKind::Expenses:
        return QStringLiteral("expenses");
    }
    // Reached only by a value outside the three enumerators; the switch has no default, so
    // compilers can warn when a new one is not handled.
    return {};
}

Task<void> AccountantApi::inviteAccountant(QString email, QString fullName)
{
    // An accountant is invited through the general members route; the fixed roleKey is what makes
    // the invitation one for an accountant.
    auto call = http_.post(Writes::inviteMember, QStringLiteral("/api/members/invite"),
                           obj({{"email", email}, {"fullName", fullName}, {"roleKey", "accountant"}}));
    co_await std::move(call);
}

Task<void> AccountantApi::resendInvitation(QString id)
{
    auto call = http_.post(Writes::resendInvitation, u"/api/invitations/" + enc(id) + u"/resend");
    co_await std::move(call);
}

Task<void> AccountantApi::accountantSettings(QString id, std::optional<bool> monthlyMail, std::optional<bool> missingNotice)
{
    // An empty optional leaves its member out of the body, while false is sent as false. Passing
    // true and nullopt sends only "monthlyMail", so one notice can be set without naming the
    // other.
    auto call = http_.put(Writes::accountantSettings, u"/api/accountant/mine/" + enc(id),
                          obj({{"monthlyMail", monthlyMail}, {"missingNotice", missingNotice}}));
    co_await std::move(call);
}

Task<QList<AccountantFile>> AccountantApi::accountantFiles(YearMonth month)
{
    auto reading = http_.get(u"/api/accountant/files?month=" + enc(month.toString()));
    const JObj answer = co_await std::move(reading);
    QList<AccountantFile> files;
    for (const JObj &o : answer.objs("files"))
        files.append(AccountantFile::of(o));
    co_return files;
}

Task<std::optional<AccountantFile>> AccountantApi::accountantFile(QString id, YearMonth month)
{
    auto reading = http_.get(filePath(id) + u"?month=" + enc(month.toString()));
    const JObj answer = co_await std::move(reading);
    const auto file = answer.obj("file");
    // An answer without a "file" object is a normal outcome and gives nullopt; a failed request
    // still throws from the await above.
    if (!file)
        co_return std::nullopt;
    co_return AccountantFile::of(*file);
}

Task<HttpFile> AccountantApi::accountantDownload(QString id, AccountantKind kind, YearMonth month)
{
    // The kind goes into the path and the month into the body, for example ".../file/vat" with
    // {"month": ...}.
    auto call = http_.postFile(Writes::accountantDownload, filePath(id) + u"/file/" + enc(accountantKindKey(kind)),
                               obj({{"month", month.toString()}}));
    HttpFile file = co_await std::move(call);
    // The file passes through withSafeName() before any caller sees it, as the ZIP parts do; keep
    // this step on each new download.
    co_return withSafeName(std::move(file));
}

// Fetches one part per call; the part number is sent as given, and going through the parts is the
// caller's work.
Task<HttpFile> AccountantApi::accountantZip(YearMonth month, qint64 part)
{
    auto call = http_.postFile(Writes::accountantZip, QStringLiteral("/api/accountant/zip"),
                               obj({{"month", month.toString()}, {"part", part}}));
    HttpFile file = co_await std::move(call);
    co_return withSafeName(std::move(file));
}

Task<void> AccountantApi::accountantRemind(QString id, YearMonth month)
{
    // The month travels in the body because the path names only the file.
    auto call = http_.post(Writes::accountantRemind, filePath(id) + u"/remind", obj({{"month", month.toString()}}));
    co_await std::move(call);
}

Task<void> AccountantApi::accountantInviteClient(QString name, QString email)
{
    auto call = http_.post(Writes::accountantInviteClient, QStringLiteral("/api/accountant/clients/invite"),
                           obj({{"name", name}, {"email", email}}));
    co_await std::move(call);
}

#include "tests/server/DemoService.h"

#include "tests/server/DemoAccountant.h"
#include "tests/server/RecordedRequest.h"

// Who the session's user is in its business and the rights it holds there.

namespace {

// What a demo user may do: everything the first screens check.
const QStringList PERMISSIONS = {
    QStringLiteral("documents.view"), QStringLiteral("documents.draft"), QStringLiteral("documents.issue"),
    QStringLiteral("clients.view"),   QStringLiteral("settings.business"), QStringLiteral("payments.view"),
    QStringLiteral("expenses.edit"),  QStringLiteral("ita.connect"),    QStringLiteral("payroll.edit"),
    QStringLiteral("payments.record"),
    QStringLiteral("settings.numbering"),
    QStringLiteral("clients.edit"),   QStringLiteral("documents.send"), QStringLiteral("payments.record"),
    QStringLiteral("clients.edit"),   QStringLiteral("documents.send"),
    QStringLiteral("data.import"),
    QStringLiteral("books.edit"),     QStringLiteral("books.close"),
    QStringLiteral("vat.view"),       QStringLiteral("vat.file"),
    QStringLiteral("users.view"),     QStringLiteral("users.invite"), QStringLiteral("users.manage"),
    QStringLiteral("documents.cancel"),
};

// A user signed in as "viewer@…" only sees documents: the catalogue of a user with few rights.
const QStringList VIEWER_PERMISSIONS = {QStringLiteral("documents.view")};

// The demo accountant holds a representative's rights in the businesses it keeps:
// reports, expenses, payroll and the books, and the documents to view; it does not
// issue, invite, manage users or make API keys.
const QStringList ACCOUNTANT_PERMISSIONS = {
    QStringLiteral("documents.view"), QStringLiteral("clients.view"), QStringLiteral("payments.view"),
    QStringLiteral("expenses.view"),  QStringLiteral("expenses.edit"), QStringLiteral("payroll.edit"),
    QStringLiteral("vat.view"),       QStringLiteral("vat.file"),      QStringLiteral("books.edit"),
    QStringLiteral("books.close"),    QStringLiteral("users.view"),
};

} // namespace

bool DemoService::isAccountant(const RecordedRequest &request) const
{
    const User *user = userOf(request);
    return user && user->email.trimmed().toLower() == QLatin1String(DemoAccountant::ACCOUNTANT_EMAIL);
}

QStringList DemoService::permissionsOf(const RecordedRequest &request) const
{
    const User *user = userOf(request);
    if (!user)
        return {};
    QStringList granted = isAccountant(request)               ? ACCOUNTANT_PERMISSIONS
                          : user->email.startsWith(u"viewer@") ? VIEWER_PERMISSIONS
                                                               : PERMISSIONS;
    granted.append(QStringLiteral("bank.view"));
    granted.append(QStringLiteral("bank.edit"));
    return granted;
}

QJsonObject DemoService::memberOf(const RecordedRequest &request) const
{
    const User *user = userOf(request);
    if (!user)
        return {};
    // Any other address signs in as the demo's owner; the accountant is a user of its own.
    return QJsonObject{{"userId", isAccountant(request) ? "u-cpa" : "u-demo"},
                       {"fullName", user->fullName},
                       {"email", user->email}};
}

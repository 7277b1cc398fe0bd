#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>

#include <optional>

class YearMonth;
struct AccountantFile;
struct HttpFile;
struct YearEndData;

// The accountant's area: the accountant invited and their settings, the client
// files of a month with their downloads, and the year's end with its reports.
class AccountantApi : public ApiArea, public ApiPeeks<AccountantApi>
{
public:
    using ApiArea::ApiArea;

    // What an accountant downloads for a client file (accountantDownload).
    enum class AccountantKind { Vat, Pnl, Expenses };
    static QString accountantKindKey(AccountantKind kind);

    // ---- Accountant (Core/data/api/ApiAccountant.cpp) ----

    Task<void> inviteAccountant(QString email, QString fullName);
    Task<void> resendInvitation(QString id);
    // An absent flag is left out of the body.
    Task<void> accountantSettings(QString id, std::optional<bool> monthlyMail,
                                  std::optional<bool> missingNotice);
    Task<QList<AccountantFile>> accountantFiles(YearMonth month);
    Task<std::optional<AccountantFile>> accountantFile(QString id, YearMonth month);
    Task<HttpFile> accountantDownload(QString id, AccountantKind kind, YearMonth month);
    Task<HttpFile> accountantZip(YearMonth month, qint64 part); // part counts from 1
    Task<void> accountantRemind(QString id, YearMonth month);
    Task<void> accountantInviteClient(QString name, QString email);

    // ---- Year end (Core/data/api/ApiYearEnd.cpp) ----

    Task<YearEndData> yearEnd(qint64 year); // year < 1: the server's default year
    Task<void> yearEndSettings(QString branch, qint64 kind);
    Task<HttpFile> yearEnd6111(qint64 year);
    Task<HttpFile> yearEndPackage(qint64 year, qint64 part, QString asOf);
};

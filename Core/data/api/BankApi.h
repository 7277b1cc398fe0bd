#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class BankSealKeys;
struct BankSuggest;
struct BankTx;
struct SealedSearch;
struct BankTxPage;
struct CashAccount;
struct CashFilter;
struct HttpFile;
namespace LocalFile {
class Opened;
}

// The bank: the accounts, their transactions (sealed ones opened on the device), the
// cheque images, the CSV export and the payers remembered.
class BankApi : public ApiArea, public ApiPeeks<BankApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Bank (Core/data/api/ApiBank.cpp) ----

    Task<QList<CashAccount>> bankAccounts();
    Task<QMap<QString, QString>> bankAccountNames(); // id -> the name shown
    // A bank backup archive, checked and opened beforehand (LocalFile::open),
    // sent under the file name and read as it goes, never whole in memory.
    Task<JObj> bankImportZip(QString fileName, LocalFile::Opened file);
    Task<JObj> bankKeys(std::optional<QString> device);
    Task<JObj> removeBankDevice(QString id);
    Task<std::optional<QByteArray>> chequeImage(QString id);
    // A search over sealed transactions runs on the device (all rows of the
    // filter fetched, opened and kept a minute, per business); else the server pages.
    Task<BankTxPage> bankTxPage(CashFilter filter, qint64 offset, qint64 limit);
    Task<std::optional<HttpFile>> bankCsv(CashFilter filter);
    Task<BankTx> updateBankTx(QString id, JObj body);
    Task<BankSuggest> bankTxSuggest(QString id, QString payer, QString client, QString why);
    Task<void> rememberPayer(QString name, QString clientId);

private:
    // ---- The bank's sealed data ----

    // The keys of the current business, when an opener, a business and its
    // secret are there; with the business they belong to.
    std::pair<QString, std::shared_ptr<const BankSealKeys>> sealKeys() const;
    // The search over every opened transaction of the filter, on the device.
    Task<BankTxPage> sealedPage(CashFilter filter, qint64 offset, qint64 limit, QString biz,
                                std::shared_ptr<const BankSealKeys> keys);

    mutable QMutex sealLock; // held only for one read or write of the search below
    std::shared_ptr<const SealedSearch> sealedSearch_;
};

// The money pages: bank accounts and their names, a bank backup's import, the
// devices that may open bank details, a cheque's image, transaction pages under
// a filter with their totals, the CSV export, changing a transaction, matching
// suggestions and remembering payers.
//
// Some account and transaction fields arrive sealed for this device; they are
// opened with the current business's keys before decoding (or left closed when
// there are none). The server cannot search sealed fields, so a text search runs
// here: every transaction of the filter is fetched, opened and kept for a
// minute, and the search, the paging and the totals are made from those rows.
// The kept rows belong to one business: they are never served to another.

#include "Core/data/api/BankApi.h"

#include "Core/LocalDate.h"
#include "Core/LocalFile.h"
#include "Core/Text.h"
#include "Core/data/BankOpener.h"
#include "Core/data/BankSeal.h"
#include "Core/data/Http.h"
#include "Core/data/api/SafeReplyName.h"
#include "Core/data/api/SealedSearch.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"
#include "Core/data/records/CashFilter.h"
#include "Core/data/records/RecordSupport.h"

#include <QMutexLocker>
#include <QStringList>

namespace {

// Rows of one request of the full fetch behind a search.
constexpr qint64 FETCH_PAGE = 1000;
// How long the fetched rows of a search serve its later pages.
constexpr qint64 KEEP_MS = 60 * 1000;

QString transactionsPath(const QString &query, qint64 offset, qint64 limit)
{
    QString path = QStringLiteral("/api/bank/transactions?");
    if (!query.isEmpty())
        path += query + u'&';
    return path + u"offset=" + QString::number(offset) + u"&limit=" + QString::number(limit);
}

// The transactions of a page's answer, their sealed fields opened first when
// the client opens them at all. Runs where the answer is decoded, in the pool
// for a large page: the keys are immutable, and each value opens with a cipher
// context of its own, so one set of keys serves any number of threads.
QList<BankTx> openedRows(const JObj &answer, bool opening, const BankSealKeys *keys)
{
    return Records::listBy(answer, "transactions", [&](const JObj &o) {
        return BankTx::of(opening ? BankSeal::openTx(o, keys) : o);
    });
}

// One request's share of the full fetch behind a search.
struct FetchedRows
{
    QList<BankTx> rows;
    std::optional<Decimal> total;
};

} // namespace

std::pair<QString, std::shared_ptr<const BankSealKeys>> BankApi::sealKeys() const
{
    const QString biz = core_.sealBusiness();
    const std::shared_ptr<BankOpener> opener = core_.bankOpener();
    if (!opener || biz.isEmpty())
        return {biz, nullptr};
    return {biz, opener->keysFor(biz)};
}

Task<QList<CashAccount>> BankApi::bankAccounts()
{
    auto reading = http_.get(QStringLiteral("/api/bank/accounts"));
    const JObj answer = co_await std::move(reading);
    const auto keys = sealKeys().second;
    QList<CashAccount> accounts;
    for (JObj o : answer.objs("accounts")) {
        if (core_.bankOpener() && o.member("sealed").value_or(Json()).isStr())
            o = BankSeal::openAccount(o, keys.get());
        accounts.append(CashAccount::of(o));
    }
    co_return accounts;
}

Task<QMap<QString, QString>> BankApi::bankAccountNames()
{
    auto reading = http_.get(QStringLiteral("/api/bank/accounts"));
    const JObj answer = co_await std::move(reading);
    QMap<QString, QString> names;
    for (const JObj &o : answer.objs("accounts")) {
        const QString nickname = o.text("nickname");
        names.insert(o.text("id"), nickname.isEmpty() ? o.text("bankName") : nickname);
    }
    co_return names;
}

Task<JObj> BankApi::bankImportZip(QString fileName, LocalFile::Opened file)
{
    return http_.postFileFrom(Writes::bankImport, QStringLiteral("/api/bank/import"), QStringLiteral("file"),
                              std::move(fileName), std::move(file));
}

Task<JObj> BankApi::bankKeys(std::optional<QString> device)
{
    QString path = QStringLiteral("/api/bank/keys");
    if (device)
        path += u"?device=" + enc(*device);
    return http_.get(path);
}

Task<JObj> BankApi::removeBankDevice(QString id)
{
    return http_.del(Writes::removeBankDevice, u"/api/bank/devices/" + enc(id));
}

Task<std::optional<QByteArray>> BankApi::chequeImage(QString id)
{
    return download(u"/api/bank/cheques/" + enc(id) + u"/image");
}

Task<BankTxPage> BankApi::bankTxPage(CashFilter filter, qint64 offset, qint64 limit)
{
    if (!isBlank(filter.q) && core_.bankOpener()) {
        auto [biz, keys] = sealKeys();
        if (keys) {
            auto searching = sealedPage(filter, offset, limit, biz, keys);
            BankTxPage page = co_await std::move(searching);
            co_return page;
        }
    }
    // The keys are taken as the request leaves, for the business it asks for.
    const bool opening = core_.bankOpener() != nullptr;
    const auto keys = opening ? sealKeys().second : nullptr;
    auto reading = http_.get(transactionsPath(filter.query(israelToday()), offset, limit),
                             [opening, keys](const JObj &answer) {
                                 return BankTxPage::of(answer, openedRows(answer, opening, keys.get()));
                             });
    BankTxPage page = co_await std::move(reading);
    co_return page;
}

Task<BankTxPage> BankApi::sealedPage(CashFilter filter, qint64 offset, qint64 limit, QString biz,
                                      std::shared_ptr<const BankSealKeys> keys)
{
    CashFilter bare = filter;
    bare.q = QString();
    const QString query = bare.query(israelToday()); // the search text never leaves the device
    const QString key = biz + u'\n' + query;

    // A first page always fetches afresh; later pages of the same filter and
    // business take the kept rows while they are fresh.
    std::shared_ptr<const SealedSearch> kept;
    if (!(offset == 0 && limit > 1)) {
        const QMutexLocker locked(&sealLock);
        kept = sealedSearch_;
    }
    QList<BankTx> rows;
    if (kept && kept->key == key && kept->at.msecsTo(currentInstant()) < KEEP_MS) {
        rows = kept->rows;
    } else {
        for (qint64 at = 0;; at += FETCH_PAGE) {
            auto reading = http_.get(transactionsPath(query, at, FETCH_PAGE), [keys](const JObj &answer) {
                return FetchedRows{openedRows(answer, true, keys.get()), answer.dec("total")};
            });
            const FetchedRows page = co_await std::move(reading);
            rows += page.rows;
            if (page.rows.isEmpty() || !page.total || qint64(rows.size()) >= page.total->toLong())
                break;
        }
        // Rows fetched across a change of business are nobody's: drop them.
        if (core_.sealBusiness() != biz)
            throw CancelledError();
        auto fresh = std::make_shared<SealedSearch>(SealedSearch{key, currentInstant(), rows});
        const QMutexLocker locked(&sealLock);
        sealedSearch_ = std::move(fresh);
    }

    BankTxPage result;
    QList<BankTx> matched;
    for (const BankTx &tx : std::as_const(rows)) {
        if (!BankSeal::searchMatch(tx, filter.q))
            continue;
        matched.append(tx);
        (tx.credit ? result.credit : result.debit) += tx.amount;
    }
    result.total = matched.size();
    result.rows = matched.mid(std::min<qsizetype>(std::max<qint64>(offset, 0), matched.size()),
                              std::max<qint64>(limit, 0));
    QMap<QString, qint64> perDay;
    for (const BankTx &tx : std::as_const(matched))
        ++perDay[tx.date];
    for (const BankTx &tx : std::as_const(result.rows))
        result.days.insert(tx.date, perDay.value(tx.date));
    co_return result;
}

Task<std::optional<HttpFile>> BankApi::bankCsv(CashFilter filter)
{
    const QString query = filter.query(israelToday());
    QString path = QStringLiteral("/api/bank/transactions.csv");
    if (!query.isEmpty())
        path += u'?' + query;
    auto fetching = http_.getFile(path);
    std::optional<HttpFile> file = co_await std::move(fetching);
    co_return withSafeName(std::move(file));
}

Task<BankTx> BankApi::updateBankTx(QString id, JObj body)
{
    auto call = http_.post(Writes::updateBankTx, u"/api/bank/transactions/" + enc(id), std::move(body));
    const JObj answer = co_await std::move(call);
    const JObj tx = answer.obj("transaction").value_or(JObj());
    const auto keys = core_.bankOpener() ? sealKeys().second : nullptr;
    co_return BankTx::of(core_.bankOpener() ? BankSeal::openTx(tx, keys.get()) : tx);
}

Task<BankSuggest> BankApi::bankTxSuggest(QString id, QString payer, QString client, QString why)
{
    QStringList query;
    if (!payer.isEmpty())
        query.append(u"payer=" + enc(payer));
    if (!client.isEmpty())
        query.append(u"client=" + enc(client));
    if (!why.isEmpty())
        query.append(u"why=" + enc(why));
    QString path = u"/api/bank/transactions/" + enc(id) + u"/suggest";
    if (!query.isEmpty())
        path += u'?' + query.join(u'&');
    auto reading = http_.get(path);
    const JObj answer = co_await std::move(reading);
    co_return BankSuggest::of(answer);
}

Task<void> BankApi::rememberPayer(QString name, QString clientId)
{
    auto call = http_.put(Writes::rememberPayer, QStringLiteral("/api/bank/payers"),
                          obj({{"name", name}, {"clientId", clientId}}));
    co_await std::move(call);
}

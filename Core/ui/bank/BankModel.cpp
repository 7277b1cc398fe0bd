/*
 * Keeps the state of the transactions list and brings it up to date from the server. Public
 * actions that need the server start a coroutine in tasks, which awaits an API call and then
 * writes the fields through assign, so that listeners hear of changes. fetch and pageTask share
 * gen, the number that tells a current page load from an overtaken one, while loading_ and done_
 * hold back further pages. Changes of one transaction meet in updateTask, which puts the server's
 * answer into rows_ and then reads the accounts again. Two free functions at the end write an
 * amount and a day title.
 */
#include "Core/ui/bank/BankModel.h"

#include "Core/Assign.h"
#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/DateTexts.h"
#include "Core/data/HttpFile.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/BankStore.h"

#include <QDate>
#include <QHash>
#include <QLocale>

BankModel::BankModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    // The fields are written directly here, without assign: nothing can be connected to the
    // signals before the constructor returns.
    filter_.period = QStringLiteral("3m");
    if (app.hasPermission(QStringLiteral("bank.view")))
        accounts_ = apiOf<BankApi>(app).peek([](BankApi &a) { return a.bankAccounts(); });
    if (std::optional<BankTx> find = AppStores::of(app).feature<BankStore>().takeFind()) {
        // A fresh filter over all dates, since the transaction handed over may be older than three
        // months. A blank name would search for nothing, so the description stands in for it.
        filter_ = CashFilter();
        filter_.period = QStringLiteral("all");
        filter_.q = isBlank(find->name) ? find->description : find->name;
    }
}

BankModel::~BankModel() = default;

template<class T>
void BankModel::assign(T &field, T value, void (BankModel::*changed)())
{
    assignChanged(*this, field, std::move(value), changed);
}

void BankModel::setFilter(CashFilter value) { assign(filter_, std::move(value), &BankModel::filterChanged); }
void BankModel::setPicked(QSet<QString> value) { assign(picked_, std::move(value), &BankModel::pickedChanged); }

// The isEmpty test matters: all_of is true for an empty list, which would drop the classification
// filter before an account is known.
bool BankModel::allBusiness() const
{
    return accounts_ && !accounts_->isEmpty()
           && std::all_of(accounts_->begin(), accounts_->end(), [](const CashAccount &a) { return a.businessOnly; });
}

void BankModel::fetch(bool reset)
{
    // A reset goes ahead even while a page is loading, so a new filter need not wait; raising gen
    // makes the running load stale. A plain next page stops here while loading or done.
    if (reset)
        ++gen;
    else if (loading_ || done_)
        return;
    const qint64 mine = gen;
    // Set before the task starts, so a second fetch(false) made right after this one already stops
    // at the guard above.
    assign(loading_, true, &BankModel::loadingChanged);
    if (reset)
        assign(done_, false, &BankModel::doneChanged);
    // The request works on a copy: a later setFilter does not reach it, and clearing cls below
    // leaves the user's choice in filter_ as it was.
    CashFilter sent = filter_;
    if (allBusiness())
        sent.cls.clear(); // every account is the business's: no classification to ask for
    // The rows already held are the offset: with 50 loaded, the next page starts at offset 50.
    const qint64 offset = reset ? 0 : rows_.size();
    tasks.start([this, mine, reset, sent, offset]() { return pageTask(mine, reset, sent, offset); });
}

Task<void> BankModel::pageTask(qint64 mine, bool reset, CashFilter sent, qint64 offset)
{
    std::optional<BankTxPage> page;
    std::optional<QString> failure;
    bool cancelled = false;
    try {
        auto reading = apiOf<BankApi>(app).bankTxPage(sent, offset, PAGE);
        page = co_await std::move(reading);
    } catch (const CancelledError &) {
        cancelled = true;
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    // Stands before the first write, as an overtaken load must not even clear loading_, which now
    // belongs to the newer one. Example: a load started with gen 3 finds gen 4 after its await and
    // leaves without a trace.
    if (mine != gen)
        co_return; // a newer start of the list owns it now
    // Without a page the rows and sums stay, and done_ stays false, so the page can be asked for
    // again. A cancelled load sets no error text.
    if (!page) {
        if (!cancelled && failure)
            assign(error_, failure, &BankModel::errorChanged);
        assign(loading_, false, &BankModel::loadingChanged);
        co_return;
    }
    QList<BankTx> rows;
    if (reset) {
        rows = page->rows;
    } else {
        // Rows can shift on the server between two pages. If 2 new ones come in ahead of the 50
        // held, offset 50 returns the last 2 of those again; the known ids keep them from showing
        // twice.
        rows = rows_;
        QSet<QString> known;
        for (const BankTx &tx : std::as_const(rows_))
            known.insert(tx.id);
        for (const BankTx &tx : std::as_const(page->rows)) {
            if (!known.contains(tx.id))
                rows.append(tx);
        }
    }
    assign(rows_, std::move(rows), &BankModel::rowsChanged);
    assign(total_, page->total, &BankModel::totalChanged);
    assign(credit_, page->credit, &BankModel::creditChanged);
    assign(debit_, page->debit, &BankModel::debitChanged);
    // Read after rows_ was assigned, so it counts the new page: with a total of 120 the list is
    // done at 120 rows, not at 100. An empty page also ends it, or a total that is never reached
    // would keep the paging going.
    assign(done_, rows_.size() >= page->total || page->rows.isEmpty(), &BankModel::doneChanged);
    assign(error_, std::optional<QString>(), &BankModel::errorChanged);
    assign(loaded_, true, &BankModel::loadedChanged);
    // Cleared last: a listener that calls fetch(false) on one of the signals above still meets the
    // loading guard, and one that waits for loadingChanged finds the rows, sums and done_ in
    // place.
    assign(loading_, false, &BankModel::loadingChanged);
}

void BankModel::loadAccounts()
{
    tasks.start([this]() { return accountsTask(); });
}

Task<void> BankModel::accountsTask()
{
    try {
        auto reading = apiOf<BankApi>(app).bankAccounts();
        QList<CashAccount> list = co_await std::move(reading);
        assign(accounts_, std::optional<QList<CashAccount>>(std::move(list)), &BankModel::accountsChanged);
        assign(accountsError_, std::optional<QString>(), &BankModel::accountsErrorChanged);
    } catch (const ApiException &e) {
        // With a list already known, a failed read is passed over and the older accounts stay in
        // use.
        if (!accounts_)
            assign(accountsError_, std::optional<QString>(userMessage(e)), &BankModel::accountsErrorChanged);
    }
}

void BankModel::update(const BankTx &tx, JObj body, std::optional<QString> toast,
                       std::function<void(const BankTx &)> onDone)
{
    // The id is copied because tx may refer to a row of rows_, which can be replaced before the
    // answer comes.
    const QString id = tx.id;
    const ToastOf toastOf = [toast](const BankTx &) { return toast; };
    tasks.start([this, id, body, toastOf, onDone]() { return updateTask(id, body, toastOf, onDone); });
}

void BankModel::linkDocument(const BankTx &tx, const QString &documentId, std::function<void(const BankTx &)> onDone)
{
    const QString id = tx.id;
    const JObj body = obj({{"documentId", documentId}});
    // The text is made from the server's answer, not from the transaction passed in, which may not
    // carry the new document yet. An answer without a document shows no toast.
    const ToastOf toastOf = [](const BankTx &linked) -> std::optional<QString> {
        if (!linked.document)
            return std::nullopt;
        return I18n::t(QStringLiteral("{0} שויך לתנועה"), {linked.document->label()});
    };
    tasks.start([this, id, body, toastOf, onDone]() { return updateTask(id, body, toastOf, onDone); });
}

Task<void> BankModel::updateTask(QString id, JObj body, ToastOf toastOf, std::function<void(const BankTx &)> onDone)
{
    std::optional<BankTx> changed;
    try {
        auto writing = apiOf<BankApi>(app).updateBankTx(id, body);
        changed = co_await std::move(writing);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
        co_return;
    }
    // The list is changed before onDone runs, so a callback that looks at rows() finds the new
    // version. A refusal has returned above, with the list untouched and onDone not called.
    replace(*changed);
    if (onDone)
        onDone(*changed);
    if (const std::optional<QString> toast = toastOf(*changed))
        app.toast(*toast);
    loadAccounts();
}

void BankModel::classify(const BankTx &tx, const QString &classification)
{
    update(tx, obj({{"classification", classification}}));
}

void BankModel::setHandled(const BankTx &tx, bool handled, std::optional<QString> toast)
{
    update(tx, obj({{"handled", handled}}), std::move(toast));
}

void BankModel::linkExpense(const BankTx &tx, const QString &expenseId, std::optional<QString> toast,
                            std::function<void(const BankTx &)> onDone)
{
    update(tx, obj({{"expenseId", expenseId}}), std::move(toast), std::move(onDone));
}

void BankModel::unlinkDocument(const BankTx &tx, std::optional<QString> toast, std::function<void(const BankTx &)> onDone)
{
    // The link is removed by sending the member as an explicit JSON null, not by leaving it out.
    update(tx, obj({{"documentId", JValue(Json::null())}}), std::move(toast), std::move(onDone));
}

void BankModel::unlinkExpense(const BankTx &tx, std::optional<QString> toast, std::function<void(const BankTx &)> onDone)
{
    update(tx, obj({{"expenseId", JValue(Json::null())}}), std::move(toast), std::move(onDone));
}

void BankModel::loadNames()
{
    tasks.start("names", [this]() { return namesTask(); });
}

Task<void> BankModel::namesTask()
{
    try {
        auto reading = apiOf<BankApi>(app).bankAccountNames();
        QMap<QString, QString> answer = co_await std::move(reading);
        assign(names_, std::move(answer), &BankModel::accountNamesChanged);
    } catch (const CancelledError &) {
        co_return;
    } catch (...) {
        // The names stay as they were.
    }
    // Reached after a failed read of the names too, as the warming does not depend on them; a
    // cancelled task has already ended.
    if (!app.hasPermission(QStringLiteral("bank.edit")) || !app.hasPermission(QStringLiteral("documents.draft")))
        co_return;
    try {
        auto warming = apiOf<ClientsApi>(app).clients();
        co_await std::move(warming);
    } catch (...) {
        // Only warms the client list for the document window.
    }
}

void BankModel::exportCsv(const CashFilter &filter, std::function<void(const QByteArray &, const QString &)> save)
{
    if (exporting_)
        return;
    assign(exporting_, true, &BankModel::exportingChanged);
    tasks.start([this, filter, save]() { return csvTask(filter, save); });
}

Task<void> BankModel::csvTask(CashFilter filter, std::function<void(const QByteArray &, const QString &)> save)
{
    std::optional<HttpFile> file;
    try {
        auto reading = apiOf<BankApi>(app).bankCsv(filter);
        std::optional<HttpFile> received = co_await std::move(reading);
        // A payer's memo is the payer's text: it reaches the spreadsheet only
        // through the CSV guard that every saved CSV file goes through.
        file = std::move(received);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        // Cancelled or failed below the server's words: nothing to say.
    }
    // The caught failures arrive here with no file, skip the save and still clear exporting_,
    // without which exportCsv would refuse further exports.
    if (file && save) {
        const QString name = file->name && !isBlank(*file->name)
                                 ? *file->name
                                 : QStringLiteral("bank-transactions-") + israelToday().toString() + QStringLiteral(".csv");
        save(file->bytes, name);
    }
    assign(exporting_, false, &BankModel::exportingChanged);
}

// Changes a copy and assigns it, so that old and new lists can be compared. A transaction no
// longer in the list, say after a new filter, changes nothing. The row keeps its place even if it
// stopped matching the filter, and the count and sums are not touched.
void BankModel::replace(const BankTx &tx)
{
    QList<BankTx> rows = rows_;
    bool found = false;
    for (BankTx &row : rows) {
        if (row.id == tx.id) {
            row = tx;
            found = true;
        }
    }
    if (found)
        assign(rows_, std::move(rows), &BankModel::rowsChanged);
}

QString signedAmount(const BankTx &tx)
{
    QString text = money(tx.amount.abs(), tx.currency);
    // The money text may open with its own left-to-right mark; it is taken off so that one mark
    // stands ahead of the sign and keeps the sign left of the digits in right-to-left text.
    if (text.startsWith(QChar(0x200E)))
        text.remove(0, 1);
    return QChar(0x200E) + (tx.credit ? QStringLiteral("+") : QString(QChar(0x2212))) + text;
}

namespace {

// A locale's text with the digits of Arabic's scripts (U+0660-U+0669, U+06F0-U+06F9)
// as Latin ones: Qt gives Arabic its own digits, the program's Arabic writes Latin ones
// (its locale's "@numbers=latn", which QLocale drops).
QString withLatinDigits(QString text)
{
    for (QChar &c : text) {
        // The digits of each range follow one another, so the distance from its zero is the value:
        // U+0663 is 3 past U+0660 and becomes "3". Other characters stay as they are.
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
    }
    return text;
}

} // namespace

QString cashDayTitle(const QString &date, const QLocale &locale)
{
    const std::optional<LocalDate> day = parseIso(date);
    if (!day)
        return date;
    // One format per locale, kept for the life of the process (main thread only).
    static QHash<QString, QString> cashDayFormats;
    // Keyed by the locale's name, so a change of language gets a format of its own instead of the
    // earlier one's.
    const QString id = locale.name();
    auto format = cashDayFormats.find(id);
    if (format == cashDayFormats.end())
        format = cashDayFormats.insert(id, locale.dateFormat(QLocale::LongFormat));
    return withLatinDigits(locale.toString(QDate(int(day->year()), int(day->monthValue()), int(day->dayOfMonth())), *format));
}

#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/CashFilter.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class QLocale;

// The bank-transactions page's model: the business's accounts, the list's filter,
// the transactions loaded so far (pages of 50), the server's count and sums for
// the filter, and the loading state. A load that starts the list anew (reset)
// opens a new generation; the answer of a load overtaken by it never reaches the
// list. A change of one transaction goes to the server and its new version
// replaces the old one in place. Main thread only; observed fields signal only
// real changes; the model's tasks end with it. It also reads the names the user
// gave the accounts, and the CSV of a filter, for the page.
//
//   BankModel cash(app);              // accounts from a recent answer
//   cash.setFilter(f); cash.setPicked({}); cash.fetch(true);
//   cash.fetch(false);                // the next page, unless loading or done
class BankModel : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 PAGE = 50;

    // Made while the bank store holds a transaction handed over (BankStore), the
    // list starts with a search for it over all dates (and the hand-over is taken).
    explicit BankModel(AppModel &app, QObject *parent = nullptr);
    ~BankModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<CashAccount>> &accounts() const { return accounts_; }
    const std::optional<QString> &accountsError() const { return accountsError_; }
    const CashFilter &filter() const { return filter_; }
    void setFilter(CashFilter value);
    const QList<BankTx> &rows() const { return rows_; }
    qint64 total() const { return total_; }
    const Decimal &credit() const { return credit_; }
    const Decimal &debit() const { return debit_; }
    bool loading() const { return loading_; }
    bool loaded() const { return loaded_; }
    bool done() const { return done_; }
    const std::optional<QString> &error() const { return error_; }
    // The page's picks; the model keeps them and never reads them.
    const QSet<QString> &picked() const { return picked_; }
    void setPicked(QSet<QString> value);

    // Every known account is marked business-only (none known: false).
    bool allBusiness() const;

    // Starts loading a page and returns at once: reset starts the list anew,
    // otherwise the next page (nothing while loading or done).
    void fetch(bool reset);
    // Starts a read of the accounts and returns at once.
    void loadAccounts();
    // Sends a change of one transaction; on success its new version replaces the
    // old in the list, onDone gets it, the toast text (if any) shows and the
    // accounts are read again. A refusal shows the server's words.
    void update(const BankTx &tx, JObj body, std::optional<QString> toast = std::nullopt,
                std::function<void(const BankTx &)> onDone = {});
    // Links a document to the transaction, as update() does; the toast names the
    // document as the server's answer names it.
    void linkDocument(const BankTx &tx, const QString &documentId, std::function<void(const BankTx &)> onDone = {});
    // The page's changes of one transaction, each as update() sends it.
    void classify(const BankTx &tx, const QString &classification);
    void setHandled(const BankTx &tx, bool handled, std::optional<QString> toast = std::nullopt);
    void linkExpense(const BankTx &tx, const QString &expenseId, std::optional<QString> toast,
                     std::function<void(const BankTx &)> onDone = {});
    void unlinkDocument(const BankTx &tx, std::optional<QString> toast = std::nullopt,
                        std::function<void(const BankTx &)> onDone = {});
    void unlinkExpense(const BankTx &tx, std::optional<QString> toast = std::nullopt,
                       std::function<void(const BankTx &)> onDone = {});

    // The names the user gave the accounts (id -> name), as last read.
    const QMap<QString, QString> &accountNames() const { return names_; }
    // Starts a read of the names (a newer one replaces it) and returns at once;
    // the names stay as they were when it fails. Then, for a user who may make
    // documents from transactions, warms the client list the document window
    // shows.
    void loadNames();

    // Starts reading the CSV of the filter and returns at once, unless one is
    // being read. The file goes to save with its name: the server's, else
    // "bank-transactions-<today>.csv" (saving a CSV file guards its cells). A
    // refusal shows the server's words.
    void exportCsv(const CashFilter &filter, std::function<void(const QByteArray &bytes, const QString &name)> save);
    bool exporting() const { return exporting_; }

Q_SIGNALS:
    void accountsChanged();
    void accountsErrorChanged();
    void filterChanged();
    void rowsChanged();
    void totalChanged();
    void creditChanged();
    void debitChanged();
    void loadingChanged();
    void loadedChanged();
    void doneChanged();
    void errorChanged();
    void pickedChanged();
    void accountNamesChanged();
    void exportingChanged();

private:
    template<class T>
    void assign(T &field, T value, void (BankModel::*changed)());
    void replace(const BankTx &tx);
    Task<void> pageTask(qint64 mine, bool reset, CashFilter sent, qint64 offset);
    Task<void> accountsTask();
    using ToastOf = std::function<std::optional<QString>(const BankTx &)>;
    Task<void> updateTask(QString id, JObj body, ToastOf toastOf, std::function<void(const BankTx &)> onDone);
    Task<void> namesTask();
    Task<void> csvTask(CashFilter filter, std::function<void(const QByteArray &, const QString &)> save);

    AppModel &app;
    std::optional<QList<CashAccount>> accounts_;
    std::optional<QString> accountsError_;
    CashFilter filter_;
    QList<BankTx> rows_;
    qint64 total_ = 0;
    Decimal credit_;
    Decimal debit_;
    bool loading_ = false;
    bool loaded_ = false;
    bool done_ = false;
    std::optional<QString> error_;
    QSet<QString> picked_;
    QMap<QString, QString> names_;
    bool exporting_ = false;
    qint64 gen = 0;
    TaskScope tasks;
};

// The amount of a transaction with its direction: a left-to-right mark, "+" for
// money in or U+2212 for money out (by `credit` alone), then the money text of
// the magnitude.
QString signedAmount(const BankTx &tx);
// The title of one day's group: the date read from the text, in the locale's
// full date form; the text itself when it holds no date.
QString cashDayTitle(const QString &date, const QLocale &locale);

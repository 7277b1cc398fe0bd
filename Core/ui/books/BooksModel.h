#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// What one books page shows, decoded: the year's books, the first page of a list
// with the pages read after it, an account's ledger, an entry, the accounts to
// choose from, the entries a bank line may join, and the failure of the last read.
struct BooksData
{
    std::optional<BooksYear> year;
    std::optional<BookList> list;
    QList<BookEntryRow> moreEntries;       // journal pages read after the first
    QList<BookList::BankLine> moreLines;   // bank-line pages read after the first
    std::optional<BookList> lastPage;      // the newest page read, which tells whether more follow
    std::optional<BookLedger> ledger;
    std::optional<BookEntry> entry;
    std::optional<QList<BookAccount>> accounts; // the accounts not hidden
    QList<BookEntryRow> offered;
    std::optional<QString> error;
    std::optional<BookClosed> closed;      // the year closed from this page, with the next one's opening
};

// The model behind one books page: the books home ("home"), one of the lists
// (BOOK_LISTS: "entries", "accounts", "trial", "pnl", "balance", "close", "bank"),
// an account's ledger ("ledger", id: the account), a journal entry ("entry", id:
// the entry), the new-entry form ("new": the accounts) or a bank line's sheet
// ("bankline", id: the line: the accounts and the entries it may join).
//
// The home, the lists and the ledger read the year's books first and follow the
// shared books year (BooksStore::year): while none is chosen they adopt the server's
// and read again for it. A list then reads its own reply for that year; the
// journal and the bank lines are paged (more()), a page of a list read before the
// newest load being dropped. Writes go through BooksStore; the page calls
// reload() once one changed what it shows.
//
// `data` is one observed field, replaced whole at each step, so a page draws once
// per answer; `busy` (a page or a write in flight) signals apart.
//
// Main thread only; setters signal only real changes; held through ModelPtr.
class BooksModel : public QObject
{
    Q_OBJECT

public:
    BooksModel(AppModel &app, QString kind, QString id = QString());
    ~BooksModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const QString &kind() const { return kind_; }
    const QString &filter() const { return filter_; }
    const BooksData &data() const { return data_; }
    bool busy() const { return busy_; }
    void setBusy(bool value);
    // Loads begun (the first and each reload).
    int loads() const { return loads_; }

    // The journal's entries or the bank lines held: the first page and those after.
    QList<BookEntryRow> entries() const;
    QList<BookList::BankLine> lines() const;
    // Whether another page follows, and the offset it starts at.
    bool hasMore() const;
    qint64 nextOffset() const;

    // Reads what the page shows (again).
    void load();
    // A change of the journal's filter: read again from the first page.
    void setFilter(const QString &key);
    // A year picked on the page: what was shown goes, the year is read.
    void pickYear(qint64 year);
    // The books were started: read them afresh, for the server's year.
    void started();
    // The next page of the journal or the bank lines; one at a time.
    void more();
    // The year closed from the page (BooksStore::closeYear): shown, then read again.
    void setClosed(BookClosed closed);
    // Reads the accounts again (after one was added), then calls then().
    void reloadAccounts(std::function<void()> then);

Q_SIGNALS:
    void dataChanged();
    void busyChanged();

private:
    Task<void> read(int generation);
    Task<void> readPage(int generation, qint64 offset);
    Task<void> readAccounts(bool again, std::function<void()> then);
    Task<std::optional<BooksYear>> readYear();
    void setData(BooksData value);
    bool followsYear() const;

    AppModel &app;
    const QString kind_;
    const QString id_;
    QString filter_;
    BooksData data_;
    bool busy_ = false;
    int loads_ = 0;
    int generation = 0; // raised by each load, so that a late page of an older list is dropped
    TaskScope tasks;
};

#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksModel.h"
#include "Desktop/Books/BookPage.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class MBankSheet;
class MBookAccountSheet;
class MBtn;
class MScreen;

// One books list of the year, of one kind: the journal (filtered and paged), the
// account index, the trial balance, profit and loss, the balance sheet, the year
// close, or the bank lines not in the books. Each load reads the year's overview,
// then the kind's own reply; the new-account and bank-line sheets lie over it.
class MBookList : public BookPage
{
    Q_OBJECT

public:
    MBookList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MBookList() override;

    QString kind() const { return m->kind(); }
    QString filter() const { return m->filter(); }
    void setFilter(const QString &key);
    const std::optional<BooksYear> &overview() const { return m->data().year; }
    const std::optional<BookList> &data() const { return m->data().list; }
    const std::optional<QString> &error() const { return m->data().error; }
    const std::optional<BookClosed> &closedNow() const { return m->data().closed; }
    // The entries or bank lines held, first page and further ones.
    QList<BookEntryRow> entries() const { return m->entries(); }
    QList<BookList::BankLine> lines() const { return m->lines(); }
    bool busy() const { return m->busy(); }
    MBtn *moreButton() const { return moreBtn; }
    MBtn *newAccountButton() const { return newAccountBtn; }
    MBtn *closeButton() const { return closeBtn; }
    MBookAccountSheet *accountSheet() const;
    MBankSheet *bankSheet() const;

    void close(qint64 year);
    void closeConfirmed(qint64 year);
    void openNewAccount();
    void openBankLine(const BookList::BankLine &line);

    // A journal row's title and sub line.
    static QString entryTitle(const BookEntryRow &entry);
    static QString entrySub(const BookEntryRow &entry);
    // The journal's card of entry rows, built alone (the benchmark paints it).
    static QWidget *entriesCard(const QList<BookEntryRow> &entries, std::function<void(QString)> open);

private:
    void redraw();
    void busyChanged();
    QWidget *content(const BooksYear &o);
    void entries(QWidget *into, const BooksYear &o);
    void accounts(QWidget *into, const BooksYear &o);
    void trial(QWidget *into, const BooksYear &o);
    void groups(QWidget *into, const BooksYear &o);
    void yearClose(QWidget *into, const BooksYear &o);
    void bank(QWidget *into, const BooksYear &o);
    QWidget *okLine(bool balanced) const;
    void openLedger(const QString &id);
    void closeSheets();

    ModelPtr<BooksModel> m;
    MBtn *moreBtn = nullptr;
    MBtn *newAccountBtn = nullptr;
    MBtn *closeBtn = nullptr;
    QPointer<MBookAccountSheet> accountSheetView;
    QPointer<MBankSheet> bankSheetView;
};

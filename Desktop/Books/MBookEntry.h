#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksModel.h"
#include "Desktop/Books/BookPage.h"

#include <QStringList>

#include <optional>

class MBtn;
class MScreen;

// The column heads of journal lines: account, debit, credit.
class BookDcHeader : public QWidget
{
    Q_OBJECT

public:
    explicit BookDcHeader(QWidget *parent = nullptr);
};

// One journal entry: its details, its lines (each opens its account's ledger),
// and the two corrections the books allow: the reversal, and taking its bank
// transactions out of the books. A correction is confirmed first, then reloads the
// entry; a removal that fails midway reloads too, so that what shows is what is
// still linked.
class MBookEntry : public BookPage
{
    Q_OBJECT

public:
    MBookEntry(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);

    const std::optional<BookEntry> &data() const { return m->data().entry; }
    const std::optional<QString> &error() const { return m->data().error; }
    bool busy() const { return m->busy(); }
    MBtn *unbookButton() const { return unbookBtn; }
    MBtn *reverseButton() const { return reverseBtn; }

    void unbook(const BookEntry &entry, const QStringList &ids);
    void reverse();
    void unbookConfirmed(const QStringList &ids, bool removing);
    void reverseConfirmed();

private:
    void redraw();
    void busyChanged();
    QWidget *content(const BookEntry &d);

    QString id;
    ModelPtr<BooksModel> m;
    MBtn *unbookBtn = nullptr;
    MBtn *reverseBtn = nullptr;
};

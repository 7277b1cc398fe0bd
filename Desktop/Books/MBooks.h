#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksModel.h"
#include "Desktop/Books/BookPage.h"

#include <optional>

class MScreen;

// The books home of one year: whether the books run, the year's profit or loss,
// the bank balance and the number of entries, the opening entry, the notes on the
// files, the warnings, and a row for every books list. Before the books are
// started it shows the start screen instead. The year is the shared books year.
class MBooks : public BookPage
{
    Q_OBJECT

public:
    MBooks(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    const std::optional<BooksYear> &data() const { return m->data().year; }
    const std::optional<QString> &error() const { return m->data().error; }
    int loads() const { return m->loads(); }

private:
    void redraw();
    QWidget *content(const BooksYear &d);
    QWidget *leftColumn(const BooksYear &d);
    QWidget *listsCard(const BooksYear &d);

    ModelPtr<BooksModel> m;
};

#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksModel.h"
#include "Desktop/Books/BookPage.h"

#include <functional>
#include <optional>

class MScreen;

// One account's ledger for the books year: the opening balance, every posting in
// the server's order with the running balance after it, and the closing balance.
// A posting opens its journal entry. The figures are the server's, only formatted.
class MBookLedger : public BookPage
{
    Q_OBJECT

public:
    MBookLedger(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);

    QString account() const { return id; }
    const std::optional<BookLedger> &data() const { return m->data().ledger; }
    const std::optional<BooksYear> &overview() const { return m->data().year; }
    const std::optional<QString> &error() const { return m->data().error; }

    // The card of a ledger, built alone (the benchmark paints it).
    static QWidget *card(const BookLedger &ledger, std::function<void(QString)> open);

private:
    void redraw();

    QString id;
    ModelPtr<BooksModel> m;
};

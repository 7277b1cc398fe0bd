#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksKit.h"
#include "Core/ui/books/BooksModel.h"
#include "Core/ui/books/BooksStore.h"
#include "Desktop/Books/BookPage.h"
#include "Desktop/Books/BooksKit.h"

#include <QList>
#include <QPointer>

#include <optional>

class MBookAccountSheet;
class MBtn;
class MField;
class MLink;
class MMark;
class MText;
class QMenu;
class QVBoxLayout;

// A new manual journal entry: the date, the details, a reference and any number
// of lines, each an account with a debit or a credit. The balance line tells what
// is missing; the post checks the entry, sends it and opens the posted entry in
// place of the form, or keeps the form and tells why above its button (the
// server's refusal, or what became of a post whose answer was lost: the entry
// it made opens in place of the form, so a corrected form never posts twice). A
// user who may edit the books adds an account from a line's menu without leaving
// the page.
class MBookNew : public BookPage
{
    Q_OBJECT

public:
    MBookNew(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MBookNew() override;

    const std::optional<QList<BookAccount>> &accounts() const { return m->data().accounts; }
    const std::optional<QString> &error() const { return m->data().error; }
    QList<BookLine> lines() const { return rows; }
    QString date() const { return dateText; }
    bool busy() const { return m->busy(); }
    std::optional<int> newFor() const { return newLine; }

    // What the user types, as the fields would write it.
    void setDate(const QString &text);
    void setDetails(const QString &text);
    void setRef(const QString &text);
    void setAccount(int line, const QString &id);
    void setDebit(int line, const QString &text);
    void setCredit(int line, const QString &text);
    void addLine();
    void openNewAccount(int line);

    void post();
    // The balance line's text as shown now.
    QString balanceText() const;
    // The line above the post button that tells a post's failure (hidden when none).
    MText *failureText() const { return failureLine; }

    MField *dateField() const { return dateBox; }
    MField *detailsField() const { return detailsBox; }
    MField *refField() const { return refBox; }
    MField *debitField(int line) const;
    MField *creditField(int line) const;
    QMenu *accountMenu(int line) const;
    MLink *addLink() const { return addBtn; }
    MBtn *postButton() const { return postBtn; }
    MBookAccountSheet *accountSheet() const;

private:
    struct LineWidgets
    {
        BooksLinePicks picks;
        MText *label = nullptr;
    };

    void redraw();
    QWidget *form();
    QWidget *lineRow(int index);
    void refreshLine(int index);
    void refreshBalance();
    void showFailure();

    ModelPtr<BooksModel> m;
    QString dateText;
    QString details;
    QString ref;
    QList<BookLine> rows{BookLine(), BookLine()};
    std::optional<int> newLine;
    std::optional<QString> failure; // the last post's failure, shown until the next post
    // A post whose answer was lost and whose entry the journal read could not tell:
    // the next press looks for it first.
    std::optional<BooksStore::Unsure> unsure;

    MField *dateBox = nullptr;
    MField *detailsBox = nullptr;
    MField *refBox = nullptr;
    QVBoxLayout *linesBox = nullptr;
    QList<LineWidgets> lineWidgets;
    MText *balance = nullptr;
    MMark *balanceTick = nullptr; // shown while the entry balances
    MText *failureLine = nullptr;
    MLink *addBtn = nullptr;
    MBtn *postBtn = nullptr;
    QPointer<MBookAccountSheet> sheet;
};

#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/books/BookOpenModel.h"
#include "Desktop/Books/BookPage.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Screens/MScreen.h"

#include <QList>
#include <QPointer>
#include <QUuid>

#include <optional>

class MAmount;
class MBookAccountSheet;
class MBtn;
class MField;
class MLink;
class MText;
class QMenu;
class QVBoxLayout;

// The opening balances of the books: what the business had on the day the books
// start, as lines of accounts with a debit or a credit. The balancing line shows
// live what the equity account takes so that the entry balances. With a year the
// save starts the books from 1 January of that year (after a question); with 0
// it corrects the opening of running books. A save that succeeds leaves the page
// while it is still the top of its tab.
class MBookOpen : public BookPage
{
    Q_OBJECT

public:
    MBookOpen(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MBookOpen() override;

    BookOpenModel &model() const { return *m; }
    MField *debitField(int line) const;
    MField *creditField(int line) const;
    QMenu *accountMenu(int line) const;
    QString accountText(int line) const;
    MLink *addLink() const { return addBtn; }
    MBtn *saveButton() const { return saveBtn; }
    // The balancing line's debit and credit as shown ("" when blank).
    QString balanceDebit() const;
    QString balanceCredit() const;
    MBookAccountSheet *accountSheet() const;
    std::optional<int> newFor() const { return newLine; }

    void save();
    void saveConfirmed();
    void openNewAccount(int line);

private:
    struct LineWidgets
    {
        BooksLinePicks picks;
        MText *label = nullptr;
        MText *note = nullptr;
    };

    void redraw();
    QWidget *content();
    QWidget *lineRow(int index);
    void linesChanged();
    void refreshLine(int index);
    void refreshBalance();

    ModelPtr<BookOpenModel> m;
    const MScreen route;
    const QUuid tab; // the tab the page was opened in
    QVBoxLayout *linesBox = nullptr;
    QList<LineWidgets> lineWidgets;
    QList<BookOpenLine> shown; // the lines as the widgets show them
    MAmount *debitSum = nullptr;
    MAmount *creditSum = nullptr;
    MLink *addBtn = nullptr;
    MBtn *saveBtn = nullptr;
    std::optional<int> newLine;
    QPointer<MBookAccountSheet> sheet;
};

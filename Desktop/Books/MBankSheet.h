#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksModel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class MBookAccountSheet;
class MBtn;
class MSheet;
class MText;
class QMenu;
class QVBoxLayout;
class QWidget;

// The sheet that books one bank line not yet in the books: against an account of
// the books, or by linking it to a journal entry already posted that the server
// proposes for the line. A booking shows its toast and calls onDone (even when
// the sheet went meanwhile); closing calls onClose. The sheet never closes
// itself. A new account can be added from the account menu in place of the form.
class MBankSheet : public QObject
{
    Q_OBJECT

public:
    MBankSheet(AppModel &app, BookList::BankLine line, std::function<void()> onClose, std::function<void()> onDone,
               QWidget *layer);
    ~MBankSheet() override;

    // "name" (else "details", else "תנועת בנק") · the signed amount.
    static QString titleOf(const BookList::BankLine &line);

    MSheet *sheet() const;
    MBtn *sendButton() const { return sendBtn; }
    QWidget *picker() const { return pickerBox; } // null while no accounts are held
    QMenu *accountMenu() const { return menu; }
    QString account() const { return accountId; }
    QString accountText() const;
    QList<QWidget *> entryRows() const { return rows; }
    bool busy() const { return sending; }
    MBookAccountSheet *accountSheet() const;

    void pickAccount(const QString &id);
    // The "רישום בספרים" button: books against the chosen account (none: nothing).
    void book();
    // A proposed entry's row: links the line to that entry at once.
    void link(const QString &entryId);
    void openNewAccount();

private:
    void redraw();
    void refreshLabel();
    void send(const QString &account, const QString &entry);

    AppModel &app;
    BookList::BankLine line;
    ModelPtr<BooksModel> m; // the accounts and the entries the line may join
    std::function<void()> onClose;
    std::function<void()> onDone;
    QPointer<MSheet> frame;
    QPointer<MBookAccountSheet> adding;
    QString accountId;
    bool sending = false;
    QPointer<QWidget> body;
    QVBoxLayout *box = nullptr;
    QWidget *pickerBox = nullptr;
    MText *accountLabel = nullptr;
    QMenu *menu = nullptr;
    QList<QWidget *> rows;
    MBtn *sendBtn;
};

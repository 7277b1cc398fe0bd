#pragma once

#include "Core/TaskScope.h"
#include "Core/data/models/Books.h"
#include "Core/ui/books/BooksModel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class MBtn;
class MSheet;
class MText;
class QMenu;
class QVBoxLayout;
class QWidget;

// The sheet that books one bank line not yet in the books: to an account of the
// books, or as part of a journal entry already posted that the server offers for
// the line. A send shows its toast and calls onDone; closing without one calls
// onClose. The sheet never closes itself.
class MBankSheet : public QObject
{
    Q_OBJECT

public:
    MBankSheet(AppModel &app, BookList::BankLine line, std::function<void()> onClose, std::function<void()> onDone,
               QWidget *layer);
    ~MBankSheet() override;

    MSheet *sheet() const;
    MBtn *sendButton() const { return sendBtn; }
    QMenu *accountMenu() const { return menu; }
    QString account() const { return accountId; }
    QString entry() const { return entryId; }
    void pickAccount(const QString &id);
    void pickEntry(const QString &id);
    void send();

private:
    void choicesChanged();
    void refresh();

    AppModel &app;
    BookList::BankLine line;
    ModelPtr<BooksModel> m; // the accounts and the entries the line may join
    std::function<void()> onClose;
    std::function<void()> onDone;
    QPointer<MSheet> frame;
    QString accountId;
    QString entryId;
    MText *accountLabel;
    QMenu *menu;
    QVBoxLayout *entriesBox;
    MBtn *sendBtn;
};

#pragma once

#include "Core/Json.h"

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
    MBankSheet(AppModel &app, JObj line, std::function<void()> onClose, std::function<void()> onDone, QWidget *layer);
    ~MBankSheet() override;

    MSheet *sheet() const;
    MBtn *sendButton() const { return sendBtn; }
    QMenu *accountMenu() const { return menu; }
    QString account() const { return accountId; }
    QString entry() const { return entryId; }
    void pickAccount(const QString &id);
    void pickEntry(const QString &id);
    void send();

    void accountsLoaded(QList<JObj> accounts);
    void entriesLoaded(QList<JObj> entries);

private:
    void refresh();

    AppModel &app;
    JObj line;
    std::function<void()> onClose;
    std::function<void()> onDone;
    QPointer<MSheet> frame;
    QList<JObj> accounts;
    QList<JObj> entries;
    QString accountId;
    QString entryId;
    MText *accountLabel;
    QMenu *menu;
    QVBoxLayout *entriesBox;
    MBtn *sendBtn;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

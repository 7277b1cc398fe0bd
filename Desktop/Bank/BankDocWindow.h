#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Desktop/Bank/BankDialog.h"
#include "Desktop/Bank/BankLayers.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class BankDocModel;
class MRouter;
class MText;
class MSwitch;
class MGreyButton;
class ReportSearchField;
QT_BEGIN_NAMESPACE
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

// A new receipt or invoice-receipt draft from one bank transaction: the user finds
// and picks the client, may change the type (an exempt dealer only gets the types
// it may issue), reads a hint about open invoices, and chooses whether the payer's
// name is remembered for the client. Continue creates the draft, closes the window
// and opens the draft in the editor. The pick is kept in BankMemory, before any
// call, so reopening the window for the transaction picks the same client.
class BankDocWindow : public BankDialog
{
    Q_OBJECT

public:
    BankDocWindow(AppModel &app, MRouter &router, BankTx t, QString type, std::optional<SuggestClient> suggested,
                  std::optional<QString> chosen, std::function<void()> onClose, QWidget *host);
    // The page's request: the transaction, the type asked for and the suggested client.
    BankDocWindow(AppModel &app, MRouter &router, const BankLayers::Making &making, std::optional<QString> chosen,
                  std::function<void()> onClose, QWidget *host);
    ~BankDocWindow() override;

    // The continue button's action: makes the draft and, once it exists, opens it.
    void go();
    void make() { go(); }
    void pickClient(const QString &id);
    void setType(const QString &key);

    const QString &type() const { return kind; }
    std::optional<QString> chosen() const { return pick; }
    std::optional<SuggestClient> suggested() const { return sugg; }
    bool keep() const { return keepPayer; }
    bool busy() const { return creating; }
    QList<Client> shown() const;
    QString hint() const;

    ReportSearchField *search() const { return field; }
    QAbstractButton *clientRow(const QString &id) const;
    QAbstractButton *typeButton(const QString &key) const;
    QAbstractButton *rememberRow() const { return remember; }
    MGreyButton *continueButton() const { return next; }
    MGreyButton *cancelButton() const { return cancel; }
    QString emptyText() const;

private:
    void redraw();
    void fit();

    AppModel &app;
    MRouter &router;
    ModelPtr<BankDocModel> m;
    BankTx t;
    QString kind;
    std::optional<SuggestClient> sugg;
    std::function<void()> onClose;
    QString q;
    std::optional<QString> pick;
    bool keepPayer = true;
    bool creating = false;

    ReportSearchField *field = nullptr;
    QWidget *list = nullptr;
    QVBoxLayout *listCol = nullptr;
    QScrollArea *listScroll = nullptr;
    QScrollArea *formScroll = nullptr;
    qreal room = 600;
    QWidget *typesRow = nullptr;
    MText *hintText = nullptr;
    QAbstractButton *remember = nullptr;
    MSwitch *rememberSwitch = nullptr;
    MText *rememberSub = nullptr;
    MGreyButton *cancel = nullptr;
    MGreyButton *next = nullptr;
    QString emptyShown;
};

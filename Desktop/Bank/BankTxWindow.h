#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"
#include "Desktop/Bank/BankDialog.h"
#include "Desktop/Bank/BankWidgets.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class AppModel;
class BankModel;
class BankTxModel;
class MRouter;
QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

// The window of one bank transaction, laid over the bank page: the signed
// amount, a summary line, the cheques, the business or personal choice, what the
// transaction is linked to and what can be done about it, and on request the
// bank's details. While nothing is linked it offers the server's matches: the
// invoice the money seems to pay (a receipt in one click), part payments, new
// documents, links to an issued document or a recorded expense, or no document
// needed. Every change goes through the page's model; the page hands the window
// the model's current row after each change (setTx) and the window redraws.
// The suggestions are read once per transaction id.
class BankTxWindow : public BankDialog
{
    Q_OBJECT

public:
    struct Inputs
    {
        BankTx t;
        std::optional<CashAccount> account;
        QString accountName;
    };

    BankTxWindow(AppModel &app, MRouter &router, BankModel &m, Inputs in, std::function<void()> onClose,
                 std::function<void(const QString &, const std::optional<SuggestClient> &)> onMake,
                 std::function<void()> onExpense, QWidget *host);
    ~BankTxWindow() override;

    void setTx(Inputs in);
    const BankTx &tx() const { return inputs.t; }
    const std::optional<BankSuggest> &sug() const { return suggestions; }
    QString view() const { return face; }
    void setView(const QString &view);
    bool details() const { return detailsOn; }
    void setDetails(bool on);
    bool busy() const { return making; }

    // The transaction's title: its name, else its description.
    static QString titleOf(const BankTx &t);
    // Whether a debit looks paid by cheque: it carries cheques, or its title says so.
    static bool chequeGuess(const BankTx &t);
    // The summary line under the amount, and the bank-details rows (title, value).
    QString meta() const;
    QList<std::pair<QString, QString>> detailRows() const;
    // The choices while nothing is linked.
    QList<BankOpt> openOptions(bool draftOK) const;
    // Makes a receipt for a suggested invoice and opens it in the editor.
    void receiptOn(const SuggestDoc &d);

    QVBoxLayout *column() const { return col; }

private:
    bool can(const char *key) const;
    void rebuild();
    void loadSuggestions();
    void mainView();
    void unlinkView();
    void linkView(bool docs);
    void stateBlock();
    void openBlock(bool draftOK);
    void optRows(const QList<BankOpt> &opts);
    QWidget *invoiceSug(const SuggestDoc &d);
    QWidget *partSug(const QList<SuggestDoc> &docs);
    void markHandled();
    // Takes off the document or the expense the transaction is linked to.
    void unlinkIt();
    void linkExpense(const QString &expenseId);
    // Links a document; the toast names it as the server's answer does.
    void linkDocument(const QString &documentId);
    void openDocument(const QString &id);

    AppModel &app;
    MRouter &router;
    BankModel &m;
    ModelPtr<BankTxModel> work;
    Inputs inputs;
    std::function<void()> onClose;
    std::function<void(const QString &, const std::optional<SuggestClient> &)> onMake;
    std::function<void()> onExpense;
    std::optional<BankSuggest> suggestions;
    QString suggestedFor;
    QString face = QStringLiteral("main");
    bool detailsOn = false;
    bool making = false;
    BankDialogTop *top = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *content = nullptr;
    QVBoxLayout *col = nullptr;
};

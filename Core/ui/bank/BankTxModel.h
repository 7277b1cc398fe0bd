#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The server work of one transaction's window: the server's matches for the
// transaction, and a receipt made for a suggested invoice. The window owns it
// (ModelPtr); its going cancels both. Main thread.
//
//   ModelPtr<BankTxModel> m(new BankTxModel(app));
//   m->suggest(tx.id, [](const std::optional<BankSuggest> &s) { ... });
class BankTxModel : public QObject
{
    Q_OBJECT

public:
    explicit BankTxModel(AppModel &app);
    ~BankTxModel() override;
    TaskScope &taskScope() { return tasks; }

    // Reads the matches for the transaction (a newer read replaces an older one)
    // and hands them to done; nothing when the read fails. Not called when cancelled.
    void suggest(QString txId, std::function<void(const std::optional<BankSuggest> &)> done);

    // Makes a receipt draft for the suggested invoice, paid by the transaction.
    // done gets the new draft's id, or nothing when it was not made (a refusal's
    // words are toasted; a cancellation or a failure below the server says nothing).
    void receiptFor(const BankTx &tx, const SuggestDoc &invoice, std::function<void(std::optional<QString>)> done);

private:
    AppModel &app;
    TaskScope tasks;
};

#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/Json.h"
#include "Core/ui/LostCreate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppModel;

// The server work of the new document from a bank transaction: the clients to
// pick from and the documents whose open invoices the hint counts (first as the
// recent answers hold them, a long list once decoded off the main thread, then
// as read), the server's suggested client, and the draft made. The window owns
// it (ModelPtr): its going cancels the reads, never the draft. Main thread.
//
//   ModelPtr<BankDocModel> m(new BankDocModel(app));
//   m->load(tx.id, true);                 // clients, suggestion, documents
//   m->make(tx, "receipt", clientId, true, [](std::optional<QString> draft) { ... });
class BankDocModel : public QObject
{
    Q_OBJECT

public:
    explicit BankDocModel(AppModel &app);
    ~BankDocModel() override;
    TaskScope &taskScope() { return tasks; }

    const QList<Client> &clients() const { return clients_; }
    const QList<Doc> &docs() const { return docs_; }

    // Reads the clients, then (ask) the server's suggestion for the transaction,
    // then the documents, in that order; a failed read keeps what was there.
    // Returns at once; a newer load replaces an older one.
    void load(QString txId, bool ask);

    // Makes the draft of the type for the client from the transaction, after
    // remembering the payer's name for the client (remember; a failure there
    // does not hold the draft back). Runs to its end whatever becomes of the
    // model and its window, but makes nothing once another business is open;
    // done gets the draft's id, or nothing when none was made (a refusal's words
    // are toasted). After a make whose answer was lost, another type or client
    // sends that make again first (its key has the server answer with the draft
    // it made, or make it once) and puts the draft now asked for in its place:
    // the line never gets a second draft.
    void make(const BankTx &tx, const QString &type, const QString &clientId, bool remember,
              std::function<void(std::optional<QString>)> done);

Q_SIGNALS:
    void clientsChanged();
    void docsChanged();
    // The server suggests this client, one of clients().
    void suggested(const SuggestClient &client);

private:
    Task<void> loadTask(QString txId, bool ask);

    AppModel &app;
    QList<Client> clients_;
    QList<Doc> docs_;
    bool clientsRead = false; // a load's answer is in: a recalled one is older
    bool docsRead = false;
    // This window's makes, kept between its presses (after a lost answer); shared
    // with a make that outlives the model.
    std::shared_ptr<LostCreate<JObj>> made = std::make_shared<LostCreate<JObj>>();
    TaskScope tasks;
};

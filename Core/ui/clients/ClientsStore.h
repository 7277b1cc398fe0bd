#pragma once

#include "Core/Task.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/ImportRecords.h"
#include "Core/data/records/RentalInput.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/LostCreate.h"
#include "Core/ui/clients/NewClientLogic.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct BankAccount;

// What one opening of the account statement sheet keeps between its presses. An
// e-mail whose answer was lost may have reached the client, and nothing the
// server answers tells which statements went: a later e-mail to the same
// addresses (in any order or case) sends that lost one again as it was, whose key
// has the server mail it once, and says it went as written then, so a corrected
// message is never a second mail. Other addresses get the statement as it is now.
// A lost one is kept until the server answers its key: sent, or refused.
struct StatementOpening
{
    struct Mail
    {
        QString to;
        QString message;
    };
    QList<Mail> lost; // one for each set of addresses
};

// The clients' writes that must finish after the screen that asked for them went
// (the client page, its card and logo row, the statement sheet, the new-client
// sheet, the editor's bank-details offer), and the logo reads of the badges.
//
// Each write runs in the store's tasks to its end, tells the user its outcome by a
// toast where the screen has no place of its own for it, and then calls `done` on
// the main thread with the outcome (the write itself announces what it changed).
// `done` may find its screen gone: it guards what it touches. A failure becomes
// text through userMessage(); a cancelled write or a declined prompt says nothing.
//
//   AppStores::of(app).feature<ClientsStore>().setActive(id, false, [self = QPointer(this)](bool ok, std::optional<QString> why) {
//       if (self)
//           self->activeDone(ok, why);
//   });
class ClientsStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit ClientsStore(AppModel &app);
    // Holds nothing of a business: the writes under way end as they are.
    void forget() override {}

    // Marks the client active again or not active. why: the failure's text (with
    // "השינוי לא נשמר:" before it), none for a failure with nothing to say. After a
    // lost answer the client is read again: the change kept ends as made, one not
    // kept says so.
    void setActive(QString id, bool on, std::function<void(bool ok, std::optional<QString> why)> done);

    // Makes the client a tenant (a lease draft is made) or no longer one (its lease
    // drafts `waiting` are deleted); the last known leases handed over between the
    // screens follow the outcome (the draft or lease made, or the client's drafts
    // gone), then the rentals are read again.
    void setTenant(QString id, bool on, QList<RentalDraft> waiting, std::function<void(bool ok)> done);

    // Saves the client's details as edited on its card.
    void saveDetails(QString id, Client updated, std::function<void(bool ok)> done);

    // Uploads the client's logo (a PNG), or removes it when given nothing.
    void setLogo(QString id, std::optional<QByteArray> png, std::function<void(bool ok)> done);

    // The logo image of a revision as the server sends it; nothing when there is
    // none. Fails as the server call does.
    Task<std::optional<QByteArray>> logo(QString id, qint64 rev);
    // The same read in the store's scope for the logo cache, whose shared fetch
    // waits on it: `got` is called on every path, with nothing after any failure
    // (the next load asks again) or a cancellation.
    void logo(QString id, qint64 rev, std::function<void(std::optional<QByteArray> bytes)> got);

    // Saves the bank details the editor offered to keep. failure: the server's
    // words ("אפשר לנסות שוב." without any); none for a failure with nothing to say.
    void saveBank(QString id, BankAccount bank, std::function<void(bool ok, std::optional<QString> failure)> done);

    // Sends the client's account statement: "email" to the addresses, or "share"
    // for the text a chat message carries (given to done).
    // opening: the sheet's, kept between its presses (StatementOpening).
    void sendStatement(QString id, QString channel, QString to, QString message,
                       std::function<void(bool ok, QString text)> done,
                       std::shared_ptr<StatementOpening> opening = {});

    // ---- The new-client sheet ----
    struct Created
    {
        enum class Kind { made, asleep, failed };
        Kind kind = Kind::failed;
        Client client;                   // made: the record with its id; asleep: the inactive twin
        std::optional<QString> existing; // an occasional client the server picked instead
    };
    // What one opening of the new-client sheet keeps between its saves. A create
    // whose answer was lost may have made the client, so a save of corrected
    // details sends that create again first (which finds the client it made, or
    // makes it once) and saves the details onto it: never a second client. The
    // lease of a tenant so made stays as that create sent it.
    struct CreateOpening
    {
        LostCreate<Client> create;
    };
    // Creates the client, unless (not occasional, with a tax number) an inactive
    // client holds the number: then that one is given back to be woken instead.
    // rental: the lease of a tenant, when wanted. opening: the sheet's, kept
    // between its saves (an occasional client needs none: the server picks one
    // already there).
    void create(Client record, bool occasional, std::optional<NewRental> rental, std::function<void(Created)> done,
                std::shared_ptr<CreateOpening> opening = {});
    // Marks an inactive client active again. error: the server's words, none when
    // it gave none.
    void wake(QString id, std::function<void(bool ok, std::optional<QString> error)> done);

    struct Uploaded
    {
        enum class Kind { review, declined, failed };
        Kind kind = Kind::failed;
        std::optional<ClientsFileReview> review;
        QString error;
    };
    // Uploads a clients file for review (a prompt may be asked first).
    void importFile(QString name, QByteArray data, std::function<void(Uploaded)> done);
    // Commits a reviewed batch and follows it to its end: begun once the server took
    // the commit (the batch is no longer to be dropped), then done. added: the
    // clients were added (done closes the sheet; the toast with the count follows).
    void importCommit(QString batch, std::function<void()> begun, std::function<void(bool added)> done);
    // Drops a batch on the server; nobody waits for it.
    void importCancel(QString batch);
};

#pragma once

#include "Core/Task.h"
#include "Core/data/records/Client.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/home/GuideState.h"

#include <QList>
#include <QString>

#include <optional>

// The first-steps guide of the home screen: its state kept on this device per
// business (GuideState under "guide:<key>"), its revision that tells the home to
// draw it again, the clients it offers, and what it does to the business (its
// legal details written, the guided setup) and the hand-over of a guide begun
// before the account existed, which the session carries into the business it opens.
//
//   const GuideStore &guide = GuideStore::of(app);
//   connect(&guide, &GuideStore::revChanged, this, [this] { render(); });
//   if (!guide.load().later && guide.bizNeeded())
//       ...
//
// Main thread only. Each observed field has a getter and a signal <field>Changed(),
// sent only when the value really changes.
class GuideStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit GuideStore(AppModel &app);
    ~GuideStore() override;

    // The session's guide store.
    static GuideStore &of(const AppModel &app);

    // ---- Observed fields ----
    // Raised whenever the guide's stored state changed in a way the home shows.
    qint64 rev() const { return rev_; }
    // The home's clients list, by which the guide ranks the clients it offers.
    const QList<Client> &clients() const { return clients_; }

    // ---- Commands ----
    // The guide closed: every screen reads again.
    void close();
    // The user put the guide off ("later"): the home shows its short row.
    void postpone();
    // The user took the guide up again from that row: its state, at the step it
    // was left on.
    GuideState resume();
    // Whether the business still lacks its legal details.
    bool bizNeeded() const;
    // The legal details the guide asked for: the setup while they are lacking,
    // else only what changed of them written (nothing when nothing changed).
    Task<void> saveBusiness(QString legalName, QString entity, QString taxId, std::optional<bool> acceptTerms);
    // The setup of the legal details a business lacks; a business already set up
    // counts as done. Then the business, the user and the business list read again,
    // and a business prompt that waits answered yes.
    Task<void> setupBusiness(QString legalName, QString entity, QString taxId, QString email,
                             QString activity, std::optional<bool> acceptTerms);
    // The suffix of the guide's user-defaults key "guide:<key>": "anon" for the
    // guide run signed out without an account, else the open business's id ("").
    QString key() const;
    // The guide state stored under that key, read afresh on every call.
    GuideState load() const;
    // Whether the guide speaks of an invoice (a VAT-charging entity) rather than
    // of a document.
    bool invoice() const;

    // Keeps everything across a change of business and sign-out, as the guide's
    // state is kept on the device per business: the revision only grows, the home
    // hands over the clients of the business it shows, and the switch flag must
    // outlive the forgetting that its own switch of business causes.
    void forget() override {}

Q_SIGNALS:
    void revChanged();
    void clientsChanged();

private:
    // The session carries a guide begun before the account into the business it
    // opens; the home model hands over its clients; tests set the fields.
    friend class AppModel;
    friend class HomeModel;
    friend struct AppModelTest;

    void setRev(qint64 value);
    void setClients(QList<Client> value);

    // A guide begun signed out, handed over at sign-up: kept for the session's
    // resolution to carry, the state it was kept under signed out let go.
    void handOver(const QString &text);
    // Carries the handed-over guide into the business just opened: sets the
    // business up with its details, or switches to (or makes) the business it
    // describes and resolves again there; then keeps it there from its first step.
    Task<void> carry(QString text);
    // The session became ready with nothing to carry: a later carry may switch again.
    void carriedNothing() { switched_ = false; }

    qint64 rev_ = 0;
    QList<Client> clients_;
    // The carry has switched to (or made) its business once: the pass that runs in
    // the business opened after the switch keeps the guide where it lands, and never
    // switches again (a server that opened another business would loop it).
    bool switched_ = false;
};

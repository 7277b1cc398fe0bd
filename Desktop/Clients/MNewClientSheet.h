#pragma once

#include "Core/TaskScope.h"
#include "Core/data/api/RegistryHit.h"
#include "Core/data/records/Client.h"
#include "Core/ui/clients/ClientImportLogic.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/clients/NewClientLogic.h"
#include "Core/ui/clients/NewClientModel.h"
#include "Desktop/Clients/MClientImportSheet.h"
#include "Desktop/Components/MSheet.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class LiftBtn;
class MBtn;
class MClientField;
class MDateField;
class MFormBox;
class MRouter;
class MSelect;
class MSwitch;
class MText;
class QVBoxLayout;

// The sheet in which the user creates one client: name, kind, tax id, contact
// details, address and payment terms; optionally an occasional client (for one
// document) or a tenant with the details of a rental. While a company name is
// typed it proposes business-registry entries; a nine-digit company number is
// looked up and a business the registry lists as not active is warned about.
//
// The main button checks the fields (name, tax id, e-mail, in that order), looks
// for an inactive client with the same tax id (and then offers to reactivate it
// instead) and creates the client at most once through ClientSaveOnce; after a
// create whose answer was lost, corrected details are saved onto the client that
// create made (ClientsStore::CreateOpening). The save
// and the reactivation outlive the sheet: their toast and callbacks still
// follow when the sheet was closed meanwhile. The opener learns the outcome
// only through its callbacks; onClose asks it to remove the sheet.
//
//   auto *sheet = new MNewClientSheet(app, router, query, false, true, close, saved, {}, layer);
class MNewClientSheet : public MSheet
{
    Q_OBJECT

public:
    using ClientFn = std::function<void(const Client &)>;

    MNewClientSheet(AppModel &app, MRouter &router, const QString &initialName, bool allowOccasional, bool tenant,
                    std::function<void()> onClose, ClientFn onSaved, ClientFn onOccasional, QWidget *layer);
    ~MNewClientSheet() override;

    // The suggestions stay this long after the name field loses the focus.
    static constexpr int NAME_BLUR_MS = 150;

    const NewClientFields &fields() const { return f; }
    bool occasional() const { return occ; }
    bool busy() const { return saving; }
    bool taxLeft() const { return left; }
    bool nameFocused() const { return nameOn; }
    const QList<RegistryHit> &hits() const { return found; }
    const std::optional<QString> &warning() const { return warn; }
    const std::optional<Client> &asleep() const { return twin; }
    bool waking() const { return wakeBusy; }
    const QString &wakeError() const { return wakeErr; }
    bool tenantOk() const;
    bool tenantOn() const { return tenantFlag; }

    // The main button's action.
    void save();
    // The twin dialog's reactivate action.
    void wake(const Client &sleeper);
    // Pressing a suggestion row.
    void pickHit(const RegistryHit &hit);
    // Closes the twin dialog; the form stays as it was.
    void closeAsleep();

    // Importing clients from a spreadsheet (users with "data.import"): the head
    // button or a file dropped on the sheet reads the file off the main thread and
    // uploads it; the server's review then stands in place of the form until the
    // sheet closes. Closing cancels a batch not yet committed.
    void pickFile();
    void readFile(const QString &path);
    void cancelImport();
    void commit();
    const std::optional<ClientImportState> &importState() const;
    std::optional<QString> importOpen() const;
    int importRun() const;
    bool importBusy() const;
    bool dropping() const { return dropOn; }
    MClientImportSheet *importSheet() const { return impSheet; }
    LiftBtn *importButton() const { return impBtn; }

    // The views, for tests and pictures.
    MClientField *nameField() const { return nameBox; }
    MClientField *taxField() const { return taxBox; }
    MClientField *phoneField() const { return phoneBox; }
    MClientField *contactField() const { return contactBox; }
    MClientField *emailField() const { return emailBox; }
    MClientField *addrField() const { return addrBox; }
    MSelect *kindSelect() const { return kindPick; }
    MSelect *termsSelect() const { return termsPick; }
    MSwitch *occSwitch() const { return occToggle; }
    MSwitch *tenantSwitch() const { return tenantToggle; }
    MClientField *rentField() const { return rentBox; }
    MSelect *dayPick() const { return dayChoice; }
    MBtn *mainButton() const { return mainBtn; }
    QWidget *suggestionsCard() const { return suggestCard; }
    QWidget *asleepLayer() const { return asleepView; }
    MBtn *wakeButton() const { return wakeBtn; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Hooks;
    static Task<void> runRead(std::shared_ptr<Hooks> hooks, QString path, QString name, int run);
    static void importFailed(const std::shared_ptr<Hooks> &hooks, const QString &name, const QString &text);
    static void cancelOpen(const std::shared_ptr<Hooks> &hooks);
    void showImport();
    void setDropping(bool on);
    bool mayImport() const;
    void hitsFound(const QList<RegistryHit> &hits);
    void numberFound(const std::optional<RegistryHit> &hit);

    QWidget *buildOccBox();
    QWidget *buildTenantBox();
    QWidget *buildIdentity();
    QWidget *buildRent();
    QWidget *buildContact();
    QWidget *buildTerms();
    void changed();
    void refresh();
    void restartSearches();
    void fill(const RegistryHit &hit);
    void showHits();
    void setSaving(bool on);
    void showAsleep();
    void setNameOn(bool on);

    AppModel &app;
    std::shared_ptr<Hooks> hooks;
    // This opening's creates, kept between its saves (after a lost answer).
    std::shared_ptr<ClientsStore::CreateOpening> opening = std::make_shared<ClientsStore::CreateOpening>();
    ModelPtr<NewClientModel> lookups;
    bool allowOcc;
    bool tenantWanted;

    NewClientFields f;
    bool occ = false;
    bool saving = false;
    bool left = false;
    bool nameOn = false;
    int nameFocusSeq = 0;
    int focusName = 0;
    int focusTax = 0;
    int focusEmail = 0;
    QList<RegistryHit> found;
    QString picked;
    std::optional<QString> warn;
    std::optional<Client> twin;
    bool wakeBusy = false;
    QString wakeErr;
    bool tenantFlag = false;
    NewRental rental;
    QString nameKeyNow;
    QString taxKeyNow;
    bool filling = false;

    MClientField *nameBox = nullptr;
    MClientField *taxBox = nullptr;
    MClientField *phoneBox = nullptr;
    MClientField *contactBox = nullptr;
    MClientField *emailBox = nullptr;
    MClientField *addrBox = nullptr;
    MClientField *rentAddrBox = nullptr;
    MClientField *rentBox = nullptr;
    MSelect *kindPick = nullptr;
    MSelect *termsPick = nullptr;
    MSelect *dayChoice = nullptr;
    MDateField *startPick = nullptr;
    MSwitch *occToggle = nullptr;
    MSwitch *tenantToggle = nullptr;
    MText *occNote = nullptr;
    MText *warnText = nullptr;
    QWidget *occCard = nullptr;
    QWidget *tenantCard = nullptr;
    MFormBox *rentCard = nullptr;
    MFormBox *termsCard = nullptr;
    QWidget *suggestCard = nullptr;
    QVBoxLayout *suggestRows = nullptr;
    MBtn *mainBtn = nullptr;
    QWidget *asleepView = nullptr;
    MBtn *wakeBtn = nullptr;
    MText *wakeErrText = nullptr;
    bool dropOn = false;
    LiftBtn *impBtn = nullptr;
    QWidget *dropMark = nullptr;
    QPointer<MClientImportSheet> impSheet;
};

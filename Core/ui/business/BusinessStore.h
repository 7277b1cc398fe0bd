#pragma once

#include "Core/Task.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Me.h"
#include "Core/data/records/Suggestions.h"
#include "Core/ui/FeatureStore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ApiCore;
class DesignImage;

// The open business: its record, catalogue, design with its images and
// suggestions, the business menu and its sheets, and what changes the business:
// opening and reloading it, creating, switching, leaving and reactivating
// businesses, and the sample data's switch. The session (AppModel) makes it as the
// first of its stores and empties it when the business is left; a screen that
// shows the business reads it here and follows its signals.
//
//   const BusinessStore &business = BusinessStore::of(app);
//   connect(&business, &BusinessStore::businessChanged, this, [this] { render(); });
//   if (business.business())
//       title->setText(BusinessStore::displayName(*business.business()));
//
// Main thread only. Each observed field has a getter and a signal <field>Changed(),
// sent only when the value really changes (images signal on every write). Its tasks
// run in its own scope; a switch or a sign-out that ends the business ends its
// loaders.
class BusinessStore : public FeatureStore
{
    Q_OBJECT

public:
    // The business that already holds a tax number the user typed.
    struct TaxIdOwner
    {
        QString id;
        QString name;
        friend bool operator==(const TaxIdOwner &, const TaxIdOwner &) = default;
    };

    explicit BusinessStore(AppModel &app);
    ~BusinessStore() override;

    // The session's business store.
    static BusinessStore &of(const AppModel &app);

    // The design of a store without a business.
    static Design defaultDesign();
    // The business's display name: trade name, else legal name.
    static QString displayName(const Business &business);
    static QString displayName(const BusinessRef &ref);

    // ---- Observed fields ----
    const std::optional<Business> &business() const { return business_; }
    const std::optional<Catalog> &catalog() const { return catalog_; }
    const std::optional<Suggestions> &suggestions() const { return suggestions_; }
    const Design &design() const { return design_; }
    const std::shared_ptr<const DesignImage> &logo() const { return logo_; }
    const std::shared_ptr<const DesignImage> &signature() const { return signature_; }
    qint64 sampleOffSeq() const { return sampleOffSeq_; }
    // The business menu and the new business sheet.
    bool businessMenuOpen() const { return businessMenuOpen_; }
    bool newBusinessOpen() const { return newBusinessOpen_; }
    const std::optional<QString> &newBusinessError() const { return newBusinessError_; }
    bool taxIdTaken() const { return taxIdTaken_; }
    const std::optional<TaxIdOwner> &taxIdYours() const { return taxIdYours_; }
    bool switchingBusiness() const { return switchingBusiness_; }

    // ---- Derived values ----
    // The rentals and lawyers areas, on for the user and the business.
    bool rentalsOn() const;
    bool lawyersOn() const;
    std::optional<QString> openBusinessId() const;
    // The markup the catalog sheet proposes for expense items: its percent and
    // rounding ("none", "10", "90", "1"), kept on this device.
    int catalogPct() const;
    QString catalogRound() const;

    // ---- Commands ----
    void createBusiness(QString legalName, QString tradeName, QString taxId, QString entity);
    // The user, the business, its catalogue and design read again; every screen
    // reads again after it.
    Task<void> reloadBusiness();
    Task<void> loadDesign();
    void refreshDesign();
    Task<std::shared_ptr<const DesignImage>> brandLogoData(QString id);
    void loadSuggestions();
    Task<void> refreshCatalog();
    void switchBusiness(QString id);
    void deactivateBusiness();
    void leaveBusiness();
    Task<std::optional<QString>> activateBusiness(QString id);
    void refreshInactive();
    void closeBusinessSheets();
    // The settings' new business sheet went, however it was closed: opened again,
    // it starts without the last attempt's refusal.
    void newBusinessSheetClosed();
    // The user hid the sample data: off at once, with an undo on the toast.
    void hideSample();
    // An in-place change of the open business: always signals.
    void changeBusiness(const std::function<void(Business &)> &change);

    // The client forgetting its answers keeps the business: the session empties
    // it (clear()) when it is left.
    void forget() override {}

Q_SIGNALS:
    void businessChanged();
    void catalogChanged();
    void suggestionsChanged();
    void designChanged();
    void logoChanged();
    void signatureChanged();
    void sampleOffSeqChanged();
    void businessMenuOpenChanged();
    void newBusinessOpenChanged();
    void newBusinessErrorChanged();
    void taxIdTakenChanged();
    void taxIdYoursChanged();
    void switchingBusinessChanged();

private:
    // The session opens and empties the business; the models of Core/ui write the
    // few fields their work ends in through AppModelWrites, tests through
    // AppModelTest. A view calls a command instead.
    friend class AppModel;
    friend class AppModelWrites;
    friend struct AppModelTest;

    void setBusiness(std::optional<Business> value);
    void setCatalog(std::optional<Catalog> value);
    void setSuggestions(std::optional<Suggestions> value);
    void setDesign(Design value);
    void setLogo(std::shared_ptr<const DesignImage> value);
    void setSignature(std::shared_ptr<const DesignImage> value);
    void setSampleOffSeq(qint64 value);
    void setBusinessMenuOpen(bool value);
    void setNewBusinessOpen(bool value);
    void setNewBusinessError(std::optional<QString> value);
    void setTaxIdTaken(bool value);
    void setTaxIdYours(std::optional<TaxIdOwner> value);
    void setSwitchingBusiness(bool value);
    // The sample data on or off, with its server call; the slogans of the suggestions.
    void setSampleOff(bool off);
    void setSlogans(QList<SloganIdea> ideas);

    // The business of the signed-in user opened: its record, catalogue and design
    // read (the list of the user's businesses beside them), the first screens'
    // lists warmed. Fails with the business's or the catalogue's read.
    Task<void> open(Me user);
    // Empties the business, cancelling its loaders, and closes its sheets.
    void clear();
    // The suggestions dropped, their read cancelled (the business's activity changed).
    void dropSuggestions();

    Task<void> suggestionsJob(QString businessId);
    Task<void> createBusinessTask(QString legalName, QString tradeName, QString taxId, QString entity);
    Task<void> switchTask(QString id, QString name);
    Task<bool> movedAnyway(std::optional<QString> target, QString note);
    Task<void> leaveTask(bool leaving);
    Task<void> sampleTask(bool off, qint64 seq, QString businessId, bool before);

    std::optional<Business> business_;
    std::optional<Catalog> catalog_;
    std::optional<Suggestions> suggestions_;
    Design design_ = defaultDesign();
    std::shared_ptr<const DesignImage> logo_;
    std::shared_ptr<const DesignImage> signature_;
    qint64 sampleOffSeq_ = 0;
    bool businessMenuOpen_ = false;
    bool newBusinessOpen_ = false;
    std::optional<QString> newBusinessError_;
    bool taxIdTaken_ = false;
    std::optional<TaxIdOwner> taxIdYours_;
    bool switchingBusiness_ = false;
    QHash<QString, std::shared_ptr<const DesignImage>> brandLogos;
    ApiCore &api;
};

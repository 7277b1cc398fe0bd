#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/rentals/RentalFormModel.h"

#include <QWidget>

class AppModel;
class MBtn;
class MDateField;
class MEveryChips;
class MField;
class MKindChips;
class MPage;
class MRouter;
class MScreen;
class MSelect;
class MSwitch;
class MText;

// The rental form of a route: a new lease (empty id, from what the rentals
// screens handed over: a draft, a building's unit, the offer), or the lease of
// the id to edit. Five cards (the property, the tenant, the rent, the contract,
// every month) write straight into the model's values; the save button is
// offered by the model's rule. A save answered with a draft lands on the
// tenant's client page (rent tab), one answered with a lease on its lease card,
// in the form's place.
class MRentalForm : public QWidget
{
    Q_OBJECT

public:
    MRentalForm(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MRentalForm() override;

    RentalFormModel &model() const { return *m; }
    MPage *framePage() const { return page; }
    MBtn *saveButton() const { return saveBtn; }
    MField *field(const QString &name) const; // "address", "description", "size", "rent", "openDebt", "guaranteeKind", "guaranteeAmount"
    MSelect *select(const QString &name) const; // "client", "payDay", "payMethod", "firstMonth", "type"
    MSwitch *toggle(const QString &name) const; // "vat", "autoDraft", "remind"
    MKindChips *kindChips() const { return kinds; }
    MEveryChips *everyChips() const { return every; }
    MDateField *dateField(const QString &name) const; // "startsOn", "endsOn"

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *content();
    QWidget *propertyCard();
    QWidget *tenantCard();
    QWidget *rentCard();
    QWidget *contractCard();
    QWidget *monthCard();
    QWidget *switchRow(const QString &title, MSwitch *sw);
    void edit(const std::function<void(RentalInput &)> &change);
    void pickKind(const QString &kind);
    void rebuild();
    void sync();
    void syncClients();

    AppModel &app;
    MRouter &router;
    ModelPtr<RentalFormModel> m;
    MPage *page;
    QWidget *body = nullptr;
    MBtn *saveBtn = nullptr;
    MText *errorLine = nullptr;
    MText *kindHint = nullptr;
    MText *payLine = nullptr;
    MKindChips *kinds = nullptr;
    MEveryChips *every = nullptr;
    QWidget *vatRow = nullptr;
    QWidget *draftRow = nullptr;
    QWidget *remindRow = nullptr;
    QHash<QString, MField *> fields;
    QHash<QString, MSelect *> selects;
    QHash<QString, MSwitch *> switches;
    QHash<QString, MDateField *> dates;
    bool syncing = false;
};

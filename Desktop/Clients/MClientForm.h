#pragma once

#include "Core/data/records/Client.h"
#include "Core/ui/clients/ClientFormValues.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class LiftBtn;
class MClientLogoRow;
class MClientField;
class MSelect;
class MText;
class QGridLayout;

// The editable client card of the client page's contact tab: name, kind, tax id,
// address, contact, phone, e-mail, payment terms, currency and bank account, saved
// in one request. The unsaved values belong to the page (they survive a switch of
// tabs): the form reads them through `edits` and writes them through `setEdits`,
// which it hands nothing once every field is back at the client's own value.
//
//   auto *form = new MClientForm(app, client, [this] { return edits; },
//                                [this](auto v) { edits = v; }, [this](const Client &c) { ... });
class MClientForm : public QWidget
{
    Q_OBJECT

public:
    using Edits = std::optional<ClientFormValues>;

    // logoChanged goes to the logo row: called after the client's logo was
    // uploaded or removed.
    MClientForm(AppModel &app, const Client &client, std::function<Edits()> edits, std::function<void(Edits)> setEdits,
                std::function<void(const Client &)> onSaved, std::function<void()> logoChanged = {},
                QWidget *parent = nullptr);

    // The values shown: the page's edits, else the client's own.
    ClientFormValues shown() const;
    bool hasChanges() const;
    bool busy() const { return saving; }
    bool taxLeft() const { return left; }
    void save();
    // Drops the edits.
    void cancel();

    MClientField *field(const QString &key) const;
    MSelect *kindSelect() const { return kindPick; }
    MSelect *termsSelect() const { return termsPick; }
    MSelect *currencySelect() const { return curPick; }
    MText *taxLabel() const { return taxCaption; }
    LiftBtn *saveButton() const { return saveBtn; }
    LiftBtn *cancelButton() const { return cancelBtn; }
    MClientLogoRow *logo() const { return logoRow; }

private:
    void write(const ClientFormValues &values);
    void fill(const ClientFormValues &values);
    void restate();
    MClientField *text(const QString &key, bool ltr, const QString &placeholder = QString());
    void row(QGridLayout *grid, const QString &label, QWidget *control, MText **caption = nullptr);
    void spokenRow(QWidget *control, const QString &label);

    AppModel &app;
    Client client;
    std::function<Edits()> edits;
    std::function<void(Edits)> setEdits;
    std::function<void(const Client &)> onSaved;
    bool saving = false;
    bool left = false;
    bool showing = false;
    int focusName = 0;
    int focusTax = 0;
    int focusEmail = 0;

    QList<QPair<QString, MClientField *>> fields;
    MSelect *kindPick = nullptr;
    MSelect *termsPick = nullptr;
    MSelect *curPick = nullptr;
    MText *taxCaption = nullptr;
    LiftBtn *saveBtn = nullptr;
    MClientLogoRow *logoRow = nullptr;
    LiftBtn *cancelBtn = nullptr;
};

// The read-only client card, for a user who may not edit clients.
class MClientDetails : public QWidget
{
    Q_OBJECT

public:
    // With the model, the top is the logo row (not editable); without, the badge.
    explicit MClientDetails(const Client &client, QWidget *parent = nullptr);
    MClientDetails(AppModel &app, const Client &client, QWidget *parent = nullptr);

    // The value texts in their order, as shown.
    QStringList values() const;

private:
    void build(const Client &client, QWidget *top);

    QList<MText *> shownValues;
};

#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/CaseInput.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/LostCreate.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class AppModel;

// The case form: a new case (the empty id) or an edit of one. It starts from
// the case the lawyers' store hands over for this id, else (a new case) from the
// suggestion or offer waiting there, else blank; an edit route whose case the
// store does not hold reads the case first (loading() meanwhile, readError() when
// that fails, reload() to try again), so an edit never turns into a create. The clients and the
// office's lawyers are read once; with two or more lawyers an hourly case starts
// with a rate row for the first one.
//
// The conflict check runs 450 ms after the last change of client or opposing
// party (on the task layer's clock, one run at a time); a failed check keeps the
// findings shown; the form asks before it saves a case past a warning. save()
// sends the request copy (caseRequestCopy) through the cases store
// (CasesStore::saveCase), so leaving the form does not stop the write, and its
// outcome still reaches the store, the cases list and the toast; saved() tells a
// live form which case to show. A new case's create whose answer was lost may
// have made the case: the same form saved again is that create again (made once
// by its key), and a form changed since sends that create first and is saved
// onto the case it made, so a corrected name or rate never makes a second case.
//
// Setters signal only real changes. Main thread only.
class CaseFormModel : public QObject
{
    Q_OBJECT

public:
    CaseFormModel(AppModel &app, QString id);

    TaskScope &taskScope() { return tasks; }

    const QString &id() const { return id_; }
    const CaseInput &input() const { return input_; }
    void setInput(CaseInput value);
    const std::optional<LegalCase> &base() const { return base_; }
    const QSet<QString> &locked() const { return locked_; }
    const QList<Client> &clients() const { return clients_; }
    // The clients the client choice offers for the search typed above it (by name,
    // tax id, phone or e-mail; archived ones only when chosen), the chosen one kept.
    QList<Client> clientChoice() const;
    const QString &clientQuery() const { return clientQuery_; }
    void setClientQuery(QString query);
    // A client made from the form ("+ לקוח חדש") joins its choice, chosen.
    void addClient(const Client &client);
    bool mayAddClient() const; // "clients.edit"
    const QList<CaseConflict> &conflicts() const { return conflicts_; }
    const QList<Lawyer> &lawyers() const { return lawyers_; }
    const std::optional<QString> &error() const { return error_; }
    bool busy() const { return busy_; }
    bool addingRate() const { return addingRate_; }
    void setAddingRate(bool value);
    // An edit route reading its case, and the words of a failed read.
    bool loading() const { return loading_; }
    const std::optional<QString> &readError() const { return readError_; }

    bool patur() const;
    bool canSave() const;
    bool mayRemind() const; // "clients.edit"
    // The late-reminder switch turned: dropped without "clients.edit".
    void setRemind(bool on);

    // Runs once per form: fills the form, reads what it offers.
    void load();
    // After a failed read of the case: reads it again, then what the form offers.
    void reload();
    void save();

Q_SIGNALS:
    void changed();
    // The save's answer named this case; the form's place goes to its page.
    void saved(const QString &caseId);

private:
    void take(const LegalCase &c);
    void restartCheck();
    Task<void> fill(bool reading);
    Task<void> read();
    Task<void> lookups();
    Task<void> checkConflicts();

    AppModel &app;
    QString id_;
    CaseInput input_;
    std::optional<LegalCase> base_;
    QSet<QString> locked_;
    QList<Client> clients_;
    QString clientQuery_;
    QList<CaseConflict> conflicts_;
    QList<Lawyer> lawyers_;
    std::optional<QString> error_;
    // A create whose answer was lost, then the case it made.
    LostCreate<CaseInput> create_;
    bool busy_ = false;
    bool started = false;
    bool addingRate_ = false;
    bool loading_ = false;
    std::optional<QString> readError_;
    QString checkedKey;
    TaskScope tasks;
};

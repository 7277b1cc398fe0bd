#pragma once

#include "Core/data/records/CaseInput.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/cases/CaseHandOver.h"

#include <QString>

#include <functional>
#include <optional>

// The legal cases area of the open business: its page of cases, the offer to
// switch the area on while it is off, and what its screens hand to each other.
//
// A case write's answer goes into the held page (takeCase()), so that the list
// shows the saved case without reading every case again. The writes whose answer
// is taken so run as the store's (ApiChange::writtenBy(&store, ...)): the cases
// list, which follows the held page, lets their announcement pass; every other
// screen reads as usual.
class CasesStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit CasesStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<CasesPage> &cases() const { return cases_; }
    void setCases(std::optional<CasesPage> value);
    const std::optional<CaseOffer> &caseOffer() const { return caseOffer_; }
    void setCaseOffer(std::optional<CaseOffer> value);
    // What the lawyers' screens hand to each other (the case to edit, the case
    // last shown, the running timer, what a new case starts from...).
    CaseHandOver &shared() { return shared_; }
    const CaseHandOver &shared() const { return shared_; }

    void loadCases(bool force);
    // The user still works on the case: the running timer confirmed on the server.
    void keepTimer();
    void loadCaseOffer();
    void closeCaseOffer();
    // Switches the area on or off on the server, then reloads what it shows.
    Task<void> setLawyersOn(bool on);

    // ---- Case writes ----
    // The case a write answered with goes into the held page: in place of the
    // case with its id, or first, where the server lists a new case; the page's
    // sums and open flags follow its figures. The alerts read with the page may
    // be behind it now, so a load that is not forced reads the page again.
    // Nothing while no page is held: the list reads one when it shows.
    void applyCase(const LegalCase &c);
    // The answer's case into the held page (applyCase()); an answer without it
    // has the case of that id read alone and applied (none: nothing to read).
    void takeCase(const CaseReply &reply, const QString &caseId);
    // Reads the one case and applies it; a failure leaves the page as it was.
    void readCase(const QString &caseId);
    // Saves the case form as sent (caseRequestCopy): a new case, or the case of
    // the id given. Runs in the store's tasks to its end, whether the form stays
    // or not: the saved case becomes the case last shown and goes into the held
    // page, the form's hand-over is emptied, a first case switches the area on,
    // and "התיק נשמר" is told. done: the saved case's id (none when the answer
    // names none), or the failure's words (none for a cancellation) and whether
    // the write may have been made all the same (its answer lost). lost: the form
    // of a create whose answer was lost, sent again first (its key makes it once,
    // and the server answers with the case it made) for the form to be saved onto
    // that case, whose id goes to madeFirst as soon as it is known.
    using Saved = std::function<void(bool ok, std::optional<QString> caseId, std::optional<QString> failure,
                                     bool unknown)>;
    void saveCase(std::optional<QString> editing, CaseInput form, Saved done, std::optional<CaseInput> lost = {},
                  std::function<void(const QString &)> madeFirst = {});

    // Forgets what was loaded for the business and what its screens handed
    // over (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void casesChanged();
    void caseOfferChanged();

private:
    qint64 casesAt = DISTANT_PAST;
    std::optional<QString> caseOfferBiz;
    std::optional<CasesPage> cases_;
    std::optional<CaseOffer> caseOffer_;
    CaseHandOver shared_;
};

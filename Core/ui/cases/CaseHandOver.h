#pragma once

#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

#include <QObject>
#include <QString>

#include <optional>

// What the lawyers' screens hand to each other: the case the case form edits,
// the case last shown (so that its page opened again draws at once), the running
// work timer as the server last told it, the offer or suggestion the next new
// case starts from, whether the timer's "still on the case?" question is open,
// and the tab the next case page opens on. One per business session: it belongs
// to CasesStore, which empties it (clear()) wherever it forgets the business, so
// nothing of one business shows in another.
//
// Every setter compares the whole value with the one it holds (records field by
// field, two empties equal) and signals only a real change.
class CaseHandOver : public QObject
{
    Q_OBJECT

public:
    CaseHandOver() = default;

    const std::optional<LegalCase> &edit() const { return edit_; }
    void setEdit(std::optional<LegalCase> value);
    const std::optional<LegalCase> &one() const { return one_; }
    void setOne(std::optional<LegalCase> value);
    const std::optional<CaseTimer> &timer() const { return timer_; }
    void setTimer(std::optional<CaseTimer> value);
    const std::optional<CaseOffer> &prefill() const { return prefill_; }
    void setPrefill(std::optional<CaseOffer> value);
    const std::optional<CaseSuggest> &suggest() const { return suggest_; }
    void setSuggest(std::optional<CaseSuggest> value);
    bool asking() const { return asking_; }
    void setAsking(bool value);
    const std::optional<QString> &tab() const { return tab_; }
    void setTab(std::optional<QString> value);

    // Every field empty again, each signalling when it held something.
    void clear();

    // Raises the check-in question once per check of the running timer: when it
    // has run long enough since its start or its last confirmation (nowMs is the
    // wall clock). True when it asked now.
    bool askIfDue(qint64 nowMs);

Q_SIGNALS:
    void editChanged();
    void oneChanged();
    void timerChanged();
    void prefillChanged();
    void suggestChanged();
    void askingChanged();
    void tabChanged();

private:
    std::optional<LegalCase> edit_;
    std::optional<LegalCase> one_;
    std::optional<CaseTimer> timer_;
    std::optional<CaseOffer> prefill_;
    std::optional<CaseSuggest> suggest_;
    bool asking_ = false;
    std::optional<QString> tab_;
    QString askedFor; // the timer check last asked about
};

#pragma once

#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/CaseSheets.h"
#include "Core/ui/cases/TrustRules.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The deposit and withdrawal sheet's state and server work. The form starts
// with today's date in Israel and the notice to the client
// on; a prefill is copied once, while no kind is chosen. save() runs the checks
// (the first failure goes to error()) and sends the movement; attach() uploads
// the signed fee agreement and reads the case again. Both run apart from the
// sheet: closing it stops neither, their toasts still show and their answers
// still reach the callbacks given, which the opener guards.
//
// A movement whose answer was lost may have been recorded: the sheet says so,
// stays busy and reads the case again. When the case holds it, the sheet ends as
// done (its toast, the answer to the callback with the case read and the drafts
// the offset opened); when not, the sheet takes the case's figures, keeps what was
// typed and says it was not recorded, and a press sends the same values under the
// same key. When that read fails too, a press reads again before it sends anything.
//
// Setters signal only real changes. Main thread only.
class TrustModel : public CaseSheetModel
{
    Q_OBJECT

public:
    TrustModel(AppModel &app, LegalCase x, bool deposit, QString kind0);

    const TrustForm &form() const { return f; }
    void setForm(TrustForm value);
    bool checked() const; // the per-purpose switch

    // The prefill, when no kind is chosen yet.
    void prefill(const QString &kind, const QString &purpose, const QString &amount, const QString &party);
    // A kind chip: the offset amount goes back to the proposed one.
    void pickKind(const QString &kind);

    void save(std::function<void(const CaseReply &)> onDone);
    // The picked file's bytes (read off the main thread by the caller) and name.
    void attach(QByteArray bytes, QString name, std::function<void(const CaseReply &)> onCase);

private:
    void send(std::function<void(const CaseReply &)> onDone);

    TrustForm f;
};

// The sheet of one recorded movement: its cancellation by a counter entry (the
// reason required) and its deposit confirmation. The requests run apart from
// the sheet; the cancellation's toast and answer follow even after it closed.
class TrustLineModel : public CaseSheetModel
{
    Q_OBJECT

public:
    TrustLineModel(AppModel &app, LegalCase x, CaseMove m);

    const CaseMove &move() const { return m; }
    bool canUndo() const;
    const QString &why() const { return why_; }
    void setWhy(const QString &value);

    // A cancellation whose answer was lost ends as the deposit sheet's movement
    // does (see TrustModel): the case read again tells whether it was made.
    void reverse(std::function<void(const CaseReply &)> onDone);
    using Saver = std::function<void(const QByteArray &bytes, const QString &name)>;
    void ack(Saver save);

private:
    void send(std::function<void(const CaseReply &)> onDone);

    CaseMove m;
    QString why_;
};

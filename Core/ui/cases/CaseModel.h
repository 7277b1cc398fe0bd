#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/CaseRules.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The page of one case: the case the lawyers' store holds for this id drawn at
// once, then read again whenever the page shows or the lawyers' data changes on
// the server; every answer of an action replaces the case (here and in the
// store) and empties the held cases page, so the list reads it again. A case the
// server does not know sends the page back (goneBack()); a failed first read
// shows its words, a failed later one leaves the case as it was.
//
// The page's state: the tab shown, the sheet open over it (its key, see
// caseSheetFor()), the trust movement open or being deleted, the values the trust
// sheet opens with, and whether an action runs (busy).
class CaseModel : public QObject
{
    Q_OBJECT

public:
    // Takes the store's case when it is this one, and the tab the store asks for
    // (the request consumed either way).
    CaseModel(AppModel &app, QString id);

    TaskScope &taskScope() { return tasks; }

    const QString &id() const { return id_; }
    const std::optional<LegalCase> &lcase() const { return k; }
    const std::optional<QString> &error() const { return error_; }
    const QString &tab() const { return tab_; }
    void setTab(const QString &value);
    // The tab drawn: the one chosen when the case has it, else "work".
    QString shownTab() const;
    const QString &sheet() const { return sheet_; }
    void setSheet(const QString &value);
    const std::optional<CaseMove> &delMove() const { return delMove_; }
    void setDelMove(std::optional<CaseMove> value);
    const std::optional<CaseMove> &lineMove() const { return lineMove_; }
    void setLineMove(std::optional<CaseMove> value);
    const std::optional<CasePrefill> &prefill() const { return prefill_; }
    bool busy() const { return running > 0; }
    // The user may draft ("documents.draft"), and may change this case: may
    // draft, and the case is open.
    bool canDraft() const;
    bool edit() const;
    // Whether the running timer is this case's.
    bool timing() const;
    bool lawyersChecked() const;

    void load();
    // Takes the answer of an action: its case replaces the shown one.
    void apply(const CaseReply &reply);
    // Runs an action of the page: busy while it runs; a failure shows the
    // server's words or "לא נשמר. אפשר לנסות שוב." as a toast.
    void act(std::function<Task<void>()> job);

    // ---- Actions ----
    void toggleTimer();
    void closeCase();
    void reopen();
    void deleteMove();
    void deleteTime(const QString &timeId);
    void deleteCost(const QString &costId);
    void reach(const QString &stepId);
    // The client's trust statement and the settlement report: fetched, then
    // handed to save with the name they are offered under.
    using Saver = std::function<void(const QByteArray &bytes, const QString &name)>;
    void statement(Saver save);
    void report(const QString &fileId, Saver save);

    // ---- The details tab (CaseFiles.cpp) ----
    // Saves one switch of the case ("remind", "trustOn" or "pageTrust"), the
    // rest of the form taken from the latest case, so a later switch never
    // carries back a value an earlier one changed.
    void setFlag(const QString &field, bool on);
    // A file of the case: saved where the user says, removed, or several added
    // one after another (the list follows at once; the last failure is told).
    void download(const CaseFile &file, Saver save);
    void removeFile(const QString &fileId);
    void addFiles(const QStringList &paths);

    // ---- What the sheets answer ----
    void closeSheet();
    // The case form is to edit this case.
    void editing();
    // A sheet ended with an answer: applied, the sheet closed; the issue, trust
    // and settlement sheets then open the first document made.
    void sheetDone(const CaseReply &reply);
    void settleTransfer(const QString &amount);
    void moveDone(const CaseReply &reply);
    void moveDoc(const QString &docId);

Q_SIGNALS:
    void changed();
    void goneBack();
    void openDoc(const QString &docId);

private:
    Task<void> read();
    Task<void> upload(QString caseId, QStringList paths);
    Task<void> fetch(std::function<Task<std::optional<QByteArray>>()> download, QString name,
                     QString notFound, QString failed, Saver save);

    AppModel &app;
    QString id_;
    std::optional<LegalCase> k;
    std::optional<QString> error_;
    QString tab_ = QStringLiteral("work");
    QString sheet_;
    std::optional<CaseMove> delMove_;
    std::optional<CaseMove> lineMove_;
    std::optional<CasePrefill> prefill_;
    int running = 0;
    TaskScope tasks;
};

#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace LocalFile {
enum class Failure;
}

class AppModel;

// The state of one opening of a work sheet of a case: whether a write runs, the
// failure shown under the form. A success clears that line, shows its toast and
// hands the reply to onDone; a failure keeps what the user typed. A retry of the
// same values after a lost answer is made once: its write carries the key of its
// content (the transport's keyed rows), and changed values are a write of their own.
class CaseSheetModel : public QObject
{
    Q_OBJECT

public:
    CaseSheetModel(AppModel &app, LegalCase x);

    const LegalCase &lcase() const { return x; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    TaskScope &taskScope() { return tasks; }
    // A file picked for the sheet was refused by its check (over the limit, or
    // no regular file): said under the form, nothing sent.
    void refused(LocalFile::Failure failure);

    std::function<void(const CaseReply &)> onDone;

Q_SIGNALS:
    void changed();

protected:
    void setBusy(bool on);
    void setError(std::optional<QString> text);
    // The failure's words under the form (the server's, or the error's own).
    void failed(std::exception_ptr error);
    // A check that stops the sheet before anything is sent: its words under the form.
    void fail(const QString &text) { setError(text); }
    // A write failed: busy no more, and the failure's text (none when it was
    // cancelled, which leaves the line as it was) under the form; one signal for both.
    void finish(const std::optional<QString> &text);
    // A write went through: busy no more, and the line under the form cleared.
    void succeeded();

    // What a write whose answer was lost made in the case read again: the reply to
    // end the sheet with when the case holds what it sent, none when it does not.
    using MadeIn = std::function<std::optional<CaseReply>(const CaseReply &read)>;
    // A write's answer was lost, so it may have been made: its words under the form,
    // and the sheet busy while it reads the case again. When the case holds the
    // write, the sheet ends as its answer would have ended it (the toast, `done`
    // with the reply); when not, it keeps what was typed and says it was not
    // recorded; when that read fails too, it says it cannot tell, and the next
    // press reads again before it sends anything (unsure(), check()).
    void lostAnswer(const std::optional<QString> &text, MadeIn made, std::function<void(const CaseReply &)> done,
                    std::function<QString(const CaseReply &)> toast);
    // A lost write whose outcome is not known yet.
    bool unsure() const { return lost_.has_value(); }
    // Reads the case again for the lost write (busy meanwhile); `then` runs, still
    // busy, when it shows the write not made: a press's own write.
    void check(std::function<void()> then);
    // A press's write: `send` runs at once, busy; while a lost write's outcome is
    // unknown, only once the case read again shows that write not made (check()).
    void sendOrCheck(std::function<void()> send);

    AppModel &app;
    LegalCase x;
    bool busy_ = false;
    std::optional<QString> error_;

private:
    struct LostWrite
    {
        MadeIn made;
        std::function<void(const CaseReply &)> done;
        std::function<QString(const CaseReply &)> toast;
    };
    std::optional<LostWrite> lost_;

protected:
    TaskScope tasks;
};

// Hours recorded by hand: the office's lawyers read when the sheet opens.
class HoursSheetModel : public CaseSheetModel
{
    Q_OBJECT

public:
    HoursSheetModel(AppModel &app, LegalCase x);

    const QList<Lawyer> &lawyers() const { return lawyers_; }
    const QString &who() const { return who_; }
    void setWho(const QString &id);
    void load();
    void save(const QString &hours, const LocalDate &date, const QString &desc);

private:
    void send(const JObj &body);

    QList<Lawyer> lawyers_;
    QString who_;
};

// A court fee or office cost, with its voucher file sent under the cost the
// server made. A voucher is taken only when it is a regular file within 20 MiB,
// checked when picked and read when the cost is added, both in the thread pool.
class CostSheetModel : public CaseSheetModel
{
    Q_OBJECT

public:
    CostSheetModel(AppModel &app, LegalCase x);

    const QString &filePath() const { return file; }
    QString fileName() const;
    // The file panel's answer: a path (taken once its check in the pool passed;
    // the error line says why not), or empty when cancelled.
    void pick(const QString &path);
    // Whether the add waits for a voucher (the fuller rules, the client's name).
    bool needVoucher(bool client) const;
    // Adds the cost, then its voucher. A cost added whose voucher then failed is
    // not added again when saved once more, whatever its figures say now: only
    // the voucher goes, as the same upload (the transport's key), so it is stored
    // once. A cost or a voucher whose answer was lost is looked for in the case
    // read again (lostAnswer()); a cost found has its voucher sent under it.
    void save(const JObj &body);

private:
    void send(const JObj &body);
    // The case read after a voucher's answer was lost holds it: a file it did not
    // hold, under the cost.
    MadeIn voucherMade(const QString &cost) const;

    struct Added
    {
        JObj body;
        QString expenseId;
    };
    QString file;
    quint64 picks = 0; // grows with every pick: an older check's answer is dropped
    std::optional<Added> added; // the cost this sheet made, while its voucher is still to go
};

// Billing a case: one request that makes its drafts.
class IssueSheetModel : public CaseSheetModel
{
    Q_OBJECT

public:
    using CaseSheetModel::CaseSheetModel;
    void go(const JObj &body, qsizetype expected = 0);

private:
    void send(const JObj &body);
};

// The client's private page link. The link lives only here, never in a store,
// a log or a toast.
class PageSheetModel : public CaseSheetModel
{
    Q_OBJECT

public:
    PageSheetModel(AppModel &app, LegalCase x);

    bool fresh() const { return fresh_; }
    const QString &url() const { return url_; }
    const QString &until() const { return until_; }
    const QString &phone() const { return phone_; }
    QString office() const;
    // Finds the client's phone, and makes a link when one is to be made.
    void run();
    void newLink();
    void linksOff();

    std::function<void(const std::optional<CaseReply> &)> onChanged;
    std::function<void()> onClose;

private:
    Task<void> opening();

    bool fresh_ = false;
    QString url_;
    QString until_;
    QString phone_;
};

// The clock stopped at the time the user names (the still-at-work question).
class StillSheetModel : public QObject
{
    Q_OBJECT

public:
    StillSheetModel(AppModel &app, CaseTimer t);

    const CaseTimer &timer() const { return t; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    // The first value of the stop field: the time of day now.
    QString at0() const;
    qint64 startMs() const;
    void stopAt(const QString &typed);
    TaskScope &taskScope() { return tasks; }

    std::function<void(const CaseReply &)> onStopped;

Q_SIGNALS:
    void changed();

private:
    AppModel &app;
    CaseTimer t;
    qint64 opened;
    bool busy_ = false;
    std::optional<QString> error_;
    TaskScope tasks;
};

// The answers of the still-at-work question over the cases list: closed, kept
// on (confirmed on the server), or stopped at a time (the reply folded in).
void stillStopped(AppModel &app, const CaseReply &reply);

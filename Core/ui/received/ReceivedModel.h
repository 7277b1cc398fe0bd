#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/expenses/ExpPick.h"
#include "Core/ui/expenses/ReceiptBatchLogic.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppModel;

// The state of the received-documents page: the received messages as last
// loaded, the pick, the open paper, the pending question and the busy flags, with
// the lists derived from them and the page's four writes.
//
// Loading: one load at a time, on start, on bumpReload() and on every change of
// the expenses announced (AppChanges::onChange); a newer load cancels the older.
// A failed load keeps the list shown. A run of writes holds the announcements
// back (AppChanges::Hold): the list reads once, at the run's end.
// Writes (save, approve, remove, join) run one request at a time in list order,
// go on after a failed item and are never cancelled: each run holds the model
// (made with std::make_shared) until it ends, even when the page has gone.
//
//   auto received = std::make_shared<ReceivedModel>(app);
//   connect(received.get(), &ReceivedModel::changed, view, &View::render);
//   received->start();
class ReceivedModel : public QObject, public std::enable_shared_from_this<ReceivedModel>
{
    Q_OBJECT

public:
    explicit ReceivedModel(AppModel &app);
    ~ReceivedModel() override;

    // Starts loading and follows the changes of the expenses; stop() ends both
    // (the page goes away), while the runs go on.
    void start();
    void stop();

    // ---- state ----
    const std::optional<QList<MailGroup>> &groups() const { return groups_; }
    const std::optional<QString> &error() const { return error_; }
    qint64 reload() const { return reload_; }
    const std::optional<MailItem> &open() const { return open_; }
    ExpPick &pick() { return pick_; }
    const ExpPick &pick() const { return pick_; }
    const QString &asking() const { return asking_; }
    bool acting() const { return acting_; }
    bool saving() const { return saving_; }
    const QString &listErr() const { return listErr_; }

    void setGroups(QList<MailGroup> groups); // for tests and the bench
    // Counts a reload and reads the list again.
    void bumpReload();
    void setOpen(std::optional<MailItem> item);
    void setAsking(QString asking);

    // ---- derived once per change of the list, the pick or the saving, then
    // read as often as a draw asks (the copies share the cached lists) ----
    QList<MailItem> waiting() const;
    QHash<QString, DocState> states() const;
    QList<MailItem> ready() const;
    QStringList choosable() const;
    QList<MailItem> picked() const;
    // Whether a row may be picked now.
    bool can(const MailItem &item) const;
    // "{0} מתוך {1}" numbers of the open paper among the waiting ones (none when
    // it is not waiting).
    std::optional<std::pair<int, int>> openPlace() const;

    // ---- gestures ----
    // A plain click on a row: toggles while something is picked; else opens it
    // (a saved paper only with its expense; a paper still read only says so).
    void click(const MailItem &item);
    void longPress(const MailItem &item);
    void tickClick(const MailItem &item);
    // The pick menu's entries and the confirmation.
    void menuDelete();
    void menuOk();
    void menuJoin();
    void confirm();
    // The editor closed (saved: after a save, whose announcement reads the list
    // again; else the list is read again here).
    void editorDone(bool saved);

    // ---- writes ----
    void save(QList<MailItem> items, int stay);
    void approve(QList<MailItem> items);
    void remove(QList<MailItem> items);
    void join(QList<MailItem> items);

    // The expense one received paper becomes. A paper saved again after a lost
    // answer is the same create: keyed by its content where it is sent.
    static ExpenseInput inputOf(const MailItem &item);

Q_SIGNALS:
    void changed();

private:
    void load();
    void setSaving(bool on);
    void setActing(bool on);
    void setListErr(QString text);
    void prune();
    // The lists derived from groups_, made on the first read after a change (a
    // long list read from the server comes with them, made in the pool); what
    // may be picked apart, since it also follows saving_, and the picked papers
    // apart, since the pick changes alone.
    struct Derived
    {
        QList<MailItem> waiting;
        QHash<QString, DocState> states;
        QHash<QString, qsizetype> place; // id -> its first place in waiting
        QList<MailItem> ready;

        static Derived of(const QList<MailGroup> &groups);
    };
    const Derived &derived() const;
    void show(QList<MailGroup> groups, std::optional<Derived> made);
    void forget();
    // Counts a reload after a run; the list reads again unless a write of the
    // run was announced (which reads it).
    void reloadAfter(bool written);
    static Task<void> saveRun(std::shared_ptr<ReceivedModel> self, QList<ExpenseInput> inputs, int stay);
    static Task<void> removeRun(std::shared_ptr<ReceivedModel> self, QList<MailItem> items);
    static Task<void> joinRun(std::shared_ptr<ReceivedModel> self, QStringList ids);

    AppModel &app;
    TaskScope tasks;
    QMetaObject::Connection following; // to the changes, while started
    std::optional<QList<MailGroup>> groups_;
    std::optional<QString> error_;
    qint64 reload_ = 0;
    std::optional<MailItem> open_;
    ExpPick pick_;
    QString asking_;
    bool acting_ = false;
    bool saving_ = false;
    QString listErr_;
    mutable std::optional<Derived> derived_;
    mutable std::optional<QStringList> choosable_;
    mutable std::optional<QList<MailItem>> picked_;
};

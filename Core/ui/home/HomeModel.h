#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Reminders.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class AppModel;

// The home screen's model: what the server answered for that screen (documents,
// clients, expenses, invoices waiting for an allocation number, due reminders)
// and the message of the last failed load. The screen works its figures out of
// these (HomeFigures, homeAgeing, HomeShares) and offers load() again beside
// `error`.
//
// Made, it takes recent answers from the transport's cache (no request), so the
// first draw needs no network: a small list before the constructor returns, a
// large one (thousands of documents or clients, a year of expenses) once parsed
// and decoded in the thread pool (large documents lists, loaded too, with the
// screen's figures: board()), announced by its signal and never over an answer a load applied
// first. load() reads everything again: the documents
// first, the rest side by side, and hands the VAT-report reminder and
// the client list (which the guide ranks by) to the application model. Only the latest load started applies its answers; an
// overtaken one is dropped. Main thread only; observed fields signal only real
// changes; the model's tasks end with it.
class HomeModel : public QObject
{
    Q_OBJECT

public:
    explicit HomeModel(AppModel &app, QObject *parent = nullptr);
    ~HomeModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<Doc>> &docs() const { return docs_; }
    const std::optional<QList<Client>> &clientList() const { return clientList_; }
    // What the clients card reads of clientList(), worked out where the list was
    // decoded (in the pool for a long one); absent with the list.
    const std::optional<HomeClientsIndex> &clientsIndex() const { return clientsIndex_; }
    // The clients that are not archived; absent with the list.
    const std::optional<qint64> &clients() const { return clients_; }
    const std::optional<QList<Expense>> &expenses() const { return expenses_; }
    const std::optional<QList<Expense>> &recentExp() const { return recentExp_; }
    const std::optional<QString> &error() const { return error_; }
    bool clientsFailed() const { return clientsFailed_; }
    const std::optional<QList<Doc>> &allocs() const { return allocs_; }
    const std::optional<Reminders> &reminders() const { return reminders_; }

    // The overview's choices, kept in the user's preferences: its months, and
    // whether its sums include VAT. Their keys begin with the word the home screen
    // was first named by, which the defaults files written since hold, so that a
    // file an older build wrote still gives the user's choices.
    static constexpr const char *STORED_WORD = "lobby";
    static QString periodKey();
    static QString withVatKey();
    // A large list of documents, recalled or loaded, comes with its board,
    // worked out in the pool for the choices of that moment (absent for a small
    // list, and dropped when the documents change).
    const std::optional<HomeBoardFor> &board() const { return board_; }
    // From this many documents the board is worked out in the pool.
    static constexpr qsizetype BOARD_IN_POOL = 1000;

    // Starts a load and returns at once. Asked for while remembered lists are
    // still decoded in the pool, the load goes out a turn of the event loop after
    // the last of them is shown: decoded beside them, its own answers would halve
    // their speed on a small machine, and hold up the screen's first paint.
    void load();
    // The roots of what the model reads (for AppChanges::onChange).
    static const QStringList READS;
    // Some of the model's work has not run to its end yet.
    bool loading() const { return tasks.running() > 0 || loadAfterRecall; }

    // The wait before the clients are asked a second time.
    static constexpr int CLIENTS_RETRY_MS = 1500;

Q_SIGNALS:
    void docsChanged();
    void clientListChanged();
    void clientsChanged();
    void expensesChanged();
    void recentExpChanged();
    void errorChanged();
    void clientsFailedChanged();
    void allocsChanged();
    void remindersChanged();

private:
    template<class T>
    void assign(T &field, T value, void (HomeModel::*changed)());
    void setDocs(std::optional<QList<Doc>> value);
    // A recalled list: at once when small or when it came with its board for the
    // choices of now, else once its board is worked out.
    void showRecalled(QList<Doc> list, std::optional<HomeBoardFor> board);
    // A list large enough (and not the sample) for its board to be worked out
    // in the pool, and that work for the choices of now: nothing when the list
    // equals the one held with its board of these choices.
    bool boardWanted(const QList<Doc> &list) const;
    Task<std::optional<HomeBoardFor>> boardFor(const QList<Doc> &list);
    // Counts `clients` too; an index of another list is worked out here again.
    void setClientList(std::optional<QList<Client>> value, std::optional<HomeClientsIndex> index);
    void setExpenses(std::optional<QList<Expense>> value);
    void setRecentExp(std::optional<QList<Expense>> value);
    void setError(std::optional<QString> value);
    void setClientsFailed(bool value);
    void setAllocs(std::optional<QList<Doc>> value);
    void setReminders(std::optional<Reminders> value);

    // Recalls load's answer from the recent ones, off the main thread when large,
    // and hands it to apply; nothing when none is remembered or the model goes.
    template<class Api, class Load, class Apply>
    void recall(Load load, Apply apply);
    Task<void> loadTask(qint64 gen);
    Task<std::optional<std::pair<QList<Client>, HomeClientsIndex>>> clientsOrNil();
    Task<std::optional<QList<Doc>>> allocsOrNil();
    Task<std::optional<QList<Expense>>> recentExpOrNil();
    Task<std::optional<Reminders>> remindersOrNil();

    AppModel &app;
    std::optional<QList<Doc>> docs_;
    std::optional<HomeBoardFor> board_;
    std::optional<QList<Client>> clientList_;
    std::optional<HomeClientsIndex> clientsIndex_;
    std::optional<qint64> clients_;
    std::optional<QList<Expense>> expenses_;
    std::optional<QList<Expense>> recentExp_;
    std::optional<QString> error_;
    bool clientsFailed_ = false;
    std::optional<QList<Doc>> allocs_;
    std::optional<Reminders> reminders_;

    // The lists a load has applied: a recalled answer that comes later is older.
    struct Fresh
    {
        bool docs = false;
        bool clients = false;
        bool recent = false;
        bool expenses = false;
    } fresh;
    qint64 gen = 0; // the latest load started
    int recalling = 0;            // remembered lists not shown yet, decoded or worked out in the pool
    bool loadAfterRecall = false; // a load() waits for them
    void recallEnded();
    TaskScope tasks;
};

#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class AppModel;

// The expenses of the period the expenses page shows, with the server's
// totals. A load draws at once from the transport's remembered answer, then
// asks the server (a large remembered answer is decoded in the pool: the server
// is asked a turn of the event loop after it is drawn); after a month has loaded, the month before and the month
// after (never one after the current month) are fetched in the background so
// that stepping to them draws from the cache at once. Main thread only.
//
//   ExpensesModel model(app);
//   model.load(QStringLiteral("2026-03"));                  // one month, warms 2026-02 and 2026-04
//   model.load(QStringLiteral("y2025"), from, to, std::nullopt); // a year: warms nothing
//
// An expense saved or deleted through the expenses store (ExpensesStore) is put
// in place at once: replaced, added when its date lies in the month shown, or
// taken out; the totals stay the server's until the list reads again, which the
// write's own announcement makes it do (the page listens, AppChanges::onChange).
//
// Each answer comes with the rows the page's view shows of it (setView,
// ExpShownRows), worked out in the pool where the answer is decoded, and a
// recalled year steps from its kept decoded list. shown() gives them while they
// were made from the very list held for the view asked for, else makes them
// (an expense saved or deleted here, another view), once per list and view.
//
// The page's tile reads the business's intake mailbox beside the list
// (loadMailbox): none after a failure, so the tile keeps its plain form;
// stopMailbox() drops a read under way, which then changes nothing.
//
// Every observed field signals only when its value changes. Only the latest
// load's answer or refusal is applied: an earlier load that ends later is
// dropped. Retiring the model (ModelPtr) cancels its tasks.
class ExpensesModel : public QObject
{
    Q_OBJECT

public:
    explicit ExpensesModel(AppModel &app, QObject *parent = nullptr);
    ~ExpensesModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    // ---- Observed fields ----
    const std::optional<QList<Expense>> &expenses() const { return expenses_; }
    const ExpenseTotals &totals() const { return totals_; }
    const std::optional<QString> &error() const { return error_; } // the last refusal's message
    const std::optional<Mailbox> &mailbox() const { return mailbox_; }
    // The rows a view shows of the list held (none held: of an empty list).
    const ExpShownRows &shown(const std::optional<ExpYearView> &view) const;
    // The rows made so far: beside the latest answer's decoding, or by shown();
    // none once the list held is another than the one they were made from.
    const std::optional<ExpShownRows> &shownRows() const { return shownRows_; }
    // The view the answers from here on are reduced to where they are decoded.
    void setView(std::optional<ExpYearView> view) { view_ = std::move(view); }

    // A month key "YYYY-MM"; any other text changes nothing and asks nothing.
    void load(const QString &monthKey);
    // A period named by key, bounded by from and to; ym when it is one month.
    void load(const QString &key, std::optional<LocalDate> from, std::optional<LocalDate> to,
              std::optional<YearMonth> ym);

    // Reads the mailbox again; a newer read replaces one under way.
    void loadMailbox();
    void stopMailbox();

    // The key of the latest load.
    const QString &key() const { return key_; }

    // Puts an answer for the latest load's period in place as its own read does
    // (for an answer decoded elsewhere, as the benchmarks decode the server's).
    void show(std::pair<QList<Expense>, ExpenseTotals> answer);
    // The same with the rows a view shows of it, as its read gives them.
    void show(std::pair<QList<Expense>, ExpenseTotals> answer, ExpShownRows rows);

Q_SIGNALS:
    void expensesChanged();
    void totalsChanged();
    void errorChanged();
    void mailboxChanged();

private:
    void saved(const Expense &expense);
    void deleted(const QString &id);
    void setExpenses(std::optional<QList<Expense>> value);
    // Whether rows were made from the very list held.
    bool ofHeld(const std::optional<ExpShownRows> &rows) const;
    void setTotals(ExpenseTotals value);
    void setError(std::optional<QString> value);
    // Asks the server for the load numbered mine, and shows its answer while no
    // newer load was asked for.
    void fetch(quint64 mine, std::optional<LocalDate> from, std::optional<LocalDate> to, std::optional<YearMonth> ym);
    // Fetches each month (none after the current one) into the cache only.
    void warm(const QList<YearMonth> &months);

    AppModel &app;
    std::optional<QList<Expense>> expenses_;
    ExpenseTotals totals_;
    std::optional<QString> error_;
    std::optional<Mailbox> mailbox_;
    std::optional<ExpYearView> view_;
    mutable std::optional<ExpShownRows> shownRows_;
    QString key_;
    std::optional<YearMonth> month; // the month of the latest load, when it is one
    quint64 loads = 0; // the number of the latest load
    TaskScope tasks;   // last: closed first
};

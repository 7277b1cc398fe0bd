#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksKit.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The opening-balances page: the books' start (its day, the saved opening lines,
// the equity account), the accounts to choose from, and the lines being edited,
// the saved ones followed by two empty ones. `year` 1 or more starts the books
// on 1 January of that year with the lines; 0 corrects the opening of running
// books.
//
// The load reads the start and the accounts and then sets both with the lines in
// one step, so the page goes straight from its spinner to its content; a failed
// load leaves its message in `error`. The save and the accounts read again after
// a new account run in the books' store and this model's scope, to their end.
//
// Main thread only; setters signal only real changes; held through ModelPtr.
class BookOpenModel : public QObject
{
    Q_OBJECT

public:
    BookOpenModel(AppModel &app, qint64 year);
    ~BookOpenModel() override;
    TaskScope &taskScope() { return tasks; }

    qint64 year() const { return year_; }
    const std::optional<BookStart> &start() const { return start_; }
    const std::optional<QList<BookAccount>> &accounts() const { return accounts_; }
    const std::optional<QString> &error() const { return error_; }
    const QList<BookOpenLine> &lines() const { return lines_; }
    bool busy() const { return busy_; }
    bool loaded() const { return start_ && accounts_; }

    // Debits less credits in agorot (positive: the debits are larger), as
    // bookOpenDiff(lines()) gives it, from each line's part worked out when the
    // line changed: a keystroke reads its own line's amounts only.
    qint64 diff() const { return bookOpenDiffOf(lineDiffs); }
    // The account's "code · name", none when it is not among the accounts.
    std::optional<QString> accountLabel(const QString &id) const;

    void load();
    // A typed amount: a text that is not blank empties the line's other column.
    void setDebit(int line, const QString &text);
    void setCredit(int line, const QString &text);
    void setAccount(int line, const QString &id);
    void addLine();
    // A new account saved from the menu of `line`: the accounts are read again
    // and then the line (if it is still there) takes the account.
    void accountAdded(int line, const QString &id);
    // Sends the lines worth sending; done(true) after the success toast. A second
    // save while one runs does nothing.
    void save(std::function<void(bool ok)> done);

Q_SIGNALS:
    void dataChanged();       // start, accounts, error
    void linesChanged();
    void busyChanged();

private:
    Task<void> read();
    Task<void> readAccounts(int line, QString id);
    void setLines(QList<BookOpenLine> value);
    // The parts of diff() for lines about to replace lines_, worked out again
    // only for the lines that differ.
    QList<qint64> diffsFor(const QList<BookOpenLine> &next) const;
    void setBusy(bool value);
    static QList<BookAccount> shown(const JObj &answer);

    AppModel &app;
    const qint64 year_;
    std::optional<BookStart> start_;
    std::optional<QList<BookAccount>> accounts_;
    std::optional<QString> error_;
    QList<BookOpenLine> lines_;
    QList<qint64> lineDiffs; // bookOpenLineDiff of each of lines_
    bool busy_ = false;
    TaskScope tasks;
};

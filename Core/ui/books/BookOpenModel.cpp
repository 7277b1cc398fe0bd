/*
 * Loads the opening lines into an editable list, takes each edit as a changed copy of that list,
 * and sends the result through the books' store. Edits pass through setLines(), which recomputes
 * lineDiffs before lines_ changes, so the two lists stay in step index for index and diff() can
 * sum without reading the texts again. A save ends in a callback that may outlive the model.
 */
#include "Core/ui/books/BookOpenModel.h"

#include "Core/Assign.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BooksApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/books/BooksStore.h"

#include <QPointer>

BookOpenModel::BookOpenModel(AppModel &app, qint64 year) : app(app), year_(year) {}

BookOpenModel::~BookOpenModel() = default;

QList<BookAccount> BookOpenModel::shown(const JObj &answer)
{
    QList<BookAccount> out;
    for (const BookAccount &a : BookAccount::listOf(answer)) {
        if (!a.hidden)
            out.append(a);
    }
    return out;
}

std::optional<QString> BookOpenModel::accountLabel(const QString &id) const
{
    // Gives nothing both before the accounts are loaded and for a hidden account's id, as
    // accounts_ holds the output of shown().
    if (accounts_) {
        for (const BookAccount &a : *accounts_) {
            if (a.id == id)
                return a.label();
        }
    }
    return std::nullopt;
}

void BookOpenModel::load()
{
    tasks.start([this] { return read(); });
}

Task<void> BookOpenModel::read()
{
    std::optional<QString> failure;
    // Answers stay in locals until both reads succeed, so a failure in the second leaves the shown
    // start, accounts and lines untouched.
    JObj startAnswer;
    JObj accountsAnswer;
    try {
        auto starting = apiOf<BooksApi>(app).bookStartInfo(year_);
        startAnswer = co_await std::move(starting);
        auto reading = apiOf<BooksApi>(app).bookAccounts(0);
        accountsAnswer = co_await std::move(reading);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        failure = userMessage(std::current_exception());
        if (!failure) // a declined prompt: nothing to show but nothing loaded either
            co_return;
    }
    if (failure) {
        assignChanged(*this, error_, failure, &BookOpenModel::dataChanged);
        co_return;
    }
    BookStart start = BookStart::of(startAnswer);
    QList<BookOpenLine> lines;
    for (const BookStart::Line &l : start.lines)
        lines.append({l.accountId, bookPlainNumber(l.debit), bookPlainNumber(l.credit), l.note});
    lines.append(BookOpenLine());
    lines.append(BookOpenLine());
    accounts_ = shown(accountsAnswer);
    // Must run before lines_ is replaced, since diffsFor() compares the new lines with the old
    // ones to reuse their parts.
    lineDiffs = diffsFor(lines);
    lines_ = std::move(lines);
    start_ = std::move(start);
    error_.reset();
    // Signals come after the fields are set, so a slot that reads the model sees lines and
    // accounts of the same load.
    Q_EMIT linesChanged();
    Q_EMIT dataChanged();
}

QList<qint64> BookOpenModel::diffsFor(const QList<BookOpenLine> &next) const
{
    QList<qint64> out;
    out.reserve(next.size());
    // Reuse is by position. Appending a line to three keeps parts 0 to 2 and computes only the
    // fourth; the size checks cover indexes past the old lists.
    for (qsizetype i = 0; i < next.size(); ++i)
        out.append(i < lines_.size() && i < lineDiffs.size() && lines_[i] == next[i] ? lineDiffs[i]
                                                                                       : bookOpenLineDiff(next[i]));
    return out;
}

void BookOpenModel::setLines(QList<BookOpenLine> value)
{
    lineDiffs = diffsFor(value); // before the signal, which reads diff()
    assignChanged(*this, lines_, std::move(value), &BookOpenModel::linesChanged);
}

void BookOpenModel::setBusy(bool value)
{
    assignChanged(*this, busy_, value, &BookOpenModel::busyChanged);
}

void BookOpenModel::setDebit(int line, const QString &text)
{
    if (line < 0 || line >= lines_.size())
        return;
    QList<BookOpenLine> next = lines_;
    next[line].d = text;
    // Blank text leaves the credit alone, so clearing a debit cell does not wipe an amount in the
    // other column.
    if (!bookTrimBlank(text).isEmpty())
        next[line].c.clear();
    setLines(std::move(next));
}

void BookOpenModel::setCredit(int line, const QString &text)
{
    if (line < 0 || line >= lines_.size())
        return;
    QList<BookOpenLine> next = lines_;
    next[line].c = text;
    if (!bookTrimBlank(text).isEmpty())
        next[line].d.clear();
    setLines(std::move(next));
}

void BookOpenModel::setAccount(int line, const QString &id)
{
    if (line < 0 || line >= lines_.size())
        return;
    QList<BookOpenLine> next = lines_;
    next[line].acc = id;
    setLines(std::move(next));
}

void BookOpenModel::addLine()
{
    QList<BookOpenLine> next = lines_;
    next.append(BookOpenLine());
    setLines(std::move(next));
}

void BookOpenModel::accountAdded(int line, const QString &id)
{
    tasks.start([this, line, id] { return readAccounts(line, id); });
}

Task<void> BookOpenModel::readAccounts(int line, QString id)
{
    try {
        auto reading = apiOf<BooksApi>(app).bookAccounts(0);
        const JObj answer = co_await std::move(reading);
        accounts_ = shown(answer);
        Q_EMIT dataChanged();
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // The list shown stays; the line takes the new account all the same, and
        // its label names it once the accounts are read again.
    }
    // Reached after success and after a failed read, but not after cancellation, which is rethrown
    // above. setAccount() checks the range again, as the lines may have changed during the await.
    setAccount(line, id);
}

void BookOpenModel::save(std::function<void(bool)> done)
{
    if (busy_)
        return;
    setBusy(true);
    // QPointer becomes null when the model is destroyed, so done still runs but setBusy() is
    // skipped. done comes first, so a save() called from inside it finds busy_ set and returns.
    const auto finished = [self = QPointer<BookOpenModel>(this), done](bool ok) {
        if (done)
            done(ok);
        if (self)
            self->setBusy(false);
    };
    if (year_ != 0)
        AppStores::of(app).feature<BooksStore>().start(year_, bookOpeningRequest(lines_), finished);
    else
        AppStores::of(app).feature<BooksStore>().saveOpening(bookOpeningRequest(lines_), finished);
}

/*
 * Reads photographed pages a few at a time and joins their uploads into one receipt file. Adding
 * pages or ending a read calls pump, which fills the free read slots; finish starts a separate
 * join task that looks at intervals whether all pages are done, then asks the store to join them
 * and emits joined(). Reads and join meet only in the pages' own fields, all on the main thread,
 * so the order in which those fields are set matters.
 */
#include "Core/ui/expenses/ExpPagesModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpensesStore.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

// The name of several pages joined: the first page's name without its last
// extension (the whole name when nothing would be left), then ".pdf".
QString joinedName(const QString &first)
{
    // The dot is looked for in the file name alone, so one in a folder's name is no extension:
    // "a.b/scan" becomes "a.b/scan.pdf". A leading dot does not count either: ".jpg" becomes
    // ".jpg.pdf".
    const QString file = QFileInfo(first).fileName();
    QString stem = first;
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot > 0)
        stem.chop(file.size() - dot);
    if (stem.isEmpty())
        stem = first;
    return stem + QStringLiteral(".pdf");
}

} // namespace

ExpPage::ExpPage(QByteArray data, QString name)
    : id(QUuid::createUuid()), data(std::move(data)), name(std::move(name))
{
}

void ExpPage::setFile(std::optional<ReceiptFile> value)
{
    assignChanged(*this, file_, std::move(value), &ExpPage::changed);
}

void ExpPage::setError(const QString &value)
{
    assignChanged(*this, error_, value, &ExpPage::changed);
}

void ExpPage::setDone(bool value)
{
    assignChanged(*this, done_, value, &ExpPage::changed);
}

void ExpPage::setRunning(bool value)
{
    assignChanged(*this, running_, value, &ExpPage::changed);
}

ExpPagesModel::ExpPagesModel(AppModel &app) : store(AppStores::of(app).feature<ExpensesStore>())
{
}

ExpPagesModel::~ExpPagesModel() = default;

QList<ExpPagesModel::Page> ExpPagesModel::add(const QList<std::pair<QByteArray, QString>> &photos)
{
    // With 28 pages held and 5 photos given, the first 2 are taken and the rest are left out; the
    // returned list tells the caller which.
    const qsizetype room = std::max<qsizetype>(0, MAX_PAGES - pages_.size());
    QList<Page> added;
    for (qsizetype i = 0; i < std::min(room, photos.size()); ++i) {
        added.append(std::make_shared<ExpPage>(photos[i].first, photos[i].second));
        pages_.append(added.last());
        Q_EMIT pagesChanged();
    }
    pump();
    return added;
}

void ExpPagesModel::pump()
{
    if (stopped_)
        return;
    // The free slots are counted afresh from the pages on every call, so pump may be called at any
    // time and no counter can drift.
    int free = MAX_READS;
    for (const Page &p : pages_)
        if (p->running())
            --free;
    for (const Page &p : pages_) {
        if (free <= 0)
            break;
        if (p->done() || p->running())
            continue;
        // Marked before the task starts, so that another pump does not pick the same page.
        p->setRunning(true);
        --free;
        tasks.start([this, p] { return read(p); });
    }
}

Task<void> ExpPagesModel::read(Page page)
{
    for (std::size_t attempt = 0;; ++attempt) {
        auto reading = store.readPage(page->data, page->name, MAX_FOLLOW_UPS);
        const ExpensesStore::PageRead got = co_await std::move(reading);
        // The store answers a cancelled read as a failure: the model is going, and
        // its page shows nothing more.
        if (Async::isCancelled())
            co_return;
        bool again = false;
        if (got.file) {
            page->setFile(got.file);
            page->setError(QString());
        } else {
            // Only a refusal clears a file the page already had; after other failures it stays.
            if (got.refused)
                page->setFile(std::nullopt);
            page->setError(got.error);
            // Attempts 0 and 1 are followed by waits of 2 s and 4 s and attempt 2 by none, so a
            // page is sent at most three times in one run. The bound also keeps the index into
            // READ_WAITS valid.
            again = got.transient && attempt < std::size(READ_WAITS) && !stopped_;
        }
        // Because it stays running, a waiting page keeps its read slot.
        if (again) {
            // The page keeps running (and its failure text) through the wait.
            co_await Async::sleep(READ_WAITS[attempt]);
            continue;
        }
        // Done comes first: in the reverse order, a changed() listener that leads to pump would
        // find the page neither done nor running and have it read twice.
        page->setDone(true);
        page->setRunning(false);
        pump();
        co_return;
    }
}

void ExpPagesModel::finish()
{
    if (busy_ || pages_.isEmpty() || stopped_)
        return;
    setBusy(true);
    setFailed(false);
    setJoinErr(QString());
    tasks.start("join", [this] { return join(); });
}

// Clearing done is what makes pump take these pages again. finish can follow at once, since the
// join itself waits for them.
void ExpPagesModel::retry()
{
    for (const Page &p : bad()) {
        p->setDone(false);
        p->setError(QString());
    }
    pump();
    finish();
}

bool ExpPagesModel::without()
{
    const QList<Page> drop = bad();
    if (!drop.isEmpty()) {
        pages_.removeIf([&drop](const Page &p) { return drop.contains(p); });
        Q_EMIT pagesChanged();
    }
    setFailed(false);
    if (!pages_.isEmpty())
        finish();
    return pages_.isEmpty();
}

// Final, as nothing sets the flag back. Only the join is cancelled by name; reads go on, and pump
// starts no others.
void ExpPagesModel::stop()
{
    stopped_ = true;
    tasks.cancel("join");
}

// A page still waiting or being read is not listed, so the answer is complete only once allDone()
// holds.
QList<ExpPagesModel::Page> ExpPagesModel::bad() const
{
    QList<Page> list;
    for (const Page &p : pages_)
        if (p->done() && !p->good())
            list.append(p);
    return list;
}

QList<ExpPagesModel::Page> ExpPagesModel::goodPages() const
{
    QList<Page> list;
    for (const Page &p : pages_)
        if (p->good())
            list.append(p);
    return list;
}

bool ExpPagesModel::allDone() const
{
    return std::all_of(pages_.cbegin(), pages_.cend(), [](const Page &p) { return p->done(); });
}

// Looks at the pages again every LOOK_EVERY instead of being woken. The stop is checked first, so
// a stopped model answers false even when all pages are done.
Task<bool> ExpPagesModel::waitForPages()
{
    for (;;) {
        if (stopped_)
            co_return false;
        if (allDone())
            co_return true;
        co_await Async::sleep(LOOK_EVERY);
    }
}

Task<void> ExpPagesModel::join()
{
    bool ready = co_await waitForPages();
    if (!ready)
        co_return;
    // One bad page holds back the whole join until retry() or without() is called.
    if (!bad().isEmpty()) {
        setBusy(false);
        setFailed(true);
        co_return;
    }
    QList<Page> good = goodPages();
    std::optional<ReceiptFile> file;
    QString lastMessage;
    // All pages are good at this point. A single one needs no join: its own upload is already the
    // receipt's file.
    if (good.size() == 1) {
        file = good.first()->file();
    } else {
        // Rereads and transient failures share one counter: a reread after try 1 leaves two more
        // joins.
        for (int tries = 1;;) {
            QStringList uploads;
            for (const Page &p : good)
                uploads.append(p->file()->upload);
            auto call = store.joinUploads(uploads);
            ExpensesStore::Joined answer = co_await std::move(call);
            if (Async::isCancelled())
                co_return;
            if (answer.file) {
                file = std::move(answer.file);
                break;
            }
            // Kept across tries, so a later failure without words still ends with the last refusal
            // the server gave.
            if (answer.refusal)
                lastMessage = *answer.refusal;
            using Next = ExpensesStore::Joined::Next;
            const Next next = answer.next;
            if (next == Next::stop)
                break;
            if (next == Next::readAgain) {
                if (stopped_)
                    co_return;
                // The server lost an upload: read every page again from its photo.
                for (const Page &p : pages_) {
                    p->setFile(std::nullopt);
                    p->setDone(false);
                    p->setError(QString());
                }
                pump();
                ready = co_await waitForPages();
                if (!ready)
                    co_return;
                // Leaves with `file` empty, so the end of the method reports the failure and
                // whether bad pages caused it.
                if (!bad().isEmpty() || tries >= JOIN_TRIES)
                    break;
                ++tries;
                good = goodPages();
                continue;
            }
            // The wait follows every transient failure, the last one too.
            co_await Async::sleep(JOIN_WAIT);
            if (stopped_)
                co_return;
            if (tries >= JOIN_TRIES)
                break;
            ++tries;
        }
    }
    if (stopped_)
        co_return;
    if (file) {
        const Page &first = pages_.first();
        ReceiptSrc src;
        src.upload = file->upload;
        // Three photos starting with "a.jpg" give "a.pdf"; a single one keeps its name. The size
        // adds up the photos' bytes and is not that of the joined file.
        src.pdf = good.size() > 1;
        src.name = src.pdf ? joinedName(first->name) : first->name;
        src.pages = std::max<qint64>(1, file->pages);
        for (const Page &p : good)
            src.size += p->data.size();
        // Cleared before the signal, so that a listener finds the model idle.
        setBusy(false);
        Q_EMIT joined(file, src);
        co_return;
    }
    setBusy(false);
    setJoinErr(lastMessage.isEmpty() ? I18n::t(QStringLiteral("לא הצלחנו לחבר את הצילומים")) : lastMessage);
    // Failed stands for bad pages that retry() or without() can deal with; a join that failed with
    // all pages good leaves only joinErr, and finish() may be called again.
    setFailed(!bad().isEmpty());
}

void ExpPagesModel::setBusy(bool value)
{
    assignChanged(*this, busy_, value, &ExpPagesModel::stateChanged);
}

void ExpPagesModel::setFailed(bool value)
{
    assignChanged(*this, failed_, value, &ExpPagesModel::stateChanged);
}

void ExpPagesModel::setJoinErr(const QString &value)
{
    assignChanged(*this, joinErr_, value, &ExpPagesModel::stateChanged);
}

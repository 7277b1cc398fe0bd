/*
 * Reads the photos of a paper's pages through the expenses store and joins their uploads into one
 * file for onReady. add lists the pages and pump starts reads up to the limit; each read that ends
 * calls pump for the next page. finish waits until all pages are done, then reports the bad ones,
 * which retry reads again and without drops, or joins the rest. The work runs in coroutines that
 * can outlast the job, so they hold it by QPointer and check it and `gone` after waiting, while
 * shared pointers keep the pages alive.
 */
#include "Desktop/Expenses/ExpPagesJob.h"

#include "Core/Clock.h"
#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Desktop/Expenses/ExpThumb.h"

#include <QFileInfo>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr int THUMB_SIDE = 140;

// The name of several pages joined: the first page's name without its last
// extension (the whole name when nothing would be left), then ".pdf".
QString joinedName(const QString &first)
{
    const QString file = QFileInfo(first).fileName();
    QString stem = first;
    const qsizetype dot = file.lastIndexOf(u'.');
    // A dot at the very start is no extension: "scan.2.jpg" gives "scan.2.pdf", but ".jpg" gives
    // ".jpg.pdf". The dot is sought in the file name alone, so one in a folder's name cuts
    // nothing.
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

void ExpPage::setThumb(const QImage &value)
{
    thumb_ = value;
    Q_EMIT changed();
}

void ExpPage::setFile(std::optional<ReceiptFile> value)
{
    // Setting an equal value emits nothing, here and in the setters below, so listeners hear only
    // of real changes.
    if (file_ == value)
        return;
    file_ = std::move(value);
    Q_EMIT changed();
}

void ExpPage::setError(const QString &value)
{
    if (error_ == value)
        return;
    error_ = value;
    Q_EMIT changed();
}

void ExpPage::setDone(bool value)
{
    if (done_ == value)
        return;
    done_ = value;
    Q_EMIT changed();
}

void ExpPage::setRunning(bool value)
{
    if (running_ == value)
        return;
    running_ = value;
    Q_EMIT changed();
}

ExpPagesJob::ExpPagesJob(AppModel &app, QObject *parent)
    : QObject(parent), makeThumb([](const QByteArray &bytes) { return expThumb(bytes, THUMB_SIDE); }), app(app)
{
}

void ExpPagesJob::add(const QList<std::pair<QByteArray, QString>> &photos)
{
    // Photos beyond the room left are not taken: with two places free and five photos, the first
    // two become pages.
    const qsizetype room = std::max<qsizetype>(0, MAX_PAGES - pages_.size());
    QList<Page> added;
    for (qsizetype i = 0; i < std::min(room, photos.size()); ++i) {
        added.append(std::make_shared<ExpPage>(photos[i].first, photos[i].second));
        pages_.append(added.last());
        Q_EMIT pagesChanged();
    }
    pump();
    if (added.isEmpty())
        return;
    // Decoding a photo takes a while: each one is its own pool job, so the pool
    // decodes several at once and a page shows its thumbnail as soon as it is
    // made, not when the last of the drop is. The task keeps its page alive.
    for (const Page &page : added) {
        // The maker is copied into the task: it runs in the pool, where the job may already be
        // gone, so it must not depend on the job.
        Async::spawn([page, make = makeThumb]() -> Task<void> {
            auto making = Async::runInPool([bytes = page->data, make] { return make(bytes); });
            const QImage thumb = co_await std::move(making);
            if (!thumb.isNull())
                page->setThumb(thumb);
        });
    }
}

// Fills the free reading places with pages in list order. The running reads are counted afresh
// each time and done or running pages are passed over, so calling it again starts nothing twice.
void ExpPagesJob::pump()
{
    int free = MAX_READS;
    for (const Page &p : pages_)
        if (p->running())
            --free;
    for (const Page &p : pages_) {
        if (free <= 0)
            break;
        if (p->done() || p->running())
            continue;
        // Marked before the read is spawned, so a pump that follows at once does not pick the same
        // page.
        p->setRunning(true);
        --free;
        QPointer<ExpPagesJob> self(this);
        ExpensesStore *store = &AppStores::of(app).feature<ExpensesStore>();
        Async::spawn([self, store, p] { return read(self, store, p); });
    }
}

// Takes its arguments by value, so they live in the coroutine's frame. A read under way goes on
// when the job is destroyed; it is then just not repeated and starts no further page.
Task<void> ExpPagesJob::read(QPointer<ExpPagesJob> job, ExpensesStore *store, Page page)
{
    for (int attempt = 0;; ++attempt) {
        auto reading = store->readPage(page->data, page->name, MAX_FOLLOW_UPS);
        const ExpensesStore::PageRead got = co_await std::move(reading);
        bool again = false;
        if (got.file) {
            page->setFile(got.file);
            page->setError(QString());
        } else {
            // Only a refusal takes away a file the page already had; after other failures it
            // stays.
            if (got.refused)
                page->setFile(std::nullopt);
            page->setError(got.error);
            // Only passing failures are tried again, and attempt 2 is the last: three reads in
            // all, with waits of 2 and 4 seconds between them.
            again = got.transient && attempt != 2 && job && !job->gone;
        }
        if (again) {
            // The page keeps running (and its failure text) through the wait.
            co_await Async::sleep(std::chrono::seconds(2 * attempt + 2));
            continue;
        }
        // Done comes before the end of running. The other way round, a pump called from the
        // changed signal would see a page neither done nor running and read it again.
        page->setDone(true);
        page->setRunning(false);
        if (job && !job->gone)
            job->pump();
        co_return;
    }
}

// May be called while pages are still being read, since join waits for them. A second call while
// busy does nothing.
void ExpPagesJob::finish()
{
    if (busy_ || pages_.isEmpty())
        return;
    setBusy(true);
    setFailed(false);
    setJoinErr(QString());
    QPointer<ExpPagesJob> self(this);
    ExpensesStore *store = &AppStores::of(app).feature<ExpensesStore>();
    Async::spawn([self, store] { return join(self, store); });
}

void ExpPagesJob::retry()
{
    for (const Page &p : bad()) {
        // Clearing done lets pump take the page again, and makes the join started by finish wait
        // for the new result instead of finding the old failure.
        p->setDone(false);
        p->setError(QString());
    }
    pump();
    finish();
}

// Drops the bad pages and joins what is left. True means no page remains and nothing was started.
bool ExpPagesJob::without()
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

QList<ExpPagesJob::Page> ExpPagesJob::bad() const
{
    QList<Page> list;
    // A page still waiting or being read is not bad yet.
    for (const Page &p : pages_)
        if (p->done() && !p->good())
            list.append(p);
    return list;
}

QList<ExpPagesJob::Page> ExpPagesJob::goodPages() const
{
    QList<Page> list;
    for (const Page &p : pages_)
        if (p->good())
            list.append(p);
    return list;
}

Task<bool> ExpPagesJob::waitForPages(QPointer<ExpPagesJob> job)
{
    for (;;) {
        if (!job)
            co_return false;
        // Looked up anew in each round, so pages added during the wait are waited for too. An
        // empty list counts as all done.
        const bool all = std::all_of(job->pages_.cbegin(), job->pages_.cend(), [](const Page &p) { return p->done(); });
        if (job->gone)
            co_return false;
        if (all)
            co_return true;
        co_await Async::sleep(150ms);
    }
}

Task<void> ExpPagesJob::join(QPointer<ExpPagesJob> job, ExpensesStore *store)
{
    bool ready = co_await waitForPages(job);
    if (!ready)
        co_return;
    // A bad page stops the join; the user's choice between retry and without comes first.
    if (!job->bad().isEmpty()) {
        job->setBusy(false);
        job->setFailed(true);
        co_return;
    }
    QList<Page> good = job->goodPages();
    std::optional<ReceiptFile> joined;
    QString lastMessage;
    // One page needs no joining: its own upload is the file.
    if (good.size() == 1) {
        joined = good.first()->file();
    } else {
        // `tries` is shared by both ways of repeating, reading again and waiting, so there are at
        // most three join calls however the answers mix.
        for (int tries = 0;;) {
            QStringList uploads;
            for (const Page &p : good)
                uploads.append(p->file()->upload);
            auto call = store->joinUploads(uploads);
            ExpensesStore::Joined answer = co_await std::move(call);
            if (answer.file) {
                joined = std::move(answer.file);
                break;
            }
            if (answer.refusal)
                lastMessage = *answer.refusal;
            using Next = ExpensesStore::Joined::Next;
            const Next next = answer.next;
            if (next == Next::stop)
                break;
            if (next == Next::readAgain) {
                if (!job || job->gone)
                    co_return;
                // The server lost an upload: read every page again from its photo.
                for (const Page &p : job->pages_) {
                    p->setFile(std::nullopt);
                    p->setDone(false);
                    p->setError(QString());
                }
                // The pages are no longer done, so pump must start their reads or the wait below
                // would not end.
                job->pump();
                ready = co_await waitForPages(job);
                if (!ready)
                    co_return;
                if (!job->bad().isEmpty() || tries >= 2)
                    break;
                ++tries;
                // Taken again, as the pages may have changed during the wait.
                good = job->goodPages();
                continue;
            }
            // The remaining answer asks for patience: after the pause the same uploads are sent
            // once more.
            co_await Async::sleep(3s);
            if (!job || job->gone)
                co_return;
            if (tries >= 2)
                break;
            ++tries;
        }
    }
    if (!job || job->gone)
        co_return;
    if (joined) {
        const Page &first = job->pages_.first();
        ReceiptSrc src;
        src.upload = joined->upload;
        // Several pages make a PDF named after the first photo, so "scan.jpg" becomes "scan.pdf";
        // a single page keeps its name. The size is the sum of the photos' bytes, not the joined
        // file's, and a page count of 0 is raised to 1.
        src.pdf = good.size() > 1;
        src.name = src.pdf ? joinedName(first->name) : first->name;
        src.pages = std::max<qint64>(1, joined->pages);
        for (const Page &p : good)
            src.size += p->data.size();
        // Busy ends before the callback, which therefore finds the job idle and can start finish
        // again.
        job->setBusy(false);
        if (job->onReady)
            job->onReady(joined, src, QString());
        co_return;
    }
    job->setBusy(false);
    // The store's last refusal is shown when there was one, otherwise a general sentence. Failed
    // is set only if pages went bad while being read again; with all pages good, the join error
    // alone tells what happened.
    job->setJoinErr(lastMessage.isEmpty() ? I18n::t(QStringLiteral("לא הצלחנו לחבר את הצילומים")) : lastMessage);
    job->setFailed(!job->bad().isEmpty());
}

void ExpPagesJob::setBusy(bool value)
{
    if (busy_ == value)
        return;
    busy_ = value;
    Q_EMIT stateChanged();
}

void ExpPagesJob::setFailed(bool value)
{
    if (failed_ == value)
        return;
    failed_ = value;
    Q_EMIT stateChanged();
}

void ExpPagesJob::setJoinErr(const QString &value)
{
    if (joinErr_ == value)
        return;
    joinErr_ = value;
    Q_EMIT stateChanged();
}

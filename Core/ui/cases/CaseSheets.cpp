#include "Core/ui/cases/CaseSheets.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiChange.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CaseRecords.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseClock.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/reports/ReportsLogic.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// The words under the form for a file (a voucher, an agreement) that failed its check.
QString voucherError(LocalFile::Failure failure)
{
    return I18n::t(LocalFile::refusedText(failure, QStringLiteral("הקובץ גדול מ-20MB")));
}

// After a lost answer, the read of the case that should tell failed as well.
const QString LOST_UNSURE = QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.");
// After a lost answer, the case read again does not hold the write.
const QString LOST_NOT_MADE = QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.");

} // namespace

// ---- CaseSheetModel ----

CaseSheetModel::CaseSheetModel(AppModel &app, LegalCase x) : app(app), x(std::move(x)) {}

void CaseSheetModel::refused(LocalFile::Failure failure)
{
    fail(voucherError(failure));
}

void CaseSheetModel::setBusy(bool on)
{
    if (busy_ == on)
        return;
    busy_ = on;
    Q_EMIT changed();
}

void CaseSheetModel::setError(std::optional<QString> text)
{
    if (error_ == text)
        return;
    error_ = std::move(text);
    Q_EMIT changed();
}

void CaseSheetModel::finish(const std::optional<QString> &text)
{
    const bool moved = busy_ || (text && error_ != text);
    busy_ = false;
    if (text)
        error_ = *text;
    if (moved)
        Q_EMIT changed();
}

void CaseSheetModel::succeeded()
{
    const bool moved = busy_ || error_;
    busy_ = false;
    error_.reset();
    if (moved)
        Q_EMIT changed();
}

void CaseSheetModel::failed(std::exception_ptr error)
{
    setError(userMessage(error).value_or(QString()));
    setBusy(false);
}

void CaseSheetModel::lostAnswer(const std::optional<QString> &text, MadeIn made,
                                std::function<void(const CaseReply &)> done, std::function<QString(const CaseReply &)> toast)
{
    lost_ = LostWrite{std::move(made), std::move(done), std::move(toast)};
    setError(text);
    setBusy(true);
    check({});
}

void CaseSheetModel::check(std::function<void()> then)
{
    setBusy(true);
    tasks.start("check", [this, caseId = x.id, then = std::move(then)]() -> Task<void> {
        std::optional<CaseReply> read;
        try {
            auto reading = apiOf<CasesApi>(app).legalCase(caseId);
            read = co_await std::move(reading);
        } catch (...) {
            if (failureOf(std::current_exception()).kind == Failure::Kind::cancelled)
                co_return; // the sheet went
        }
        if (!lost_)
            co_return;
        if (!read || !read->lcase) {
            finish(I18n::t(LOST_UNSURE));
            co_return;
        }
        const LostWrite sent = *std::exchange(lost_, std::nullopt);
        x = *read->lcase;
        const std::optional<CaseReply> made = sent.made(*read);
        if (!made) {
            if (then)
                then();
            else
                finish(I18n::t(LOST_NOT_MADE));
            Q_EMIT changed();
            co_return;
        }
        // It was made: the sheet ends as its answer would have ended it (or goes
        // on with what is left to send after it, `done` making the sheet busy again).
        if (sent.toast)
            app.toast(sent.toast(*made));
        succeeded();
        if (sent.done)
            sent.done(*made);
    });
}

void CaseSheetModel::sendOrCheck(std::function<void()> send)
{
    if (unsure()) {
        check(std::move(send));
        return;
    }
    setBusy(true);
    send();
}

// ---- HoursSheetModel ----

HoursSheetModel::HoursSheetModel(AppModel &app, LegalCase x) : CaseSheetModel(app, std::move(x)) {}

void HoursSheetModel::setWho(const QString &id)
{
    if (who_ == id)
        return;
    who_ = id;
    Q_EMIT changed();
}

void HoursSheetModel::load()
{
    tasks.start("lawyers", [this]() -> Task<void> {
        QList<Lawyer> list;
        try {
            auto reading = apiOf<CasesApi>(app).caseLawyers();
            list = co_await std::move(reading);
        } catch (...) {
            list.clear();
        }
        lawyers_ = list;
        if (who_.isEmpty() && !lawyers_.isEmpty())
            who_ = lawyers_.first().id;
        Q_EMIT changed();
    });
}

void HoursSheetModel::save(const QString &hours, const LocalDate &date, const QString &desc)
{
    if (busy_)
        return;
    if (!lwPositive(hours)) {
        setError(I18n::t(QStringLiteral("יש לכתוב כמה שעות")));
        return;
    }
    const JObj body = hoursBody(hours, date, desc, int(lawyers_.size()), who_);
    sendOrCheck([this, body] { send(body); });
}

void HoursSheetModel::send(const JObj &body)
{
    QStringList before;
    for (const CaseTime &t : x.time)
        before.append(t.id);
    // The hours in the case read after their answer was lost: an entry it did not
    // hold of their day and words (the hours themselves are rounded to the case's unit).
    MadeIn made = [body, before](const CaseReply &read) -> std::optional<CaseReply> {
        const QList<CaseTime> &time = read.lcase->time;
        const bool held = std::any_of(time.cbegin(), time.cend(), [&](const CaseTime &t) {
            return !before.contains(t.id) && t.date == body.text("date") && t.description == body.text("description");
        });
        return held ? std::optional<CaseReply>(read) : std::nullopt;
    };
    tasks.start([this, body, made]() -> Task<void> {
        CaseReply reply;
        try {
            auto writing = apiOf<CasesApi>(app).caseTime(x.id, body);
            reply = co_await std::move(writing);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (outcomeUnknown(failure))
                lostAnswer(userMessage(failure), made, onDone, [](const CaseReply &) { return QStringLiteral("השעות נרשמו"); });
            else
                failed(failure);
            co_return;
        }
        app.toast(QStringLiteral("השעות נרשמו"));
        succeeded();
        if (onDone)
            onDone(reply);
    });
}

// ---- CostSheetModel ----

CostSheetModel::CostSheetModel(AppModel &app, LegalCase x) : CaseSheetModel(app, std::move(x)) {}

QString CostSheetModel::fileName() const
{
    return QFileInfo(file).fileName();
}

void CostSheetModel::pick(const QString &path)
{
    // Checked in the pool, a regular file within the limit; a later pick wins
    // over a check still running.
    const quint64 mine = ++picks;
    if (path.isEmpty()) {
        if (!file.isEmpty()) {
            file.clear();
            Q_EMIT changed();
        }
        return;
    }
    tasks.start([this, path, mine]() -> Task<void> {
        auto checking = Async::runInPool([path] { return LocalFile::open(path, LW_FILE_LIMIT).failure; });
        const std::optional<LocalFile::Failure> failure = co_await std::move(checking);
        if (mine != picks)
            co_return;
        if (failure) {
            setError(voucherError(*failure));
            if (!file.isEmpty()) {
                file.clear();
                Q_EMIT changed();
            }
            co_return;
        }
        setError(std::nullopt);
        if (path != file) {
            file = path;
            Q_EMIT changed();
        }
    });
}

bool CostSheetModel::needVoucher(bool client) const
{
    return app.lawyersChecked() && client && file.isEmpty();
}

void CostSheetModel::save(const JObj &body)
{
    if (busy_)
        return;
    if (!lwPositive(body.text("amount"))) {
        setError(I18n::t(QStringLiteral("יש לכתוב סכום")));
        return;
    }
    sendOrCheck([this, body] { send(body); });
}

CaseSheetModel::MadeIn CostSheetModel::voucherMade(const QString &cost) const
{
    QStringList before;
    for (const CaseFile &f : x.files)
        before.append(f.id);
    return [cost, before](const CaseReply &read) -> std::optional<CaseReply> {
        const QList<CaseFile> &files = read.lcase->files;
        const bool held = std::any_of(files.cbegin(), files.cend(), [&](const CaseFile &f) {
            return !before.contains(f.id) && f.expenseId == cost;
        });
        return held ? std::optional<CaseReply>(read) : std::nullopt;
    };
}

void CostSheetModel::send(const JObj &body)
{
    QStringList before;
    for (const CaseCost &c : x.costsList)
        before.append(c.id);
    // The cost in the case read after its answer was lost: one it did not hold, of
    // its amount and words.
    auto madeCost = [body, before](const CaseReply &read) -> std::optional<QString> {
        for (const CaseCost &c : read.lcase->costsList) {
            if (!before.contains(c.id) && Decimal::strict(body.text("amount")) == std::optional<Decimal>(c.amount)
                && c.description == body.text("description"))
                return c.id;
        }
        return std::nullopt;
    };
    MadeIn made = [madeCost](const CaseReply &read) -> std::optional<CaseReply> {
        return madeCost(read) ? std::optional<CaseReply>(read) : std::nullopt;
    };
    const QString path = file;
    const QString name = fileName();
    tasks.start([this, body, path, name, made, madeCost]() -> Task<void> {
        // The voucher is read (in the pool) before anything is sent, so a cost is
        // never reported as added while its voucher stayed behind.
        std::optional<QByteArray> bytes;
        if (!path.isEmpty()) {
            auto reading = Async::runInPool([path] { return LocalFile::read(path, LW_FILE_LIMIT); });
            LocalFile::Result read = co_await std::move(reading);
            if (read.failure) {
                finish(voucherError(*read.failure));
                co_return;
            }
            bytes = std::move(read.bytes);
        }
        CaseReply reply;
        bool costing = false;   // the cost's own write is out
        bool uploading = false; // the voucher's is
        try {
            bool answered = false; // the reply holds the case as it now is
            // A cost made already is not made again, whatever the figures say now:
            // only its voucher is still to go.
            if (!added) {
                costing = true;
                auto adding = apiOf<CasesApi>(app).caseCost(x.id, body);
                reply = co_await std::move(adding);
                added = Added{body, reply.expenseId};
                costing = false;
                answered = true;
            }
            if (bytes && !added->expenseId.isEmpty()) {
                uploading = true;
                auto sending = apiOf<CasesApi>(app).caseFileUpload(x.id, name, added->expenseId, mimeOf(name), *bytes);
                co_await std::move(sending);
                uploading = false;
                answered = false;
            }
            if (!answered) {
                auto reading = apiOf<CasesApi>(app).legalCase(x.id);
                reply = co_await std::move(reading);
            }
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            // A cost whose answer was lost is looked for in the case read again.
            // Found with its voucher still to go, the voucher goes under it, and
            // the sheet ends once it went; so figures corrected after the loss
            // never make a second cost.
            if (costing && bytes && outcomeUnknown(failure))
                lostAnswer(userMessage(failure), made,
                           [this, body, madeCost](const CaseReply &read) {
                               added = Added{body, madeCost(read).value_or(QString())};
                               setBusy(true);
                               send(body);
                           },
                           {});
            else if (costing && outcomeUnknown(failure))
                lostAnswer(userMessage(failure), made, onDone, [](const CaseReply &) { return QStringLiteral("נוסף לתיק"); });
            else if (uploading && outcomeUnknown(failure))
                // The voucher whose answer was lost is looked for under its cost.
                lostAnswer(userMessage(failure), voucherMade(added->expenseId),
                           [this](const CaseReply &read) {
                               added.reset();
                               if (onDone)
                                   onDone(read);
                           },
                           [](const CaseReply &) { return QStringLiteral("נוסף לתיק"); });
            else
                failed(failure);
            co_return;
        }
        added.reset();
        app.toast(QStringLiteral("נוסף לתיק"));
        succeeded();
        if (onDone)
            onDone(reply);
    });
}

// ---- IssueSheetModel ----

void IssueSheetModel::go(const JObj &body, qsizetype)
{
    if (busy_)
        return;
    if (!unsure())
        setError(std::nullopt);
    sendOrCheck([this, body] { send(body); });
}

void IssueSheetModel::send(const JObj &body)
{
    QStringList before;
    for (const CaseDoc &d : x.docs)
        before.append(d.id);
    // The documents the case read after the answer was lost holds that it did not:
    // the bill was made, and they are its drafts.
    MadeIn made = [before](const CaseReply &read) -> std::optional<CaseReply> {
        CaseReply reply = read;
        for (const CaseDoc &d : read.lcase->docs)
            if (!before.contains(d.id))
                reply.docs.append(d.id);
        return reply.docs.isEmpty() ? std::nullopt : std::optional<CaseReply>(reply);
    };
    tasks.start([this, body, made]() -> Task<void> {
        CaseReply reply;
        try {
            auto billing = apiOf<CasesApi>(app).caseBill(x.id, body);
            reply = co_await std::move(billing);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (outcomeUnknown(failure))
                lostAnswer(userMessage(failure), made, onDone, [](const CaseReply &r) { return issueDoneText(r.docs.size()); });
            else
                failed(failure);
            co_return;
        }
        app.toast(issueDoneText(reply.docs.size()));
        setBusy(false);
        if (onDone)
            onDone(reply);
    });
}

// ---- PageSheetModel ----

PageSheetModel::PageSheetModel(AppModel &app, LegalCase x)
    : CaseSheetModel(app, std::move(x)), fresh_(this->x.rare().linkUntil.trimmed().isEmpty()), until_(this->x.rare().linkUntil)
{
}

QString PageSheetModel::office() const
{
    return lwOfficeName(BusinessStore::of(app).business());
}

void PageSheetModel::run()
{
    tasks.start("open", [this] { return opening(); });
}

Task<void> PageSheetModel::opening()
{
    if (phone_.isEmpty()) {
        auto recalling = apiOf<ClientsApi>(app).recalledClient(x.clientId);
        std::optional<Client> client = co_await std::move(recalling);
        if (!client) {
            auto asking = apiOf<ClientsApi>(app).clientOrNull(x.clientId);
            client = co_await std::move(asking);
        }
        phone_ = lwWaPhone(client ? client->phone : QString());
        Q_EMIT changed();
    }
    if (!fresh_ || !url_.isEmpty())
        co_return;
    CaseLink link;
    try {
        auto making = apiOf<CasesApi>(app).caseLinkUntil(x.id);
        link = co_await std::move(making);
    } catch (...) {
        setError(userMessage(std::current_exception()).value_or(QString()));
        co_return;
    }
    url_ = link.url;
    until_ = link.until;
    Q_EMIT changed();
    std::optional<CaseReply> reply;
    try {
        auto reading = apiOf<CasesApi>(app).legalCase(x.id);
        reply = co_await std::move(reading);
    } catch (const CancelledError &) {
        co_return; // retired with its sheet: the page that gave onChanged may be gone
    } catch (...) {
        reply.reset(); // the link stands; the page only misses the case read again
    }
    // Retired after the answer came back but before this went on: the same.
    if (Async::isCancelled())
        co_return;
    if (onChanged)
        onChanged(reply);
}

void PageSheetModel::newLink()
{
    if (fresh_)
        return;
    fresh_ = true;
    Q_EMIT changed();
    run();
}

void PageSheetModel::linksOff()
{
    tasks.start("off", [this]() -> Task<void> {
        CaseReply reply;
        try {
            auto off = apiOf<CasesApi>(app).caseLinksOff(x.id);
            reply = co_await std::move(off);
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            co_return;
        }
        if (onChanged)
            onChanged(reply);
        app.toast(QStringLiteral("הקישור בוטל"));
        if (onClose)
            onClose();
    });
}

// ---- StillSheetModel ----

StillSheetModel::StillSheetModel(AppModel &app, CaseTimer t) : app(app), t(std::move(t)), opened(app.nowMs()) {}

qint64 StillSheetModel::startMs() const
{
    return stampMillis(t.startedAt).value_or(opened);
}

QString StillSheetModel::at0() const
{
    return clockHm(opened);
}

void StillSheetModel::stopAt(const QString &typed)
{
    QString at = typed;
    while (!at.isEmpty() && (at.front() == u' ' || at.front() == u'\t'))
        at.remove(0, 1);
    while (!at.isEmpty() && (at.back() == u' ' || at.back() == u'\t'))
        at.chop(1);
    busy_ = true;
    Q_EMIT changed();
    tasks.start("stop", [this, at]() -> Task<void> {
        CaseReply reply;
        try {
            // The store's write: the stopped case goes into its page below.
            auto stopping = ApiChange::writtenBy(&AppStores::of(app).cases(),
                                                 [this, at] { return apiOf<CasesApi>(app).caseTimerStopAt(at); });
            reply = co_await std::move(stopping);
        } catch (...) {
            error_ = userMessage(std::current_exception()).value_or(QString());
            busy_ = false;
            Q_EMIT changed();
            co_return;
        }
        AppStores::of(app).cases().takeCase(reply, t.caseId);
        busy_ = false;
        Q_EMIT changed();
        if (onStopped)
            onStopped(reply);
    });
}

void stillStopped(AppModel &app, const CaseReply &reply)
{
    CaseHandOver &store = AppStores::of(app).cases().shared();
    store.setAsking(false);
    store.setTimer(reply.timer);
    if (reply.lcase && store.one() && store.one()->id == reply.lcase->id)
        store.setOne(reply.lcase);
    app.toast(caseClockStoppedText(reply));
}

// The server work of the payroll pages, kept in the store so that it outlives
// the page that started it.

#include "Core/data/api/PayrollApi.h"
#include "Core/ui/payroll/PayrollStore.h"

#include "Core/Clock.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/payroll/PayrollRules.h"

#include <QCryptographicHash>

#include <algorithm>
#include <chrono>

namespace {
const QString NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");
constexpr std::chrono::milliseconds CHECK_PAUSE{450};

// Call this only inside a catch block: it reads the exception being handled through
// std::current_exception. When userMessage has no text for that exception, no toast is shown.
void tell(AppModel &app, const QString &fallback)
{
    if (const auto text = userMessage(std::current_exception(), fallback))
        app.toast(*text);
}
} // namespace

// No value means "not loaded", which is different from a loaded list with no months. Emptying it
// signals listChanged, and that is how a page learns that its months are out of date.
void PayrollStore::clearList()
{
    if (list_)
        setList(std::nullopt);
}

void PayrollStore::loadList(std::function<void(QString)> failed)
{
    tasks.start("list", [this, failed]() -> Task<void> {
        try {
            auto reading = apiOf<PayrollApi>(app).payrollList();
            QList<PayrollMonth> months = co_await std::move(reading);
            setList(std::move(months));
        } catch (...) {
            // A failed reread leaves the older list in place and says nothing. Only a page with no
            // list at all needs the words.
            if (list_ || !failed)
                co_return;
            if (const auto text = userMessage(std::current_exception()))
                failed(*text);
        }
    });
}

void PayrollStore::loadMonth(QString month, std::function<void()> gone, std::function<void(QString)> failed)
{
    if (edit_ || month.isEmpty())
        return;
    tasks.start("month", [this, month, gone, failed]() -> Task<void> {
        try {
            auto reading = apiOf<PayrollApi>(app).payroll(month);
            PayrollMonth m = co_await std::move(reading);
            // The edit is tested again because the user may have opened one while the month was
            // being read. The open edit wins and the answer is dropped.
            if (!edit_)
                setMonth(std::move(m));
        } catch (const ApiException &e) {
            // A 404 is split off because the month does not exist, so the caller can leave the
            // page instead of showing an error. Either callback may be empty.
            if (e.status == 404) {
                if (gone)
                    gone();
            } else if (failed) {
                failed(userMessage(e));
            }
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()); text && failed)
                failed(*text);
        }
    });
}

void PayrollStore::uploadSummary(QByteArray bytes, QString name, std::function<void(QString)> done)
{
    tasks.start([this, bytes, name, done] {
        return uploadTask(bytes, name, QStringLiteral("summary"), QString(), QString(), done);
    });
}

void PayrollStore::uploadPayslips(QByteArray bytes, QString name, QString editKey, QString savedMonth)
{
    tasks.start([this, bytes, name, editKey, savedMonth] {
        return uploadTask(bytes, name, QStringLiteral("payslips"), editKey, savedMonth, {});
    });
}

// Gets an uploaded file, then puts it in one of three places. A summary becomes a new edit,
// payslips with an editKey are appended to that edit, and payslips with only a savedMonth are
// attached on the server at once. The place is settled after the upload, against the state as it
// is then, because the user may have moved on meanwhile.
Task<void> PayrollStore::uploadTask(QByteArray bytes, QString name, QString kind, QString editKey, QString savedMonth,
                                    std::function<void(QString)> done)
{
    const bool summary = kind == u"summary";
    app.toast(summary ? QStringLiteral("קוראים את הדוח…") : QStringLiteral("מעלים…"));
    // The digest is taken here because the bytes are moved into the upload below. It is what
    // recognises the same file when the user sends it again.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    std::optional<PayrollUpload> got;
    if (!summary && editKey.isEmpty() && lostAttach_ && lostAttach_->month == savedMonth && lostAttach_->digest == digest) {
        // The file of an attach whose answer was lost: that upload goes again.
        got = PayrollUpload{};
        got->file = lostAttach_->file;
    }
    if (!got) {
        try {
            auto sending = apiOf<PayrollApi>(app).payrollUpload(std::move(bytes), name, summary);
            const JObj answer = co_await std::move(sending);
            got = PayrollUpload::of(answer, kind);
        } catch (...) {
            tell(app, QStringLiteral("ההעלאה נכשלה. אפשר לנסות שוב."));
            co_return;
        }
    }
    if (summary) {
        startEdit(*got);
        if (got->read)
            app.toast(QStringLiteral("הדוח נקרא. בודקים את הסכומים ושומרים."));
        else
            app.toast(got->readError.isEmpty() ? QStringLiteral("ממלאים את הסכומים מהדוח") : got->readError);
        if (done)
            done(got->month);
        co_return;
    }
    if (!editKey.isEmpty()) {
        // The keys are compared, not just the presence of an edit: the form may have been closed
        // and another opened during the upload, and the payslips would then land in the wrong
        // month.
        if (!edit_ || edit_->key != editKey) {
            app.toast(QStringLiteral("הטופס נסגר לפני שההעלאה נגמרה. מעלים את התלושים שוב."));
            co_return;
        }
        // The edit is changed on a copy and written back whole, here and in the methods below, so
        // that editChanged is emitted for each change.
        PayrollEdit e = *edit_;
        e.uploads.append(got->file);
        setEdit(std::move(e));
        app.toast(QStringLiteral("התלושים יצורפו בשמירה"));
        co_return;
    }
    if (savedMonth.isEmpty())
        co_return;
    bool unsure = false;
    try {
        auto attaching = apiOf<PayrollApi>(app).payrollAddFiles(savedMonth, {got->file});
        PayrollMonth m = co_await std::move(attaching);
        // An answer settles the remembered attach only when it is about the same file. Payslips
        // attached meanwhile from another upload leave the record standing.
        if (lostAttach_ && lostAttach_->file.id == got->file.id)
            lostAttach_.reset();
        // The answer is shown only if its month is still the open one and no edit has started.
        // Otherwise a month the user has left would come back on the page.
        if (!edit_ && month_ && month_->month == savedMonth)
            setMonth(std::move(m));
        clearList();
        app.toast(QStringLiteral("התלושים צורפו"));
    } catch (...) {
        tell(app, QStringLiteral("לא צורף. אפשר לנסות שוב."));
        // A definite failure ends at the return below, since there is nothing to look up. Only an
        // unknown outcome goes on to remember the file and read the month again.
        unsure = outcomeUnknown(std::current_exception());
        // A record already held is not overwritten, so the earlier file can still be recognised
        // when it is sent again.
        if (unsure && !lostAttach_)
            lostAttach_ = LostAttach{savedMonth, digest, got->file};
    }
    if (!unsure)
        co_return;
    // They may have been attached: the month shown and the list are read again, so
    // the page shows what the server holds (the same file sent again is attached once).
    clearList();
    try {
        auto reading = apiOf<PayrollApi>(app).payroll(savedMonth);
        PayrollMonth m = co_await std::move(reading);
        if (!edit_ && month_ && month_->month == savedMonth)
            setMonth(std::move(m));
    } catch (...) {
        // Unread still: the month's next opening reads it.
    }
}

void PayrollStore::setAmount(const QString &key, const QString &text)
{
    if (!edit_)
        return;
    PayrollEdit e = *edit_;
    e.amounts.insert(key, text);
    e.miss.removeAll(key);
    setEdit(std::move(e));
    checkSoon();
}

// Unlike the other edit changes, this asks for a check even with no edit open; checkTask then ends
// after its pause without calling the server.
void PayrollStore::setEditMonth(const QString &month)
{
    if (edit_) {
        PayrollEdit e = *edit_;
        e.month = month;
        setEdit(std::move(e));
    }
    checkSoon();
}

void PayrollStore::flipRemind()
{
    if (!edit_)
        return;
    PayrollEdit e = *edit_;
    e.remind = !e.remind;
    setEdit(std::move(e));
}

void PayrollStore::editSaved()
{
    if (month_)
        setEdit(PayrollRules::editOf(*month_));
}

void PayrollStore::dropUpload(const QString &fileId)
{
    if (!edit_)
        return;
    PayrollEdit e = *edit_;
    e.uploads.removeIf([&](const PayrollFile &f) { return f.id == fileId; });
    setEdit(std::move(e));
}

// Starting "check" again replaces the one still waiting, which is what delays the check until
// typing stops. With changes at 0, 200 and 400 ms, only the last one's pause runs out, and a
// single request goes at about 850 ms.
void PayrollStore::checkSoon()
{
    tasks.start("check", [this] { return checkTask(); });
}

Task<void> PayrollStore::checkTask()
{
    auto pause = Async::sleep(CHECK_PAUSE);
    co_await std::move(pause);
    if (!edit_)
        co_return;
    // The key and the lock are copied before the request, because edit_ may be replaced or emptied
    // while it is out.
    const QString key = edit_->key;
    const bool locked = edit_->monthLocked;
    const PayrollFields::Amounts clean = PayrollRules::cleaned(edit_->amounts);
    // One malformed amount stops the whole check, so the server is not asked about a half-typed
    // number. The checks already shown stay until a later answer replaces them.
    for (auto it = clean.cbegin(); it != clean.cend(); ++it) {
        if (!PayrollFields::valid(it.key(), it.value()))
            co_return;
    }
    std::pair<QList<PayrollCheck>, bool> answer;
    try {
        auto checking = apiOf<PayrollApi>(app).payrollCheck(edit_->month, clean, edit_->employerTaxId);
        answer = co_await std::move(checking);
    } catch (...) {
        co_return; // the previous checks stay
    }
    if (!edit_ || edit_->key != key)
        co_return;
    // The answer is merged into the edit as it is now, not as it was when the request went.
    // flipRemind and dropUpload start no new check, so a reminder switched or a file dropped
    // meanwhile would be lost with an older copy.
    PayrollEdit e = *edit_;
    e.checks = answer.first;
    // A locked month is not flagged as existing, whatever the server answers.
    e.existing = answer.second && !locked;
    setEdit(std::move(e));
}

void PayrollStore::set102(std::optional<bool> paid, std::optional<bool> remind)
{
    if (!month_)
        return;
    // The month's name is copied because month_ may be another month, or none, by the time the
    // task uses it.
    const QString month = month_->month;
    tasks.start([this, month, paid, remind]() -> Task<void> {
        bool lost = false;
        try {
            auto marking = apiOf<PayrollApi>(app).payroll102(month, paid, remind);
            PayrollMonth m = co_await std::move(marking);
            setMonth(std::move(m));
            clearList();
        } catch (...) {
            tell(app, NOT_SAVED);
            lost = outcomeUnknown(std::current_exception());
        }
        if (!lost)
            co_return;
        // The answer lost: the month read again shows the flags the server holds.
        auto reading = readBack(month);
        const std::optional<std::optional<PayrollMonth>> held = co_await std::move(reading);
        if (!held || !*held)
            co_return;
        const PayrollMonth &m = **held;
        // Each flag is compared only if this call set it. For paid = true, an empty paid102At
        // gives true != true, so the change was not kept, while a filled one gives false != true,
        // so it was. An empty remind passes without a look.
        const bool kept = (!paid || m.paid102At.isEmpty() != *paid) && (!remind || m.remind102 == *remind);
        setMonth(m);
        clearList();
        if (!kept)
            app.toast(NOT_SAVED);
    });
}

// Callers test two levels. An empty outer value means nothing was learned and they stop; an empty
// inner one means the server answered that the month is gone.
Task<std::optional<std::optional<PayrollMonth>>> PayrollStore::readBack(QString month)
{
    try {
        auto reading = apiOf<PayrollApi>(app).payroll(month);
        PayrollMonth m = co_await std::move(reading);
        co_return std::optional<PayrollMonth>(std::move(m));
    } catch (const ApiException &e) {
        // The typed empty optional matters: a bare nullopt here would be the outer one and read as
        // "not known", and deleteMonth would then stop instead of finishing.
        if (e.status == 404)
            co_return std::optional<PayrollMonth>();
    } catch (...) {
        AppModelSupport::keepCancellation();
    }
    co_return std::nullopt; // unread: the toast says the outcome is not known
}

void PayrollStore::save(bool replace, bool otherBusiness, std::function<void(Refused)> refused)
{
    if (!edit_)
        return;
    // A refusal always shows its toast and ends here with the edit still open. Marks are rewritten
    // only when the refusal brings some, so other refusals leave the earlier marks alone.
    if (const auto no = PayrollRules::refusal(*edit_)) {
        if (no->miss) {
            PayrollEdit e = *edit_;
            e.miss = *no->miss;
            setEdit(std::move(e));
        }
        app.toast(no->toast);
        return;
    }
    saving_ = true;
    Q_EMIT savingChanged();
    // The task gets a copy, so what is sent, and what is later compared with the server's month,
    // stays the same even if the user goes on typing.
    const PayrollEdit edit = *edit_;
    tasks.start([this, edit, replace, otherBusiness, refused] { return saveTask(edit, replace, otherBusiness, refused); });
}

Task<void> PayrollStore::saveTask(PayrollEdit edit, bool replace, bool otherBusiness,
                                  std::function<void(Refused)> refused)
{
    // The question is kept until the end, so refused runs only after saving_ is down and may call
    // save again at once. Flags add up over repeats: a first try refused with month_exists
    // proposes replace = true, and if the repeat is refused with other_business, the next proposal
    // carries both.
    std::optional<Refused> ask;
    bool lost = false;
    try {
        auto saving = apiOf<PayrollApi>(app).payrollSave(edit.month, PayrollRules::saveBody(edit, replace, otherBusiness));
        PayrollMonth m = co_await std::move(saving);
        saved(std::move(m));
    } catch (const ApiException &e) {
        lost = outcomeUnknown(std::current_exception());
        if (lost)
            app.toast(userMessage(e, NOT_SAVED));
        else if (e.code == u"month_exists" || e.code == u"other_business")
            ask = Refused{userMessage(e, NOT_SAVED), e.dataButton, replace || e.code == u"month_exists",
                          otherBusiness || e.code == u"other_business"};
        else
            app.toast(userMessage(e, NOT_SAVED));
    } catch (...) {
        tell(app, NOT_SAVED);
    }
    // A save whose answer was lost: the month read tells whether it holds what was
    // sent. Pressing again would be refused for a new month already recorded, and
    // a replacement not kept must not end as saved over the old month still there.
    if (lost) {
        std::optional<PayrollMonth> held;
        bool absent = false;
        try {
            auto reading = apiOf<PayrollApi>(app).payroll(edit.month);
            held = co_await std::move(reading);
        } catch (const ApiException &e) {
            absent = e.status == 404;
        } catch (...) {
            AppModelSupport::keepCancellation();
        }
        // Only a month that matches what was sent ends as saved. A different month or none at all
        // means not saved; if this read failed too, nothing is added to the toast already shown.
        if (held && PayrollRules::holds(*held, edit))
            saved(std::move(*held));
        else if (held || absent)
            app.toast(NOT_SAVED);
    }
    saving_ = false;
    Q_EMIT savingChanged();
    if (ask && refused)
        refused(*ask);
}

void PayrollStore::saved(PayrollMonth m)
{
    // The name is taken first because m is moved away on the next line.
    const QString name = PayrollRules::monthName(m.month);
    // The month is set before the edit is emptied, so a page listening to either signal does not
    // find both missing.
    setMonth(std::move(m));
    setEdit(std::nullopt);
    clearList();
    app.toast(u"השכר של " + name + u" נשמר ונרשם בהוצאות");
}

void PayrollStore::deleteMonth(QString month, std::function<void()> done)
{
    tasks.start([this, month, done]() -> Task<void> {
        const QString notDeleted = QStringLiteral("לא נמחק. אפשר לנסות שוב.");
        bool lost = false;
        try {
            auto deleting = apiOf<PayrollApi>(app).payrollDelete(month);
            co_await std::move(deleting);
        } catch (...) {
            tell(app, notDeleted);
            lost = outcomeUnknown(std::current_exception());
            if (!lost)
                co_return;
        }
        // Two paths meet after this block: a delete the server confirmed, and one whose answer was
        // lost but whose month is now absent. done runs for these alone.
        if (lost) {
            // The answer lost: the month read again tells whether it is gone.
            auto reading = readBack(month);
            const std::optional<std::optional<PayrollMonth>> held = co_await std::move(reading);
            if (!held)
                co_return;
            // The month is still there, so it is shown as the server holds it. The list is left
            // alone because nothing was deleted.
            if (*held) {
                setMonth(**held);
                app.toast(notDeleted);
                co_return;
            }
        }
        setMonth(std::nullopt);
        clearList();
        app.toast(QStringLiteral("השכר של החודש נמחק"));
        if (done)
            done();
    });
}

void PayrollStore::download(QString fileId, std::function<void(QByteArray)> done)
{
    tasks.start([this, fileId, done]() -> Task<void> {
        std::optional<QByteArray> bytes;
        try {
            auto reading = apiOf<PayrollApi>(app).payrollFile(fileId);
            bytes = co_await std::move(reading);
        } catch (...) {
            tell(app, QStringLiteral("ההורדה נכשלה"));
            co_return;
        }
        // Only a missing value counts as no such file. An empty byte array is still passed to
        // done.
        if (!bytes) {
            app.toast(QStringLiteral("הקובץ לא נמצא"));
            co_return;
        }
        if (done)
            done(*bytes);
    });
}

void PayrollStore::removeSaved(QString fileId, QString month)
{
    tasks.start([this, fileId, month]() -> Task<void> {
        const QString notRemoved = QStringLiteral("לא הוסר. אפשר לנסות שוב.");
        std::optional<PayrollMonth> m;
        bool lost = false;
        try {
            auto removing = apiOf<PayrollApi>(app).payrollFileDelete(fileId);
            m = co_await std::move(removing);
            // The delete's answer may come without the month. It is read here because the last
            // steps put m into month_, and an empty m would close the page's month.
            if (!m) {
                auto reading = apiOf<PayrollApi>(app).payroll(month);
                m = co_await std::move(reading);
            }
        } catch (...) {
            tell(app, notRemoved);
            lost = outcomeUnknown(std::current_exception());
            if (!lost)
                co_return;
        }
        if (lost) {
            // The answer lost: the month read again tells whether the file is gone.
            auto reading = readBack(month);
            const std::optional<std::optional<PayrollMonth>> held = co_await std::move(reading);
            if (!held || !*held)
                co_return;
            m = **held;
            // The file's id in the month just read decides the outcome: if it is still listed, the
            // removal did not happen, and the month is refreshed without emptying the list.
            const bool kept = std::any_of(m->files.cbegin(), m->files.cend(),
                                          [&](const PayrollFile &f) { return f.id == fileId; });
            if (kept) {
                setMonth(std::move(m));
                app.toast(notRemoved);
                co_return;
            }
        }
        setMonth(std::move(m));
        clearList();
        app.toast(QStringLiteral("הקובץ הוסר מהחודש"));
    });
}

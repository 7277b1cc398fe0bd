/*
 * Runs reads and sends as coroutine tasks of one TaskScope, tracked by two counters. A public call
 * raises its counter and signals before its task starts; the task lowers it and signals again when
 * it runs to its end. After each co_await a task asks whether it was cancelled before it uses a
 * member again, so a cancelled one leaves its counter raised and emits nothing.
 */
#include "Core/ui/expenses/ExpUploadsModel.h"

#include "Core/Clock.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpensesStore.h"

ExpUploadsModel::ExpUploadsModel(AppModel &app, std::chrono::milliseconds failWait) : app(app), failWait(failWait)
{
}

ExpUploadsModel::~ExpUploadsModel() = default;

void ExpUploadsModel::read(QByteArray bytes, QString name, bool scanned)
{
    ++reads;
    Q_EMIT changed();
    tasks.start([this, bytes, name, scanned] { return reading(bytes, name, scanned); });
}

// The arguments are taken by value because the coroutine's frame must own them across the waits.
Task<void> ExpUploadsModel::reading(QByteArray bytes, QString name, bool scanned)
{
    ExpensesStore &store = AppStores::of(app).feature<ExpensesStore>();
    auto call = store.readFile(bytes, name, scanned);
    std::optional<ReceiptFile> file = co_await std::move(call);
    if (Async::isCancelled())
        co_return;
    // Several documents in one file: they go to the received documents, so that no
    // expense mixes one file's reading with another's original.
    if (file && file->docs.size() > 1) {
        // Cleared before the sharing is tried, so readEnded carries no file whether or not the
        // share succeeds.
        file.reset();
        auto sharing = store.shareFile(name, bytes);
        const bool sent = co_await std::move(sharing);
        if (Async::isCancelled())
            co_return;
        if (sent)
            app.toast(QStringLiteral("נמצאו כמה חשבוניות בקובץ. הן יופיעו בחשבוניות שהתקבלו"));
    }
    // Lowered before readEnded, so a slot that asks reading() no longer counts this read: with two
    // running, the first to end reports 1.
    --reads;
    Q_EMIT changed();
    Q_EMIT readEnded(file, bytes, name, scanned);
}

void ExpUploadsModel::send(QList<ExpIntake::Named> files)
{
    if (files.isEmpty())
        return;
    ++sends;
    Q_EMIT changed();
    tasks.start([this, files] { return sendingTask(files); });
}

Task<void> ExpUploadsModel::sendingTask(QList<ExpIntake::Named> files)
{
    auto send = ExpIntake::sendMany(app, std::move(files));
    const ExpIntake::SendResult outcome = co_await std::move(send);
    if (Async::isCancelled())
        co_return;
    if (outcome.sent == 0) {
        if (outcome.error)
            app.toast(*outcome.error);
    } else {
        app.toast(I18n::plural(outcome.sent, QStringLiteral("הקובץ נשלח לקריאה. הוא יופיע בחשבוניות שהתקבלו"),
                               QStringLiteral("{0} קבצים נשלחו לקריאה. הם יופיעו בחשבוניות שהתקבלו")));
        if (outcome.error) {
            // The counter is still raised during this wait, so sending() stays true until the
            // second toast is out.
            auto wait = Async::sleep(failWait);
            co_await std::move(wait);
            if (Async::isCancelled())
                co_return;
            app.toast(*outcome.error);
        }
    }
    --sends;
    Q_EMIT changed();
}

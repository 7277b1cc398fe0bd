#include "Core/ui/bank/BankImportModel.h"

#include "Core/LocalFile.h"
#include "Core/Saturating.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/ImportApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/BankBackup.h"

#include <QFileInfo>

BankImportModel::BankImportModel(AppModel &app) : app(app) {}

BankImportModel::~BankImportModel() = default;

void BankImportModel::loadScript(std::function<void(std::optional<QString>)> done)
{
    tasks.start("script", [this, done]() -> Task<void> {
        std::optional<QString> script;
        try {
            auto fetching = apiOf<ImportApi>(app).backupScript(QStringLiteral("/bank-hapoalim.js"));
            script = co_await std::move(fetching);
        } catch (const CancelledError &) {
            co_return;
        } catch (...) {
            script.reset();
        }
        if (done)
            done(script);
    });
}

void BankImportModel::upload(AppModel &app, QList<QUrl> files, std::function<void(int, int)> progress,
                             std::function<void(bool)> done)
{
    AppModel *a = &app;
    QString business = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    app.detached([files = std::move(files), a, business = std::move(business), progress = std::move(progress),
                  done = std::move(done)]() mutable {
        return send(std::move(files), a, std::move(business), std::move(progress), std::move(done));
    });
}

Task<void> BankImportModel::send(QList<QUrl> files, AppModel *app, QString business,
                                 std::function<void(int, int)> progress, std::function<void(bool)> done)
{
    // The archives are the account of the business open when they were offered:
    // once another is open, nothing more is sent.
    const auto moved = [app, &business] { return !BusinessStore::of(*app).business() || BusinessStore::of(*app).business()->id != business; };
    const auto fail = [app, &done](const QString &message) {
        app->toast(message);
        if (done)
            done(false);
    };
    const QString cut = QStringLiteral("החיבור לשרת נקטע. בודקים את האינטרנט ומנסים שוב.");
    try {
        bool locked = false;
        try {
            auto checking = apiOf<BankApi>(*app).bankKeys(std::nullopt);
            const JObj keys = co_await std::move(checking);
            locked = keys.boolean("enabled");
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            locked = false; // an unanswered check does not hold the import back
        }
        if (locked)
            throw ApiException(409, QStringLiteral("bank_locked"),
                               QStringLiteral("המחשב הזה עוד לא אושר לפתוח את פרטי הבנק."));
        if (moved())
            throw CancelledError();
        const QList<QUrl> order = BankBackup::ordered(std::move(files));
        qint64 added = 0;
        qint64 cheques = 0;
        for (int i = 0; i < order.size(); ++i) {
            if (progress)
                progress(i + 1, int(order.size()));
            // Checked and opened in the pool, a regular file only and within the
            // limit: a FIFO named like an archive, or a huge file, never holds the
            // window. The upload then reads it in pieces as it goes.
            const QString path = order.at(i).toLocalFile();
            const QString name = QFileInfo(path).fileName();
            auto opening = Async::runInPool([path] { return LocalFile::open(path, BankBackup::MAX_FILE_BYTES); });
            LocalFile::Opened file = co_await std::move(opening);
            if (file.failure == LocalFile::Failure::tooLarge)
                throw ApiException(413, QStringLiteral("too_large"), BankBackup::tooLargeText(name));
            if (file.failure)
                throw ApiException(422, ErrorCode::UNREADABLE, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
            if (moved())
                throw CancelledError();
            auto sending = apiOf<BankApi>(*app).bankImportZip(name, std::move(file));
            const JObj reply = co_await std::move(sending);
            const BankBackup::ImportReply counted = BankBackup::readReply(reply);
            // The server's counts: summed within the range, never wrapped round.
            added = Saturating::add(added, counted.added);
            cheques = Saturating::add(cheques, counted.cheques);
            if (counted.error)
                app->toast(*counted.error);
        }
        app->toast(BankBackup::toast(added, cheques));
        if (done)
            done(true);
    } catch (const ApiException &e) {
        fail(userMessage(e, cut));
    } catch (const CancelledError &) {
        // The program is closing, or another business is open: the import stops
        // without a word.
        if (done)
            done(false);
    } catch (...) {
        fail(cut);
    }
}

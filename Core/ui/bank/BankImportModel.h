#pragma once

#include "Core/TaskScope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;

// The server work of importing bank account backups: the export script that the
// import window's bookmark carries, and the archives sent one after another.
// Main thread.
class BankImportModel : public QObject
{
    Q_OBJECT

public:
    explicit BankImportModel(AppModel &app);
    ~BankImportModel() override;
    TaskScope &taskScope() { return tasks; }

    // Reads the bank site's export script and hands it to done; nothing when it
    // cannot be read. A newer read replaces an older one; not called when cancelled.
    void loadScript(std::function<void(std::optional<QString>)> done);

    // Sends the archives in name order after the bank-lock check (a check that
    // fails counts as no lock), each opened in the pool as a regular file within
    // BankBackup::MAX_FILE_BYTES, with a toast of each account's problem, then of
    // the counts, or of the failure; done(true) once all went. The work is the
    // application's: it runs to its end whatever becomes of the window that
    // asked, but sends nothing more once another business is open (done(false),
    // without a word). progress gets the archive's place and their number before
    // each.
    static void upload(AppModel &app, QList<QUrl> files, std::function<void(int, int)> progress,
                       std::function<void(bool)> done);

private:
    static Task<void> send(QList<QUrl> files, AppModel *app, QString business, std::function<void(int, int)> progress,
                           std::function<void(bool)> done);

    AppModel &app;
    TaskScope tasks;
};

#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Bank/BankDialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;
class BankImportModel;
class MText;
QT_BEGIN_NAMESPACE
class QAbstractButton;
class QMimeData;
QT_END_NAMESPACE

// The import of a Bank Hapoalim account backup, laid over the bank page: the
// phone application's store buttons, the bookmark that exports the account on the
// bank's site (dragged to the browser's bookmarks bar, never run here), and a drop
// zone for the ZIP archives it saves (dropped, or chosen on a click). The archives
// are sent one at a time, one import at a time in the whole program.
//
// The bookmark's script runs inside the user's signed-in bank site, so it is only
// fetched over https from the build's own production server; against any other
// server nothing is fetched and the window says the button did not load.
class BankBackupWindow : public BankDialog
{
    Q_OBJECT

public:
    BankBackupWindow(AppModel &app, std::function<void()> onClose, std::function<void()> onDone, QWidget *host);
    ~BankBackupWindow() override;

    // The bookmark link of the script in the interface language; nothing when none
    // can be made.
    static std::optional<QUrl> bookmarkUrl(const QString &script);
    // What dragging the bookmark carries: the link as text/uri-list, link and title
    // as text/x-moz-url, the link as text/plain; empty without a link.
    static QMimeData *dragData(const std::optional<QUrl> &href);
    // Whether the bookmark script may be fetched from this server: https and the
    // build's production server. Tests trust their own server through the hook.
    static bool trusted(const QString &server);
    static std::function<bool(const QString &server)> &trustHook();

    // Sends the archives in name order after the bank-lock check, with a toast of
    // the result, an account's problem or the failure. When another import runs,
    // done(false) at once and nothing is sent. Returns at once; main thread.
    static void upload(QList<QUrl> files, AppModel &app, std::function<void(int, int)> progress = {},
                       std::function<void(bool)> done = {});

    // Offered files: a non-ZIP among them refuses them all with a notice for 3.2 s.
    void take(const QList<QUrl> &files);
    void pick();

    std::optional<QUrl> href() const { return link; }
    bool failed() const { return broken; }
    std::optional<QString> busyText() const { return busy; }
    std::optional<QString> say() const { return notice; }
    bool over() const { return dragOver; }
    QWidget *dropZone() const { return zone; }
    QAbstractButton *bookmarkButton() const { return mark; }
    QWidget *failedNote() const { return note; }
    QList<QAbstractButton *> storeButtons() const { return stores; }

private:
    friend class BackupDropZone;
    void scriptRead(const std::optional<QString> &script);
    static Task<void> noticeTask(QPointer<BankBackupWindow> self);
    void refresh();

    AppModel &app;
    ModelPtr<BankImportModel> m;
    std::function<void()> onClose;
    std::function<void()> onDone;
    std::optional<QUrl> link;
    bool broken = false;
    std::optional<QString> busy;
    std::optional<QString> notice;
    bool dragOver = false;
    QWidget *zone = nullptr;
    QAbstractButton *mark = nullptr;
    QWidget *note = nullptr;
    QList<QAbstractButton *> stores;
};

#include "Desktop/Bank/BankLayers.h"

#include "Core/ui/bank/BankImportModel.h"
#include "Desktop/Bank/BankBackupWindow.h"

namespace {

// The backup import window and the import of archives dropped on the page.
BankLayers::Hooks builtIn()
{
    BankLayers::Hooks h;
    h.backupWindow = [](QWidget *host, AppModel &app, std::function<void()> onClose,
                        std::function<void()> onDone) -> QWidget * {
        return new BankBackupWindow(app, std::move(onClose), std::move(onDone), host);
    };
    // The page holds the one-import flag itself while this runs.
    h.upload = [](QList<QUrl> zips, AppModel &app, std::function<void(bool)> done) {
        BankImportModel::upload(app, std::move(zips), {}, std::move(done));
    };
    return h;
}

} // namespace

BankLayers::Hooks &BankLayers::hooks()
{
    static Hooks h = builtIn();
    return h;
}

bool &BankLayers::running()
{
    static bool flag = false;
    return flag;
}

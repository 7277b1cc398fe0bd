#include "Desktop/Bank/CashLayers.h"

#include "Core/ui/bank/BankImportModel.h"
#include "Desktop/Bank/BankBackupWindow.h"

namespace {

// The backup import window and the import of archives dropped on the page.
CashLayers::Hooks builtIn()
{
    CashLayers::Hooks h;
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

CashLayers::Hooks &CashLayers::hooks()
{
    static Hooks h = builtIn();
    return h;
}

bool &CashLayers::running()
{
    static bool flag = false;
    return flag;
}

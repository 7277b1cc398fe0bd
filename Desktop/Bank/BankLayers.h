#pragma once

#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;
class QWidget;

// The windows the bank page lays over itself that other parts of the program
// provide: the new document from a transaction, the bank backup import and the
// import of dropped backup files. The
// page asks for each here, so that each is wired in one place; a layer whose hook
// is empty is not offered. Main thread.
namespace BankLayers {

// A request to make a document from a transaction.
struct Making
{
    BankTx tx;
    QString type;
    std::optional<SuggestClient> client;
};

struct Hooks
{
    // Replaces the page's own new-document window; `chosen` is the client picked first.
    std::function<QWidget *(QWidget *host, AppModel &app, const Making &making, std::optional<QString> chosen,
                            std::function<void()> onClose)>
        docWindow;
    // The bank backup import window.
    std::function<QWidget *(QWidget *host, AppModel &app, std::function<void()> onClose, std::function<void()> onDone)>
        backupWindow;
    // Imports dropped backup archives; `done` says whether it succeeded.
    std::function<void(QList<QUrl> zips, AppModel &app, std::function<void(bool)> done)> upload;
};

Hooks &hooks();

// Set while a backup import runs anywhere in the process (one at a time).
bool &running();

} // namespace BankLayers

#pragma once

#include "Core/TaskScope.h"
#include "Mac/Cash/CashDialog.h"
#include "Mac/Cash/CashLayers.h"

#include <optional>

class AppModel;
class MBtn;
class MRouter;

// The window that makes a new document from a bank transaction: the document's
// type and the client it goes to (the one picked before for this transaction,
// else the server's suggestion), and the button that makes the draft and opens
// it in the editor. The client used is remembered for the transaction in
// CashMemory for the rest of the run.
class CashDocWindow : public CashDialog
{
    Q_OBJECT

public:
    CashDocWindow(AppModel &app, MRouter &router, CashLayers::Making making, std::optional<QString> chosen,
                  std::function<void()> onClose, QWidget *host);
    ~CashDocWindow() override;

    std::optional<QString> chosen() const { return client; }
    MBtn *goButton() const { return go; }
    // Makes the draft and, once it exists, opens it.
    void make();

private:
    AppModel &app;
    MRouter &router;
    CashLayers::Making req;
    std::optional<QString> client;
    std::function<void()> close;
    MBtn *go = nullptr;
    bool busy = false;
    TaskScope tasks;
};

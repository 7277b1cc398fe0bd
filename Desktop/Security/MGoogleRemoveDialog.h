#pragma once

#include "Desktop/Security/MAcctDialog.h"

#include <functional>
#include <optional>

class AppModel;
class MBtn;
class MDialogErr;

// Removes the Google sign-in of the account, or, when the server says the link is
// not removable (Google is the only way in), points to setting a password first.
class MGoogleRemoveDialog : public MAcctDialog
{
    Q_OBJECT

public:
    MGoogleRemoveDialog(AppModel &app, std::function<void()> onClose, std::function<void()> onPassword,
                        QWidget *layer);

    bool busy() const { return isBusy; }
    std::optional<QString> error() const { return err; }
    bool removable() const { return canRemove; }
    MBtn *mainButton() const { return main; }
    void remove();

private:
    void refresh();
    // A failed call: its message shown (none for a declined prompt), no longer busy.
    void failed(const std::optional<QString> &message);

    AppModel &app;
    std::function<void()> onClose;
    std::function<void()> onPassword;
    bool canRemove = true;
    bool isBusy = false;
    std::optional<QString> err;
    MDialogErr *errLine;
    MBtn *main;
};

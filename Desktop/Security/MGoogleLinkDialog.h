#pragma once

#include "Core/data/api/AccountRecords.h"
#include "Desktop/Security/MAcctDialog.h"

#include <functional>
#include <optional>

class AppModel;
class MDialogErr;
class MHandButton;
class MSpinner;
class QWidget;

// Links a Google account to the signed-in one, replaces the linked one, or, after
// an e-mail change that ended the link (unlinked), says so and offers to link
// again. The link itself is BrowserSignIn::googleLink(); the dialog closes once the
// link changed and stays open (with its error, or silently) otherwise.
class MGoogleLinkDialog : public MAcctDialog
{
    Q_OBJECT

public:
    MGoogleLinkDialog(AppModel &app, std::optional<GoogleUnlinked> unlinked, std::function<void()> onClose,
                      std::function<void()> onPassword, QWidget *layer);

    bool busy() const { return isBusy; }
    std::optional<QString> error() const { return err; }
    MHandButton *googleButton() const { return google; }
    void link();

private:
    void refresh();

    AppModel &app;
    std::optional<GoogleUnlinked> unlinked;
    std::function<void()> onClose;
    std::function<void()> onPassword;
    bool isBusy = false;
    std::optional<QString> err;
    MDialogErr *errLine;
    MHandButton *google;
    MSpinner *spin;
    QWidget *mark;
};

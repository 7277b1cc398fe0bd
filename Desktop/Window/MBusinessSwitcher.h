#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <optional>

class AppModel;
class MRouter;
class QMenu;

// The block at the top of the side column: the open business (avatar tile, name,
// the user's role there when it is not theirs, the product mark) and, as its menu,
// everything about the business and the account: switching business, the
// settings screens, moving in from other software, the staff page, the human
// support chat and signing out.
class MBusinessSwitcher : public MHandButton
{
    Q_OBJECT

public:
    MBusinessSwitcher(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    // The line that tells a user acting in someone else's business who they are
    // there ("<first name> · <role label>", a right-to-left mark first in Hebrew
    // and Arabic); none for the owner.
    static std::optional<QString> guestWho(const AppModel &app);
    // The current business's display name ("" without one).
    static QString displayName(const AppModel &app);
    // The menu, made for the caller to show (or to trigger in tests).
    QMenu *makeMenu(QWidget *parent);

    QSize sizeHint() const override;
    // The business's name and, for a guest, whose business it is.
    QString spokenName() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void popup();

    AppModel &app;
    MRouter &router;
};

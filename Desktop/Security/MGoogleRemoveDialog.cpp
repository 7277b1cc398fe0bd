/*
 * Asks for confirmation before the Google sign-in is removed, or sends the user to set a password
 * when it cannot be. canRemove is read once from the signed-in user and decides the text, the main
 * button and whether remove() does anything. remove() runs the request through SecurityStore;
 * success closes the dialog, and failed() returns it to a usable state. refresh() shows the
 * current isBusy and err.
 */
#include "Desktop/Security/MGoogleRemoveDialog.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/security/SecurityStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Icons/GoogleG.h"
#include "Desktop/Security/MDialogErr.h"
#include "Desktop/Security/MDialogWarn.h"
#include "Desktop/Security/SecKit.h"

#include <QPointer>
#include <QVBoxLayout>

MGoogleRemoveDialog::MGoogleRemoveDialog(AppModel &app, std::function<void()> onClose,
                                         std::function<void()> onPassword, QWidget *layer)
    : MAcctDialog(new GoogleG(SecKit::CARDS.dialogMark), QStringLiteral("הסרת הכניסה עם Google"), std::nullopt, false, onClose, layer),
      app(app), onClose(std::move(onClose)), onPassword(std::move(onPassword))
{
    const std::optional<Me> &me = app.me();
    // The condition groups as (me && me->google), so without a user or a Google link the answer is
    // true and the removal form is shown.
    canRemove = me && me->google ? me->google->removable : true;
    const QString address = me && me->google ? me->google->email : QString();
    if (canRemove) {
        setSub(address.isEmpty()
                   ? I18n::t(QStringLiteral("אחרי ההסרה, הכניסה עם Google לא תפתח את החשבון הזה. נכנסים עם הדוא״ל והסיסמה, או במפתח גישה. אפשר לחבר Google שוב בכל עת."))
                   : SecKit::fillLtr(QStringLiteral("אחרי ההסרה, הכניסה עם {0} ב-Google לא תפתח את החשבון הזה. נכנסים עם הדוא״ל והסיסמה, או במפתח גישה. אפשר לחבר Google שוב בכל עת."),
                                     address));
    } else {
        content()->addWidget(new MDialogWarn(
            QStringLiteral("קודם קובעים סיסמה"),
            I18n::t(QStringLiteral("Google היא הדרך היחידה להיכנס לחשבון הזה. בלי סיסמה או מפתח גישה, אחרי ההסרה לא תהיה דרך להיכנס.")),
            card()));
    }
    errLine = new MDialogErr(QString(), card());
    errLine->hide();
    content()->addWidget(errLine);

    // The member is used because the argument of the same name was moved from in the initialiser
    // list.
    foot()->addWidget(new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, this->onClose, card()));
    if (canRemove) {
        main = new MBtn(QStringLiteral("הסרה"), MBtnKind::danger, [this] { remove(); }, card());
    } else {
        // Works on copies of the callbacks, so onPassword can still run if onClose destroys the
        // dialog.
        main = new MBtn(QStringLiteral("קביעת סיסמה"), MBtnKind::blue, [close = this->onClose, pw = this->onPassword] {
            if (close)
                close();
            if (pw)
                pw();
        }, card());
    }
    foot()->addWidget(main);
}

void MGoogleRemoveDialog::refresh()
{
    errLine->setText(err.value_or(QString()));
    errLine->setVisible(err.has_value());
    // In the other form the main button leads to the password step and has no request to wait for.
    if (canRemove)
        main->setBusy(isBusy);
}

void MGoogleRemoveDialog::remove()
{
    // Besides dropping repeated calls, this stops a direct call from removing a link that is the
    // only way in.
    if (isBusy || !canRemove)
        return;
    isBusy = true;
    err.reset();
    refresh();
    AppStores::of(app).feature<SecurityStore>().removeGoogleLink(
        [self = QPointer<MGoogleRemoveDialog>(this), close = onClose](bool ok, std::optional<QString> failure) {
            if (!ok) {
                if (self)
                    self->failed(failure);
                // Failure returns early so that the dialog stays open for another try.
                return;
            }
            if (close)
                close();
            // Tested after close(), which may have destroyed the dialog; the QPointer is then
            // null.
            if (self) {
                self->isBusy = false;
                self->refresh();
            }
        });
}

void MGoogleRemoveDialog::failed(const std::optional<QString> &message)
{
    // With no message err keeps the empty state remove() gave it, so the error line stays hidden
    // and the button simply becomes usable again.
    if (message)
        err = *message;
    isBusy = false;
    refresh();
}

/*
 * Lets the user link a Google account, in one of two forms fixed at construction: a plain link or
 * replace dialog, or a notice shown after an address change ended the old link. Both forms share
 * the Google button, which runs link(). link() sets isBusy, clears err and starts the request in
 * SecurityStore; its callback stores the outcome. refresh() is the one place that turns isBusy and
 * err into what is visible, so it must follow each change to them.
 */
#include "Desktop/Security/MGoogleLinkDialog.h"

#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/security/SecurityStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/GoogleG.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MDialogErr.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {
// The capsule button's inside.
struct GoogleButtonStyle
{
    int padX = 22;
    int gap = 10; // between the spinner, the G and the words
    int height = 42;
    int rowHeight = 44; // the button's row, a little taller than the button
    qreal mark = 20;    // the G
};
const GoogleButtonStyle GOOGLE_BUTTON;
} // namespace

namespace {

// The capsule "המשך עם Google" button.
class GoogleButton : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Half a pixel in on each side leaves room for the outline: a 42-high button gets a shape
        // from 0.5 to 41.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(Kit::rounded(r, Kit::CAPSULE), QColor(W::c().card));
        Kit::strokeRounded(p, r, Kit::CAPSULE, 1, W::c().stroke.now(), true);
    }
};

// Called while the base class is being built, so it works from the constructor's argument and not
// from the member, which does not exist yet.
QWidget *headerIcon(const std::optional<GoogleUnlinked> &unlinked)
{
    if (unlinked)
        return new MIcon(Icons::Check(), SecKit::CARDS.dialogMark, W::c().check);
    return new GoogleG(SecKit::CARDS.dialogMark);
}

} // namespace

// The arguments have the same names as the members and are moved into them after the base has been
// given its icon and onClose. In the body the bare names unlinked, onClose and onPassword mean the
// moved-from arguments, so the members must be reached through this->.
MGoogleLinkDialog::MGoogleLinkDialog(AppModel &app, std::optional<GoogleUnlinked> unlinked,
                                     std::function<void()> onClose, std::function<void()> onPassword, QWidget *layer)
    : MAcctDialog(headerIcon(unlinked), QString(), std::nullopt, false, onClose, layer), app(app),
      unlinked(std::move(unlinked)), onClose(std::move(onClose)), onPassword(std::move(onPassword))
{
    const std::optional<Me> &me = app.me();
    if (this->unlinked) {
        setTitle(QStringLiteral("הכתובת הוחלפה"));
        QString sub = SecKit::fillLtr(QStringLiteral("מעכשיו נכנסים עם {0}."), me ? me->email : QString());
        sub += u' ';
        // The old Google address may be unknown; then the sentence without a placeholder is used,
        // so no gap shows in the text.
        sub += this->unlinked->email.isEmpty()
            ? I18n::t(QStringLiteral("הכניסה עם Google כבר לא מחוברת."))
            : SecKit::fillLtr(QStringLiteral("החשבון {0} ב-Google כבר לא מחובר."), this->unlinked->email);
        setSub(sub);
    } else {
        setTitle(QStringLiteral("חיבור חשבון Google"));
        // The address being replaced is named only when there is a signed-in user with a Google
        // link and a non-empty address.
        if (me && me->google && !me->google->email.isEmpty())
            setSub(SecKit::fillLtr(QStringLiteral("בוחרים חשבון Google, ומעכשיו הכניסה איתו פותחת את החשבון הזה, במקום {0}."),
                                   me->google->email));
        else
            setSub(I18n::t(QStringLiteral("בוחרים חשבון Google, ומעכשיו הכניסה איתו פותחת את החשבון הזה.")));
    }

    errLine = new MDialogErr(QString(), card());
    errLine->hide();
    content()->addWidget(errLine);

    auto *holder = new QWidget(card());
    holder->setMinimumHeight(GOOGLE_BUTTON.rowHeight);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    google = new GoogleButton(holder);
    google->setFixedHeight(GOOGLE_BUTTON.height);
    auto *inner = new QHBoxLayout(google);
    inner->setContentsMargins(GOOGLE_BUTTON.padX, 0, GOOGLE_BUTTON.padX, 0);
    inner->setSpacing(GOOGLE_BUTTON.gap);
    spin = new MSpinner(MSpinner::Size::Small, google);
    // Starts hidden because refresh() is not called until the first link().
    spin->hide();
    mark = new GoogleG(GOOGLE_BUTTON.mark, google);
    inner->addWidget(spin, 0, Qt::AlignVCenter);
    inner->addWidget(mark, 0, Qt::AlignVCenter);
    inner->addWidget(SecKit::text(QStringLiteral("המשך עם Google"), Type::small, W::c().ink, google), 0, Qt::AlignVCenter);
    google->setAction([this] { link(); });
    row->addWidget(google);
    row->addStretch(1);
    content()->addWidget(holder);

    if (this->unlinked) {
        if (this->unlinked->needsPassword) {
            // The button holds its own copies of both callbacks, so the second can still run if
            // the first destroys the dialog. The order matters: this dialog is closed before the
            // password step starts.
            foot()->addWidget(new MBtn(QStringLiteral("קביעת סיסמה"), MBtnKind::ghost, [close = this->onClose, pw = this->onPassword] {
                if (close)
                    close();
                if (pw)
                    pw();
            }, card()));
        }
        foot()->addWidget(new MBtn(QStringLiteral("לא עכשיו"), MBtnKind::ghost, this->onClose, card()));
    } else {
        foot()->addWidget(new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, this->onClose, card()));
    }
}

void MGoogleLinkDialog::refresh()
{
    // With no error the text is emptied as well as hidden, so an old message cannot come back with
    // the line.
    errLine->setText(err.value_or(QString()));
    errLine->setVisible(err.has_value());
    // The spinner and the G take turns in the same place, so exactly one of them is meant to show.
    spin->setVisible(isBusy);
    mark->setVisible(!isBusy);
    google->setEnabled(!isBusy);
}

void MGoogleLinkDialog::link()
{
    // Covers calls to link() made in code, which the disabled button does not stop.
    if (isBusy)
        return;
    isBusy = true;
    err.reset();
    refresh();
    AppStores::of(app).feature<SecurityStore>().linkGoogle(
        [self = QPointer<MGoogleLinkDialog>(this), close = onClose](bool linked, std::optional<QString> failure) {
            // A result that is not linked and has no failure text leaves err empty, so the dialog
            // stays open without a message.
            if (failure && self)
                self->err = *failure;
            // Closing comes before self is tested again: if it deletes the dialog at once, the
            // QPointer turns null and the block below is skipped.
            if (linked && close)
                close();
            if (self) {
                self->isBusy = false;
                self->refresh();
            }
        });
}

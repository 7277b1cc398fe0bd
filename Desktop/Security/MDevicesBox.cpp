/*
 * Builds the list of signed-in sessions once, in the constructor, from the list it is given. Each
 * session gets a separator line and a row; an empty list gets a paragraph instead. revoke() signs
 * out the other sessions through SecurityStore and, on success, calls onRevoked. The box does not
 * change its own rows afterwards, so the caller has to supply a fresh list.
 */
#include "Desktop/Security/MDevicesBox.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/security/SecurityStore.h"
#include "Desktop/Security/MBoxPara.h"
#include "Desktop/Security/MSecAdd.h"
#include "Desktop/Security/MSecLine.h"
#include "Desktop/Security/MSecRow.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Security/WebUa.h"
#include "Shared/Icons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
// The line said when the list is empty.
struct DevicesBoxStyle
{
    int emptyTop = 12;
    int emptyBottom = 14;
};
const DevicesBoxStyle DEVICES_BOX;
} // namespace

MDevicesBox::MDevicesBox(AppModel &app, QList<Device> list, std::function<void()> onRevoked, QWidget *parent)
    : MSecBox(QStringLiteral("מכשירים מחוברים"), QStringLiteral("כל ההתחברויות הפעילות לחשבון"), Icons::BxLaptop(),
              SecKit::TINT_GREY(), parent),
      app(app), onRevoked(std::move(onRevoked))
{
    if (list.isEmpty()) {
        auto *para = new MBoxPara(I18n::t(QStringLiteral("אין התחברויות")), DEVICES_BOX.emptyTop, this);
        // Replaces the margins MBoxPara set for itself, because its bottom is fixed at 12 and this
        // line needs 14.
        para->layout()->setContentsMargins(SecKit::CARDS.boxSide, DEVICES_BOX.emptyTop, SecKit::CARDS.boxSide, DEVICES_BOX.emptyBottom);
        addContent(para);
    }
    for (int i = 0; i < list.size(); ++i) {
        const Device &d = list[i];
        addContent(new MSecLine(i == 0, this));
        QString sub = webDateTime(d.lastSeen);
        // The address is optional and may also be empty; in both cases the separator dot is left
        // out with it.
        if (d.ip && !d.ip->isEmpty())
            sub += QStringLiteral(" · ") + *d.ip;
        std::optional<MSecRow::Chip> chip;
        if (d.current)
            chip = MSecRow::Chip{QStringLiteral("המכשיר הזה"), MChipTone::own};
        auto *row = new MSecRow(webUaPhone(d.userAgent) ? Icons::BxMobile() : Icons::BxLaptop(), webUaName(d.userAgent),
                                chip, sub, true, {}, this);
        rowList.append(row);
        addContent(row);
    }
    // A single session has no others to sign out, so revoker stays null, which is why revoke()
    // tests it before use.
    if (list.size() >= 2) {
        revoker = new MSecAdd(QStringLiteral("ניתוק כל המכשירים האחרים"), Icons::BxMinus(), true, [this] { revoke(); }, this);
        addContent(revoker);
    }
}

void MDevicesBox::revoke()
{
    // A second call while one is running is dropped, so one request is out at a time.
    if (isBusy)
        return;
    isBusy = true;
    if (revoker)
        revoker->setDisabled(true);
    // The others are signed out even when the box goes first; what follows is
    // told only to a box still there (the page's reload goes on regardless).
    AppStores::of(app).feature<SecurityStore>().revokeOthers([self = QPointer<MDevicesBox>(this), revoked = onRevoked](bool ok) {
        if (self) {
            self->isBusy = false;
            if (self->revoker)
                self->revoker->setDisabled(false);
        }
        // Uses the captured copy, not the member, so it works after the box is gone. It comes
        // last, so a callback that destroys the box leaves nothing here that touches it. A failed
        // call only makes the row usable again.
        if (ok && revoked)
            revoked();
    });
}

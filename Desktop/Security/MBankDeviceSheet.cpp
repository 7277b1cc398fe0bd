/*
 * Shows one approved device in a sheet with its approval date and a button that removes it through
 * SecurityStore. The object itself is no widget: it lives under the layer, owns the sheet it
 * creates and keeps the busy state that blocks a second removal.
 */
#include "Desktop/Security/MBankDeviceSheet.h"

#include "Core/data/DeviceTrust.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/security/BankDevicesModel.h"
#include "Core/ui/security/SecurityStore.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MRedBtn.h"
#include "Desktop/Security/SecKit.h"

#include <QMargins>
#include <QPointer>
#include <QVBoxLayout>

namespace {
struct BankDeviceSheetStyle
{
    QMargins pad{4, 10, 4, 0}; // around the approval line
    Type::Face when{11.39, Type::REGULAR};
    qreal width = 440;
};
const BankDeviceSheetStyle BANK_DEVICE_SHEET;
} // namespace

MBankDeviceSheet::MBankDeviceSheet(AppModel &app, BankDevice device, std::function<void()> onClose,
                                   std::function<void()> onRemoved, QWidget *layer)
    : QObject(layer), app(app), device(std::move(device)), onClose(std::move(onClose)), onRemoved(std::move(onRemoved))
{
    // The members are read here, as the parameters of the same names have been moved from.
    frame = new MSheet(bankDeviceWho(this->device), BANK_DEVICE_SHEET.width, this->onClose, layer);
    red = new MRedBtn(QStringLiteral("הסרה"), std::nullopt, [this] { remove(); });
    frame->setActions(red);
    auto *holder = new QWidget;
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(BANK_DEVICE_SHEET.pad);
    MText *when = SecKit::text(SecKit::fillPlain(QStringLiteral("אושר ב-{0}"), heDateOf(this->device.approvedAt)),
                               BANK_DEVICE_SHEET.when.px, BANK_DEVICE_SHEET.when.weight, W::c().sub, holder);
    when->setVerbatim(true);
    col->addWidget(when);
    frame->addContent(holder);
    frame->show();
    frame->raise();
}

// The sheet was created on the layer and is not a child of this object, so it is deleted
// explicitly.
MBankDeviceSheet::~MBankDeviceSheet()
{
    delete frame;
}

void MBankDeviceSheet::remove()
{
    if (isBusy)
        return;
    isBusy = true;
    red->setBusy(true);
    // The removal ends even when the sheet goes first; what follows it is told
    // only to a sheet still there.
    AppStores::of(app).feature<SecurityStore>().removeBankDevice(device.id, [self = QPointer<MBankDeviceSheet>(this), removed = onRemoved](bool ok) {
        // Runs from a copy of the callback, so it works without the sheet object.
        if (ok && removed)
            removed();
        // Tested after the callback, which may itself have led to this object being deleted.
        if (self) {
            self->isBusy = false;
            self->red->setBusy(false);
        }
    });
}

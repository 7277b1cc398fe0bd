/*
 * Shows one bank device in a sheet with its approval date and a button that removes it. The object
 * belongs to the layer and drives a separate MSheet frame. remove() marks itself busy, then runs
 * the server call in a spawned task that may outlive the object, so the task works from copies and
 * a QPointer.
 */
#include "Mac/Security/MBankDeviceSheet.h"

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"
#include "Mac/Security/MBankDevicesBox.h"
#include "Mac/Security/MRedBtn.h"
#include "Mac/Security/SecKit.h"

#include <QPointer>
#include <QVBoxLayout>

MBankDeviceSheet::MBankDeviceSheet(AppModel &app, JObj device, std::function<void()> onClose,
                                   std::function<void()> onRemoved, QWidget *layer)
    : QObject(layer), app(app), device(std::move(device)), onClose(std::move(onClose)), onRemoved(std::move(onRemoved))
{
    // The parameters were moved into members of the same names, so this-> is needed to read the
    // live values.
    frame = new MSheet(bankDeviceWho(this->device), 440, this->onClose, layer);
    red = new MRedBtn(QStringLiteral("הסרה"), std::nullopt, [this] { remove(); });
    frame->setActions(red);
    auto *holder = new QWidget;
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(4, 10, 4, 0);
    MText *when = SecKit::text(SecKit::fillPlain(QStringLiteral("אושר ב-{0}"), heDateOf(this->device.str(QStringLiteral("approvedAt")))),
                               11.39, 400, W::c().sub, holder);
    when->setVerbatim(true);
    col->addWidget(when);
    frame->addContent(holder);
    frame->show();
    frame->raise();
}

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
    QPointer<MBankDeviceSheet> self(this);
    // Taken out of the object before the wait, so the toast and the callback still work once the
    // sheet is gone.
    AppModel *model = &app;
    const QString id = device.text(QStringLiteral("id"));
    std::function<void()> removed = onRemoved;
    Async::spawn([self, model, id, removed]() -> Task<void> {
        try {
            auto removing = model->apiClient().removeBankDevice(id);
            co_await std::move(removing);
        } catch (const ApiException &e) {
            model->toast(userMessage(e));
            if (self) {
                self->isBusy = false;
                self->red->setBusy(false);
            }
            co_return;
        } catch (...) {
            // Other failures show no toast; the button is just freed for another try.
            if (self) {
                self->isBusy = false;
                self->red->setBusy(false);
            }
            co_return;
        }
        // Runs even when the sheet has gone, and self is tested again afterwards because the
        // callback may destroy the sheet.
        if (removed)
            removed();
        if (self) {
            self->isBusy = false;
            self->red->setBusy(false);
        }
    });
}

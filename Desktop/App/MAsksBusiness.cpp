/*
 * Builds the business details form and attaches the caller's two handlers, leaving what cancelling
 * and completing mean to the caller.
 */
#include "Desktop/App/MAsksBusiness.h"

#include "Desktop/Settings/BusinessForm/MBusinessForm.h"

QWidget *MAsksBusiness::form(AppModel &app, const QString &reason, std::function<void()> cancel,
                             std::function<void()> done, QWidget *parent)
{
    auto *form = new MBusinessForm(app, reason, false, parent);
    form->onCancel = std::move(cancel);
    form->onDone = std::move(done);
    return form;
}

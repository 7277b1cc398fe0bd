#pragma once

// The kinds of modal layer the program draws inside its window, each made over
// a layer widget of a window signed in to the demo business: the new-client
// sheet, the statement sheet, the bank's document window, the account's e-mail
// dialog, the VAT report's sheet and the switch to licensed dealer. Shown by the
// caller.

#include "Core/LocalDate.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/records/Bank.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/settings/BusinessSettingsModel.h"
#include "Desktop/Bank/BankDocWindow.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Clients/MStatementSheet.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Security/MAcctEditDialog.h"
#include "Desktop/Settings/MLicensedDialog.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace WindowLayers {

using Make = std::function<QWidget *(AppModel &, MRouter &, QWidget *layer)>;

inline QWidget *newClient(AppModel &app, MRouter &router, QWidget *layer)
{
    return new MNewClientSheet(app, router, QStringLiteral("סטודיו נגה"), false, false, [] {}, [](const Client &) {}, {},
                               layer);
}

inline QWidget *statement(AppModel &app, MRouter &, QWidget *layer)
{
    return new MStatementSheet(app, QStringLiteral("c-demo-1"), QStringLiteral("לקוח הדגמה"), [] {}, layer);
}

// A receipt for a credit on the bank page.
inline QWidget *bankDocument(AppModel &app, MRouter &router, QWidget *layer)
{
    BankTx tx;
    tx.id = QStringLiteral("tx-1");
    tx.credit = true;
    tx.name = QStringLiteral("גלבוע הנדסה");
    tx.amount = Decimal(1180);
    tx.date = israelToday().toString();
    return new BankDocWindow(app, router, tx, QStringLiteral("receipt"), std::nullopt, std::nullopt, [] {}, layer);
}

inline QWidget *emailDialog(AppModel &app, MRouter &, QWidget *layer)
{
    return new MAcctEditDialog(app, MAcctEditDialog::Kind::email, SmsStatus(), [] {}, [] {}, layer);
}

inline QWidget *vatSheet(AppModel &app, MRouter &router, QWidget *layer)
{
    return new MReportSheet(app, router, QStringLiteral("vat"), [] {}, layer);
}

// Its model goes with it.
inline QWidget *licensedDialog(AppModel &app, MRouter &, QWidget *layer)
{
    auto *model = new BusinessSettingsModel(app);
    auto *dialog = new MLicensedDialog(*model, [] {}, layer);
    model->setParent(dialog);
    return dialog;
}

} // namespace WindowLayers

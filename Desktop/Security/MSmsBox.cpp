/*
 * Fills an MSecBox with a line, the phone entry and an edit row, all from one status read at
 * construction. A later status does not reach the phone text by itself.
 */
#include "Desktop/Security/MSmsBox.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MBoxKv.h"
#include "Desktop/Security/MSecAdd.h"
#include "Desktop/Security/MSecLine.h"
#include "Shared/Icons.h"

#include <QVBoxLayout>

// The first match wins, so the fuller combinations come before the plainer ones. WhatsApp with
// calls but without texts gets the WhatsApp sentence, and a status with no flag set gets the SMS
// one.
QString MSmsBox::deliveryText(const SmsStatus &sms)
{
    // Tested first because every other sentence names WhatsApp or SMS.
    if (sms.enrolled && sms.calls && sms.landline)
        return QStringLiteral("לקבלת קוד הכניסה בשיחה קולית");
    if (sms.whatsapp && sms.texts && sms.calls)
        return QStringLiteral("לקבלת קוד הכניסה בוואטסאפ, ב-SMS או בשיחה קולית");
    if (sms.whatsapp && sms.texts)
        return QStringLiteral("לקבלת קוד הכניסה בוואטסאפ או ב-SMS");
    if (sms.whatsapp)
        return QStringLiteral("לקבלת קוד הכניסה בוואטסאפ");
    if (sms.calls)
        return QStringLiteral("לקבלת קוד הכניסה ב-SMS או בשיחה קולית");
    return QStringLiteral("לקבלת קוד הכניסה ב-SMS");
}

MSmsBox::MSmsBox(const SmsStatus &sms, std::function<void()> onEdit, QWidget *parent)
    : MSecBox(QStringLiteral("מספר טלפון"), deliveryText(sms), Icons::BxChat(), SecKit::TINT_GREEN(), parent)
{
    // Replaces the Preferred height set by MSecBox; the stretch at the end takes the extra room.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addContent(new MSecLine(true, this));
    if (sms.enrolled)
        phone = SecKit::ltrText(sms.phone, Type::label.at(Type::SEMIBOLD), W::c().ink);
    else
        phone = SecKit::text(QStringLiteral("עוד לא נוסף מספר"), Type::label.at(Type::MEDIUM), W::c().sub);
    addContent(new MBoxKv(QStringLiteral("טלפון"), phone, this));
    edit = new MSecAdd(QStringLiteral("עריכה"), Icons::Edit(), false, std::move(onEdit), this);
    addContent(edit);
    contentLayout()->addStretch(1);
}

/*
 * Puts a question through a replaceable function, which by default shows a modal message box.
 */
#include "Mac/Components/MConfirm.h"

#include "Core/data/I18n.h"

#include <QMessageBox>
#include <QPushButton>

namespace MConfirm {

Hook &hook()
{
    static Hook ask = [](QWidget *parent, const QString &message, const QString &info) {
        QMessageBox box(parent);
        box.setText(message);
        if (!info.isEmpty())
            box.setInformativeText(info);
        QPushButton *yes = box.addButton(I18n::t(QStringLiteral("אישור")), QMessageBox::AcceptRole);
        box.addButton(I18n::t(QStringLiteral("ביטול")), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.exec();
        // Escape counts as the reject button, so it gives false too.
        return box.clickedButton() == yes;
    };
    return ask;
}

bool ask(QWidget *parent, const QString &message, const QString &info)
{
    // Texts are translated before the hook, so a replacement receives them translated; empty info
    // stays empty.
    return hook()(parent, I18n::t(message), info.isEmpty() ? QString() : I18n::t(info));
}

} // namespace MConfirm

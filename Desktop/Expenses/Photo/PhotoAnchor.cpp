/*
 * Keeps one import view per button: the view is looked up among the button's direct children,
 * created if missing, then given both callbacks again.
 */
#include "Desktop/Expenses/Photo/PhotoAnchor.h"

#include "Desktop/Expenses/Photo/PhotoAnchorView.h"
#include "Desktop/Expenses/Photo/PhotoMenu.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>

PhotoAnchorView *PhotoAnchor::place(PhotoMenu *menu, QWidget *button, std::function<void()> pickFile,
                                      std::function<void(const QByteArray &)> picked)
{
    PhotoAnchorView *view = button->findChild<PhotoAnchorView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!view) {
        view = new PhotoAnchorView(button);
        // It goes beneath the button's other children, and needs show() because a child added to a
        // visible parent starts hidden.
        view->lower();
        view->show();
    }
    if (pickFile) {
        view->pickFile = std::move(pickFile);
    } else {
        // The view stores this function in itself, hence the weak pointer, checked before use.
        QPointer<PhotoAnchorView> weak(view);
        view->pickFile = [weak] {
            if (weak)
                weak->pickWithChooser();
        };
    }
    view->picked = std::move(picked);
    // The menu leaves the focus here, where a picture is pasted: a reader resting
    // on the view hears the button's name.
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button))
        view->setAccessibleName(face->text(QAccessible::Name));
    if (menu)
        menu->view = view;
    return view;
}

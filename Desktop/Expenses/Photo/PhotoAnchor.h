#pragma once

#include <QByteArray>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class PhotoAnchorView;
class PhotoMenu;

// Places the camera anchor behind a button (or refreshes the one already there)
// and points the menu at it. Called again whenever the screen's state changes, it
// replaces the actions, so the menu always acts on the current state. An empty
// pickFile means: choose a file with the platform's open dialog and hand its
// bytes to picked.
namespace PhotoAnchor {
PhotoAnchorView *place(PhotoMenu *menu, QWidget *button, std::function<void()> pickFile,
                        std::function<void(const QByteArray &)> picked);
}

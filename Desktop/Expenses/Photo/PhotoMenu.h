#pragma once

#include <QObject>
#include <QPointer>

class PhotoAnchorView;

// What a screen keeps to open its camera menu: a weak reference to the anchor
// view on screen (none once it is gone, never keeping it alive).
class PhotoMenu : public QObject
{
    Q_OBJECT

public:
    explicit PhotoMenu(QObject *parent = nullptr) : QObject(parent) {}

    QPointer<PhotoAnchorView> view;

    // Opens the menu when the view is still there; false when it is gone.
    bool show();
};

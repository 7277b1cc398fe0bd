#pragma once

#include <QPointer>
#include <QWidget>

class AppModel;
#include "Desktop/Support/MSupportSheet.h"

// The layer over the whole main window that shows the support chat sheet while
// SupportChat::shared().open() holds; it takes no room and no clicks otherwise
// (hidden). Each time the application becomes active it asks SupportChat to
// re-check the user. It follows its parent's size.
class MSupportLayer : public QWidget
{
    Q_OBJECT

public:
    explicit MSupportLayer(AppModel &app, QWidget *parent = nullptr);

    MSupportSheet *sheet() const { return current; }

protected:

private:
    void follow();

    AppModel &app;
    QPointer<MSupportSheet> current;
};

#pragma once

#include <QWidget>

class AppModel;
class MPage;
class MRouter;

// The business's names: the registered business as the tax authority knows it;
// the main name and every trading name in use (a click opens its form, the add
// row a new one, for a user who may manage the business's settings); and the
// removed names, each with its restore button. Everything is read from the open
// business, and the page redraws when the business is reloaded.
class MNames : public QWidget
{
    Q_OBJECT

public:
    MNames(AppModel &app, MRouter &router, QWidget *parent = nullptr);

private:
    void redraw();
    QWidget *content();
    QWidget *registered();
    QWidget *namesBox(bool canEdit);
    QWidget *goneBox(bool canEdit);

    AppModel &app;
    MRouter &router;
    MPage *page;
};

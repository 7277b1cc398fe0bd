#pragma once

#include "Core/TaskScope.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class MRouter;
class MText;

// Stands in for the drafts list until it lands: the business's drafts, each a link
// that opens it in the editor.
class MDraftLinks : public QWidget
{
    Q_OBJECT

public:
    MDraftLinks(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MDraftLinks() override;

    int links() const;

private:
    Task<void> load();

    AppModel &app;
    MRouter &router;
    TaskScope tasks;
    QVBoxLayout *list = nullptr;
    MText *note = nullptr;
};

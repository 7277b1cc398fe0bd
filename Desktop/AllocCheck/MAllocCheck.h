#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/alloccheck/AllocCheckModel.h"

#include <QWidget>

class AppModel;
class MBtn;
class MFloatField;
class MPage;
class MRouter;
class MText;
class QVBoxLayout;

// The check of a supplier invoice's allocation number with the tax authority: the
// supplier's dealer number and the allocation number (digits only), a check button,
// and one answer box, with the way to connect the business when it is not. The
// check itself is the model's; the page keeps nothing once it goes.
class MAllocCheck : public QWidget
{
    Q_OBJECT

public:
    MAllocCheck(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MAllocCheck() override;

    AllocCheckModel &model() const { return *m; }
    MFloatField *supplierField() const { return supplier; }
    MFloatField *numberField() const { return number; }
    MBtn *checkButton() const { return checkBtn; }
    QWidget *answerBox() const { return box; }
    MText *answerTitle() const { return title; }
    MText *answerDetail() const { return detail; }
    MBtn *connectButton() const { return connectBtn; }

private:
    void sync();

    AppModel &app;
    MRouter &router;
    ModelPtr<AllocCheckModel> m;
    MPage *page;
    MFloatField *supplier;
    MFloatField *number;
    MBtn *checkBtn;
    QWidget *space;
    QWidget *box;
    MText *title;
    MText *detail;
    MBtn *connectBtn;
};

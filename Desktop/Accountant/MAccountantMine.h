#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class AccountantMineModel;
class MFloatField;
class MPage;
class MRouter;
struct Accountant;
struct Invitation;

// The business's own accountant: what the accountant gets, the business's
// accountants and open invitations (each with its state and last sign-in) or the
// invitation form while there is nobody, what an accountant can and cannot do,
// and the sheet of the row clicked: an invitation's (send again, cancel) or an
// accountant's (the two mail switches, removal).
class MAccountantMine : public QWidget
{
    Q_OBJECT

public:
    MAccountantMine(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MAccountantMine() override;

    AccountantMineModel &model() const { return *m; }
    MSheet *sheet() const { return shownSheet; }
    MFloatField *nameField() const;
    MFloatField *emailField() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *inviteForm();
    QWidget *list();
    void syncSheet();
    MSheet *accountantSheet(const Accountant &a);
    MSheet *invitationSheet(const Invitation &i);

    AppModel &app;
    ModelPtr<AccountantMineModel> m;
    MPage *page;
    QString name;
    QString email;
    QString sheetKey;
    QPointer<MSheet> shownSheet;
    QPointer<MFloatField> nameBox;
    QPointer<MFloatField> emailBox;
};

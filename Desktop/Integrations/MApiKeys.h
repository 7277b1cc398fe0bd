#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AppModel;
class ApiKeysModel;
class MBtn;
class MPage;
class MRouter;
class MSheet;
class MFloatField;
struct ApiKey;

// The API keys page: what a key is for, the keys of the business (name and
// prefix, scope chips, who made it and when, the state, the last use, and
// "ביטול המפתח" while it is active), the developers' guide, and the dialogs: the
// creation form, the new key shown once with its copy button, and the revoke
// confirmation. The form is built once per opening and follows the model in place,
// so typing keeps its focus.
class MApiKeys : public QWidget
{
    Q_OBJECT

public:
    MApiKeys(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MApiKeys() override;

    ApiKeysModel &model() const { return *m; }
    MSheet *sheet() const;
    MFloatField *nameField() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *keyRow(const ApiKey &k);
    QWidget *developers();
    void syncSheet();
    MSheet *createSheet();
    void syncCreate();
    MSheet *shownKeySheet();
    MSheet *revokeSheet();

    AppModel &app;
    ModelPtr<ApiKeysModel> m;
    MPage *page;
    QString sheetKind;
    QPointer<MSheet> shownSheet;
    QPointer<MFloatField> nameBox;
    QPointer<QWidget> scopeList;
    QPointer<QWidget> issueWarning;
    QPointer<QWidget> errLine;
    QPointer<MBtn> confirm;
    QString keysShown; // what the list was drawn from, to redraw it only on a change
};

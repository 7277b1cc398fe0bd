#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class MBtn;
class MField;
class MPage;
class MPermSheet;
class MRouter;
class MText;
class UsersModel;

// The users and permissions page: with "users.invite" the invitation card (an
// address, one of the three roles, the send button; an address that is none, once
// the field is left, is said so under it), then the members and the
// pending invitations in one table (the spinner before the first read, the
// failure's words when it failed). A click on any row but one's own opens the
// permission sheet over the page.
class MUsers : public QWidget
{
    Q_OBJECT

public:
    MUsers(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MUsers() override;

    UsersModel &model() const { return *m; }
    MField *emailField() const;
    MBtn *sendButton() const;
    MText *emailWrongLine() const; // what is wrong with the address, hidden while nothing is
    MPermSheet *sheet() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *inviteCard();
    QWidget *table();
    void syncSheet();
    void syncSend();

    ModelPtr<UsersModel> m;
    MPage *page;
    QPointer<MField> emailBox;
    QPointer<MBtn> send;
    QPointer<MText> emailWrong;
    bool emailLeft = false; // the address field was left since the last invitation went
    QPointer<MPermSheet> shownSheet;
    QString sheetKey;
};

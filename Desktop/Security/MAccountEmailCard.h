#pragma once

#include <QWidget>

#include <functional>

class AppModel;
class MHandButton;
class MText;

// The sign-in e-mail card: the address with its edit button, and the Google row
// with link or replace, and remove while linked. Redraws when the user changes.
class MAccountEmailCard : public QWidget
{
    Q_OBJECT

public:
    MAccountEmailCard(AppModel &app, std::function<void()> onEdit, std::function<void()> onGoogle,
                      std::function<void()> onGoogleRemove, QWidget *parent = nullptr);

    MText *addressText() const { return address; }
    MText *googleSub() const { return gsub; }
    MHandButton *editButton() const { return edit; }
    MHandButton *linkButton() const { return link; }
    MHandButton *removeButton() const { return unlink; }
    MText *linkText() const { return linkLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AppModel &app;
    MText *address;
    MText *gsub;
    MHandButton *edit;
    MHandButton *link;
    MText *linkLabel;
    MHandButton *unlink;
};

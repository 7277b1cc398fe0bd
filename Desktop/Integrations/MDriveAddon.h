#pragma once

#include "Core/TaskScope.h"

#include <QWidget>

class AppModel;
class DriveModel;
class MPage;
class MRouter;
struct DriveStatus;

// The Google Drive backup page: the account with its state and counts, connect or
// reconnect, save now and open the folder; where the files go, with choosing
// another folder; saving a month's reports; disconnecting. One action at a time.
// The status is read again when the application comes back to the front, so a
// connection made in the browser shows.
class MDriveAddon : public QWidget
{
    Q_OBJECT

public:
    MDriveAddon(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MDriveAddon() override;

    DriveModel &model() const { return *m; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *account(const DriveStatus &st);
    QWidget *where(const DriveStatus &st);
    QWidget *reports();
    QString homeName() const;

    AppModel &app;
    ModelPtr<DriveModel> m;
    MPage *page;
};

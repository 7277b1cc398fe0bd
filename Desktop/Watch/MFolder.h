#pragma once

#include <QPointer>
#include <QWidget>

class AppModel;
class FolderWatch;
class MCard;
class MRouter;
class MSwitch;
class MText;
class QVBoxLayout;

// The watched-folder page ("תיקיית חשבוניות"): which folder is watched with a
// link to change it, the switch, a note while the folder cannot be read, and the
// files waiting for the user's decision, each with add and ignore. It keeps no
// state of its own: it draws the watch service and redraws when it changes.
class MFolder : public QWidget
{
    Q_OBJECT

public:
    MFolder(AppModel &app, MRouter &router);
    MFolder(AppModel &app, MRouter &router, FolderWatch &watch);

    MSwitch *toggle() const { return onSwitch; }
    MCard *waitingCard() const { return filesCard; }
    MText *accessText() const { return access; }
    MText *pathText() const { return shownPath; }
    MText *nameText() const { return name; }
    // The rows' add and ignore buttons, in list order.
    QList<QWidget *> addButtons() const;
    QList<QWidget *> ignoreButtons() const;

private:
    void render();

    FolderWatch &w;
    QWidget *content;
    MText *name;
    MText *shownPath;
    MSwitch *onSwitch;
    MText *access;
    MCard *filesCard;
    QVBoxLayout *rows;
    QList<QWidget *> adds;
    QList<QWidget *> ignores;
};

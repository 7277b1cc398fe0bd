#pragma once

#include <QWidget>

class AppModel;
class MCapsuleButton;
class MText;

// The layer over the whole window, above every phase's view and below the global
// prompts and the toast: the dialog in which the user lets the support staff view
// the account (or not), and the forced-update screen that blocks the program
// while the server no longer supports this build. Hidden while neither shows, so
// it takes no clicks. Follows its parent's size.
class MNoticeLayer : public QWidget
{
    Q_OBJECT

public:
    explicit MNoticeLayer(AppModel &app, QWidget *parent = nullptr);

    bool askShown() const;
    bool blockShown() const;
    QWidget *askDialog() const { return dialog; }
    QWidget *blockScreen() const { return block; }
    MCapsuleButton *allowButton() const { return allow; }
    MCapsuleButton *refuseButton() const { return refuse; }
    MCapsuleButton *updateButton() const { return update; }
    MText *askMessage() const { return message; }
    MText *versionLine() const { return version; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void answer(bool yes);

    AppModel &app;
    QWidget *dialog;
    MText *message;
    MCapsuleButton *refuse;
    MCapsuleButton *allow;
    QWidget *block;
    MCapsuleButton *update;
    MText *version;
};

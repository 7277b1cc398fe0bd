#pragma once

#include "Desktop/CodeBoxes/MCodeBoxes.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MIcon;
class MSignInLink;
class MText;
class QGraphicsOpacityEffect;

// The code entry of the sign-in screen, shared by the e-mail code step and the
// second-factor step: a title ("הקוד שנשלח לדוא״ל", with a check mark once the
// code is good), the six code boxes, one line under them (the error in red, else
// the green success line, else the hint) and the links (send a new code; sign in
// with a password instead, when that action is given).
//
// It keeps no state: the owner writes what to show through present() and learns of
// the user's edits through codeEdited() (owner writes do not signal). The boxes
// can be made invisible while keeping their place, size and input.
class MCodePart : public QWidget
{
    Q_OBJECT

public:
    // What the part shows; the hint comes translated, the error as a source text.
    struct View
    {
        QString code;
        MCodeState state = MCodeState::idle;
        std::optional<QString> error;
        QString hint;
        bool resending = false;
        bool boxesShown = true;
    };

    explicit MCodePart(QWidget *parent = nullptr);

    void setResend(std::function<void()> action);
    // With an action the password link shows at the trailing side.
    void setPassword(std::function<void()> action);
    void setSubmit(std::function<void()> action);

    void present(const View &view);

    MCodeBoxes *boxes() const { return entry; }
    MText *line() const { return under; }
    MIcon *checkMark() const { return tick; }
    MSignInLink *resendLink() const { return resend; }
    MSignInLink *passwordLink() const { return password; } // null without the action
    bool boxesVisible() const;

Q_SIGNALS:
    // The user typed, pasted or deleted in the boxes.
    void codeEdited(const QString &code);

private:
    MText *title;
    MIcon *tick;
    MCodeBoxes *entry;
    QGraphicsOpacityEffect *fade;
    MText *under;
    QWidget *linkRow;
    MSignInLink *resend;
    MSignInLink *password = nullptr;
    std::function<void()> onResend;
    std::function<void()> onPassword;
    bool writing = false;
};

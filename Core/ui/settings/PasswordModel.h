#pragma once

#include "Core/ui/settings/PasswordSteps.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AppModel;

// The settings page's password steps that speak to the server (PasswordSteps): the
// change with what follows it, the mail with a code and the check of a typed code.
// Each runs in the application model's scope to its end, past the page that started
// it, holding the model until then; its outcome comes back by a signal, which the page
// applies while it is there (a check only while the code it asked about is typed).
//
//   auto m = std::make_shared<PasswordModel>(app);
//   connect(m.get(), &PasswordModel::codeSent, page, &Page::showCodeSent);
//   m->sendCode();
class PasswordModel : public QObject, public std::enable_shared_from_this<PasswordModel>
{
    Q_OBJECT

public:
    explicit PasswordModel(AppModel &app);
    ~PasswordModel() override;

    // Sets the new password (fresh gives it when each request goes out; proof: the
    // current password, or the mailed code when byCode); then, once changed, the
    // toast and the user read again (hadPassword: a change, not a first password).
    void change(bool byCode, QString proof, std::function<QString()> fresh, bool hadPassword);
    void sendCode();
    void checkCode(QString code);

Q_SIGNALS:
    // The change was refused (its words; none for a declined step or a cancel).
    void changeFailed(const std::optional<QString> &failure);
    // The password changed; settled() follows once the user was read again.
    void changed();
    void settled();
    void codeSent(const PasswordSteps::CodeSent &sent);
    void codeChecked(const QString &code, const PasswordSteps::CodeChecked &checked);

private:
    static Task<void> changing(std::shared_ptr<PasswordModel> self, bool byCode, QString proof,
                               std::function<QString()> fresh, bool hadPassword);
    static Task<void> sending(std::shared_ptr<PasswordModel> self);
    static Task<void> checking(std::shared_ptr<PasswordModel> self, QString code);

    AppModel &app;
};

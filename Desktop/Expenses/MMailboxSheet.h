#pragma once

#include "Core/data/records/Intake.h"
#include "Core/ui/expenses/InboxModel.h"
#include "Desktop/Components/MSheet.h"

#include <QList>
#include <QPair>

#include <memory>
#include <optional>

class AppModel;
class MBtn;
class QLabel;

// The sheet "חשבוניות במייל": the business's intake address with a copy button,
// the daily-limit warning, how to forward by hand or automatically (Gmail's
// confirmation code shows here as soon as it reaches the server) and replacing
// the address after a confirmation. It loads the mailbox when shown ("?open=1")
// and again every 15 s while open, except while the confirmation is on show. A
// replace runs to its end even when the sheet closes; its toast still shows.
//
//     auto *sheet = new MMailboxSheet(app, [this] { closeIntakeSheet(); }, layer);
class MMailboxSheet : public MSheet
{
    Q_OBJECT

public:
    static constexpr int RELOAD_MS = MailboxModel::RELOAD_MS;
    static inline const QString FILTER = QStringLiteral("has:attachment (חשבונית OR קבלה OR invoice OR receipt)");

    MMailboxSheet(AppModel &app, std::function<void()> onClose, QWidget *layer);
    ~MMailboxSheet() override;

    const std::optional<Mailbox> &mailbox() const;
    const std::optional<QString> &errorText() const;
    bool forwardingOpen() const { return drop; }
    bool asking() const { return ask; }
    bool replacing() const;

    // The controls, for tests.
    void setForwardingOpen(bool open);
    void askReplace();
    void cancelReplace();
    void confirmReplace();
    MBtn *confirmButton() const { return confirm; }
    void copyAddress();
    void copyCode();
    void copyFilter();
    // The texts shown in the body now (translated), in order.
    QStringList shownTexts() const;

    // The address in three pieces when a "+" comes before the first "@": up to
    // and with the "+", the part between the signs (shown blue and semibold),
    // and the rest from the "@"; otherwise the address alone.
    static QStringList addressParts(const QString &address);
    // A text cut into runs of Hebrew and of other characters, in order (true for
    // Hebrew), each in its own font when shown.
    static QList<QPair<QString, bool>> scriptRuns(const QString &text);

private:
    void frame();
    void render();
    QWidget *content(const Mailbox &box);
    QWidget *address(const QString &text);
    QWidget *steps(const std::optional<MailboxGmail> &gmail);
    QWidget *step(int n, QWidget *body);
    QLabel *filterText();

    AppModel &app;
    std::shared_ptr<MailboxModel> m; // the mailbox, its loads and the replace
    bool drop = false;
    bool ask = false;
    std::optional<bool> framedAsking;
    QWidget *body = nullptr;
    MBtn *confirm = nullptr;
};

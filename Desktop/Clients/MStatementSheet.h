#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Reminders.h"
#include "Core/ui/clients/StatementModel.h"
#include "Desktop/Components/MSheet.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class MBtn;
class MField;
class MText;
class MTextBox;
class QVBoxLayout;
struct StatementOpening;

// The rules of the account statement sheet, apart from its views.
namespace StatementRules {

// The recipients typed: split at ",", ";" and spaces, empty pieces dropped.
QStringList recipients(const QString &to);
// "באיחור של יום אחד", "באיחור של N ימים" (translated), or nothing when not late.
QString lateText(qint64 daysLate);
// The WhatsApp number: the document page's chat digits, kept only with 11 or more.
QString chatNumber(const QString &phone);
// The click-to-chat link with the server's text as its only query value.
std::optional<QUrl> chatLink(const QString &phone, const QString &text);
// The covering message as the sheet opens it (translated).
QString defaultMessage();

} // namespace StatementRules

// The sheet that sends a client an account statement of open documents: it
// loads the statement, shows the open documents with what is left on each and
// the total, and sends it by e-mail (through the server) or opens WhatsApp with
// the text the server composed. The statement comes from a StatementModel; a send
// goes through the clients' store and outlives the sheet: its toast and onClose
// still follow when the sheet was closed meanwhile. After an e-mail whose answer
// was lost, a press again to the same addresses mails that one as it was, never a
// corrected copy as a second mail (StatementOpening).
class MStatementSheet : public MSheet
{
    Q_OBJECT

public:
    static constexpr int MESSAGE_MAX = 2000;

    MStatementSheet(AppModel &app, const QString &clientId, const QString &clientName, std::function<void()> onClose,
                    QWidget *layer);
    ~MStatementSheet() override;

    const std::optional<ClientStatement> &statement() const;
    const std::optional<QString> &error() const;
    const QString &busy() const { return sending; }
    MField *toField() const { return toBox; }
    MTextBox *messageBox() const { return msgBox; }
    MBtn *mailButton() const { return mailBtn; }
    MBtn *whatsappButton() const { return waBtn; }

    void mail();
    void whatsapp();

private:
    struct Hooks;
    void send(const QString &channel, const QString &to, std::optional<QString> phone);
    void rebuild();
    void setBusy(const QString &value);

    AppModel &app;
    std::shared_ptr<Hooks> hooks;
    ModelPtr<StatementModel> model;
    QString clientId;
    QString clientName;
    QString to;
    QString msg;
    // The message as the sheet last wrote it, before any words of the user's.
    QString madeMsg;
    QString sending;
    // This opening's e-mails, kept between its presses (after a lost answer).
    std::shared_ptr<StatementOpening> opening;

    QVBoxLayout *body = nullptr;
    MField *toBox = nullptr;
    MTextBox *msgBox = nullptr;
    MBtn *mailBtn = nullptr;
    MBtn *waBtn = nullptr;
};

#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Accountant.h"
#include "Core/ui/LostCreate.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class AppModel;
struct Me;

// The scopes an API key may carry, in their fixed order, with the texts of the
// creation form and the short label of a key's chip.
struct ApiScope
{
    QString key;
    QString title;
    QString desc;
    QString tag;
};

// What a key's create sends: the name as typed without surrounding white space,
// the scopes in table order and the days.
struct ApiKeyInput
{
    QString name;
    QStringList scopes;
    qint64 days = 365;
    bool operator==(const ApiKeyInput &) const = default;
};

// A validity period of a new key.
struct ApiKeyPeriod
{
    QString id; // the days in decimal
    qint64 days;
    QString label;
};

namespace ApiKeyTexts {

const QList<ApiScope> &scopes();
const QList<ApiKeyPeriod> &periods();
// The days a period's id stands for: the id read as a decimal number, or 365
// when it does not read as one.
qint64 days(const QString &id);
// The label of the period of that many days; empty when none has them.
QString periodLabel(qint64 days);
// The scopes offered to the user: those of the table the user holds.
QList<ApiScope> offered(const std::optional<Me> &me);
// The keys to send: those ticked and offered, in table order.
QStringList sent(const QSet<QString> &ticked, const std::optional<Me> &me);
// The chips of a key's row (short labels), in table order; unknown keys none.
QStringList tags(const ApiKey &key);
// The status under a key's dates: "בוטל", "בתוקף עד" or "פג" with the date,
// translated, the date put in afterwards.
QString status(const ApiKey &key);
// "נוצר {0} ע״י" with the creation date (nothing when absent), translated.
QString created(const ApiKey &key);
// The revoke sheet's title and the toast after a revocation, with the name.
QString revokeTitle(const QString &name);
QString revokedToast(const QString &name);
// The line of the shown key made as first sent, not as the form was corrected,
// with the name it was made with.
QString madeAsFirstSent(const QString &name);

} // namespace ApiKeyTexts

// The API keys page: the keys as last read (kept while a later read runs or
// fails), the words of a failed first read, the open dialog ("create", "shown",
// "revoke" or none), the creation form (name of at most 80 characters, ticked
// scopes, days), the new key's text (in memory only, while the dialog that
// shows it once is open, and never past the session's end), the key
// being revoked and the one busy flag of creation and revocation. Both writes run
// through the step-up prompts; a success reads the list again.
class ApiKeysModel : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype NAME_LIMIT = 80;

    explicit ApiKeysModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<ApiKey>> &keys() const { return keys_; }
    const std::optional<QString> &err() const { return err_; }
    const QString &dlg() const { return dlg_; }
    const QString &name() const { return name_; }
    const QSet<QString> &scopes() const { return scopes_; }
    qint64 days() const { return days_; }
    const QString &secret() const { return secret_; }
    const std::optional<ApiKey> &revoking() const { return revoking_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &dlgErr() const { return dlgErr_; }
    // The name the shown key was made with, when the form held other values at the
    // press: a create whose answer was lost, sent again in the corrected form's
    // place, made the key, and a key keeps the name, scopes and days it was made with.
    const std::optional<QString> &madeAs() const { return madeAs_; }

    void load();
    // "מפתח חדש": the form afresh.
    void openCreate();
    // A row's "ביטול המפתח".
    void openRevoke(const ApiKey &key);
    void closeDialog();
    // Keeps the first 80 characters.
    void setName(const QString &name);
    void toggleScope(const QString &key);
    // A period's id; one that does not read as a number gives 365.
    void pickDays(const QString &id);
    // Whether "יצירת המפתח" can be pressed: a name, and an offered scope ticked.
    bool canCreate() const;
    void create();
    void revoke();

Q_SIGNALS:
    void changed();

private:
    Task<void> read();
    Task<void> creating(ApiKeyInput input, ApiKeyInput typed);
    Task<void> revoking(ApiKey key);
    void setBusy(bool on);
    void failed(std::exception_ptr failure);
    void setDlg(QString dlg);
    void setDlgErr(std::optional<QString> err);

    AppModel &app;
    std::optional<QList<ApiKey>> keys_;
    std::optional<QString> err_;
    QString dlg_;
    QString name_;
    QSet<QString> scopes_{QStringLiteral("documents.view"), QStringLiteral("documents.draft")};
    qint64 days_ = 365;
    QString secret_;
    std::optional<ApiKey> revoking_;
    bool busy_ = false;
    std::optional<QString> dlgErr_;
    std::optional<QString> madeAs_;
    // The create of this opening of the form whose answer was lost: a later press,
    // with the form changed or not, sends it again (its key makes it once) and shows
    // the key it made, rather than making a second key.
    LostCreate<ApiKeyInput> create_;
    TaskScope tasks;
};

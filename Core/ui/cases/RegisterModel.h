#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/TrustBook.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The office's register of client money: read when the page shows and again on
// every change to the lawyers' data (the earlier register stays on screen
// meanwhile, a failed later read changes nothing); the month's mark against the
// bank balance typed, whose answer is the whole register; and the CSV for the
// accountant. Setters signal only real changes. Main thread only.
class RegisterModel : public QObject
{
    Q_OBJECT

public:
    explicit RegisterModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }

    const std::optional<TrustBook> &book() const { return book_; }
    // A register read elsewhere (the mark's answer is one); always signals.
    void setBook(TrustBook value);
    const std::optional<QString> &error() const { return error_; }
    const QString &bal() const { return bal_; }
    void setBal(const QString &value);
    bool busy() const { return busy_; }
    const std::optional<QString> &chkError() const { return chkError_; }
    bool mayMark() const;    // "documents.draft"
    bool mayAccount() const; // "settings.business"
    bool checked() const;    // the per-purpose switch
    // The account the account sheet saved (none included), when there is a register.
    void setAccount(const std::optional<TrustAccount> &account);

    void load();
    void mark();
    // The trust account sheet: its save, whose failure stays on the sheet.
    bool accountBusy() const { return accountBusy_; }
    const std::optional<QString> &accountError() const { return accountError_; }
    void saveAccount(QString bank, QString branch, QString account, std::function<void()> onSaved);
    using Saver = std::function<void(const QByteArray &bytes, const QString &name)>;
    // The server's CSV, handed to `save` as "ספר פיקדונות.csv" (saving a CSV
    // file guards its cells).
    void csv(Saver save);

Q_SIGNALS:
    void changed();

private:
    AppModel &app;
    std::optional<TrustBook> book_;
    std::optional<QString> error_;
    QString bal_;
    bool busy_ = false;
    std::optional<QString> chkError_;
    // The month of a mark whose answer was lost, until the register read again tells.
    std::optional<TrustCheck> lostMark_;
    bool accountBusy_ = false;
    std::optional<QString> accountError_;
    TaskScope tasks;
};

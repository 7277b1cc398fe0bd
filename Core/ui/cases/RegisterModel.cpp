/*
 * Reads the register of client money, marks its waiting month as reconciled, saves the account's
 * details and fetches the register as CSV. Its calls run as tasks that leave their result or the
 * failure's words in fields, and changed() tells the page to draw them again. A mark whose answer
 * was lost is kept in lostMark_, and the next register that arrives decides whether it was made.
 */
#include "Core/ui/cases/RegisterModel.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/TrustCalls.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/RegisterRules.h"

#include <utility>

RegisterModel::RegisterModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, lawyersRoots(), [this] { load(); });
}

void RegisterModel::setBook(TrustBook value)
{
    // A register has no equality (its rows get fresh ids each read): always a change.
    book_ = std::move(value);
    Q_EMIT changed();
}

void RegisterModel::setBal(const QString &value)
{
    if (value == bal_)
        return;
    bal_ = value;
    Q_EMIT changed();
}

bool RegisterModel::mayMark() const
{
    return app.hasPermission(QStringLiteral("documents.draft"));
}

bool RegisterModel::mayAccount() const
{
    return app.hasPermission(QStringLiteral("settings.business"));
}

bool RegisterModel::checked() const
{
    return app.lawyersChecked();
}

void RegisterModel::setAccount(const std::optional<TrustAccount> &account)
{
    // The account lives inside the register, so without one there is nothing to update, and an
    // equal account raises no signal.
    if (!book_ || book_->account == account)
        return;
    book_->account = account;
    Q_EMIT changed();
}

void RegisterModel::load()
{
    tasks.start("load", [this]() -> Task<void> {
        try {
            auto reading = caseRegister(apiOf<CasesApi>(app));
            TrustBook read = co_await std::move(reading);
            // The exchange empties lostMark_, so the outcome is told once and later reads do not
            // judge it again. It happens only after a register has arrived: a failed read keeps
            // the mark for the next one.
            if (lostMark_) {
                // The register read after a mark whose answer was lost: the month
                // reconciled (or the next one waiting) is the mark made.
                const TrustCheck lost = *std::exchange(lostMark_, std::nullopt);
                // For a lost mark of March: a register waiting on April, or on no month, means it
                // was made, and so does March shown as reconciled. March still waiting means it
                // was not.
                const bool made = !read.check || read.check->month != lost.month || read.check->reconciled();
                if (made) {
                    bal_.clear();
                    chkError_.reset();
                    app.toast(lwFill(QStringLiteral("{0} סומן כמותאם"), checkMonthName(lost)));
                } else {
                    // The typed balance stays in bal_ here, so the user can try again without
                    // entering it anew.
                    chkError_ = I18n::t(QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב."));
                }
            }
            // Comes after the verdict, so the one signal it raises shows the new register together
            // with the cleared balance or the error line.
            setBook(std::move(read));
        } catch (...) {
            const auto text = userMessage(std::current_exception());
            if (text) {
                error_ = *text;
                Q_EMIT changed();
            }
        }
    });
}

void RegisterModel::mark()
{
    if (busy_ || !book_ || !book_->check)
        return;
    // Copied because a load can replace book_ during the wait, while the toast and a lost mark
    // must still name the month that was sent.
    const TrustCheck check = *book_->check;
    const QString month = checkMonthName(check);
    // Set before the task starts, so a second press finds it and returns instead of sending the
    // mark twice.
    busy_ = true;
    Q_EMIT changed();
    tasks.start([this, check, month]() -> Task<void> {
        try {
            auto marking = apiOf<CasesApi>(app).caseTrustCheck(check.month, amountText(bal_));
            TrustBook reply = co_await std::move(marking);
            // The reply is the whole register after the mark. It is assigned directly because the
            // signal at the end of the task announces it along with the cleared busy flag.
            book_ = std::move(reply);
            bal_.clear();
            chkError_.reset(); // a failed try's line is answered
            app.toast(lwFill(QStringLiteral("{0} סומן כמותאם"), month));
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (const auto text = userMessage(failure))
                chkError_ = *text;
            // The register reads again on the change the transport announces.
            if (outcomeUnknown(failure))
                lostMark_ = check;
        }
        // Success and failure both come through here, since the catch lets nothing out; otherwise
        // the button would stay blocked.
        busy_ = false;
        Q_EMIT changed();
    });
}

void RegisterModel::csv(Saver save)
{
    tasks.start([this, save = std::move(save)]() -> Task<void> {
        try {
            auto fetching = caseRegisterCsv(apiOf<CasesApi>(app));
            const std::optional<QByteArray> bytes = co_await std::move(fetching);
            // An answer without bytes is not an exception, so it gets its own words and the saver
            // is not called.
            if (!bytes) {
                app.toast(QStringLiteral("הקובץ לא נוצר"));
                co_return;
            }
            // The server's cells reach the spreadsheet only through the CSV
            // guard that every saved CSV file goes through.
            save(*bytes, QStringLiteral("ספר פיקדונות.csv"));
        } catch (...) {
            // A cancelled download says nothing; no toast is ever empty.
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
        }
    });
}

void RegisterModel::saveAccount(QString bank, QString branch, QString account, std::function<void()> onSaved)
{
    // This flag is separate from busy_, so saving the account and marking a month do not block
    // each other.
    if (accountBusy_)
        return;
    accountBusy_ = true;
    Q_EMIT changed();
    tasks.start([this, bank, branch, account, onSaved = std::move(onSaved)]() -> Task<void> {
        try {
            auto saving = apiOf<CasesApi>(app).caseTrustAccount(bank, branch, account);
            const std::optional<TrustAccount> saved = co_await std::move(saving);
            app.toast(QStringLiteral("נשמר"));
            if (book_)
                book_->account = saved;
            // Lowered and announced before onSaved runs, so the callback finds the model already
            // idle.
            accountBusy_ = false;
            Q_EMIT changed();
            if (onSaved)
                onSaved();
            co_return;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                accountError_ = *text;
        }
        // Reached only after a failure, as the successful path has returned above. onSaved is not
        // called then, so the caller can keep what was typed.
        accountBusy_ = false;
        Q_EMIT changed();
    });
}

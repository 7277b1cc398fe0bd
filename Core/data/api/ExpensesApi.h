#pragma once

#include "Core/data/DataLayer.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/StepBeside.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

struct Expense;
struct ExpenseCategory;
struct ExpenseInput;
struct ExpenseTotals;
struct MailGroup;
struct MailItem;
struct Mailbox;
struct PaymentsList;
struct ReceiptFile;
struct Supplier;
struct SupportWa;
struct TaxSection;
struct WaBox;

// The expenses: the list and its totals, payments, suppliers, categories and tax
// sections, and their intake (photographed pages, files, the received documents).
class ExpensesApi : public ApiArea, public ApiPeeks<ExpensesApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Expenses, payments, suppliers, categories (Core/data/api/ApiExpenses.cpp) ----

    Task<std::pair<QList<Expense>, ExpenseTotals>> expenses(std::optional<LocalDate> from,
                                                            std::optional<LocalDate> to,
                                                            std::optional<qint64> limit);
    // expenses() of a period (no limit), with step(answer) worked out where the
    // answer is decoded (for a long answer in the very pool job that parses and
    // decodes it) and given beside it: for a page that works something out of a
    // long list as it comes. The step runs on any thread and must not throw; a
    // read that joins another's request decodes the shared answer again. The
    // decoded answer of a long list is kept beside its remembered text
    // (Http::getKept): a recall of the same period works out the step alone, and
    // shares the list.
    //   auto reading = api.expensesWith(from, to, [](const auto &answer) { return answer.first.size(); });
    template<class F>
    auto expensesWith(std::optional<LocalDate> from, std::optional<LocalDate> to, F step)
        -> Task<std::pair<std::pair<QList<Expense>, ExpenseTotals>,
                          std::invoke_result_t<const F &, const std::pair<QList<Expense>, ExpenseTotals> &>>>;
    Task<Expense> createExpense(ExpenseInput input);             // MissingInResponse without "expense"
    Task<Expense> updateExpense(QString id, ExpenseInput input); // likewise
    Task<void> deleteExpense(QString id);
    Task<std::shared_ptr<const PaymentsList>> payments();
    Task<QList<Supplier>> suppliers();
    Task<QList<ExpenseCategory>> expenseCategories();
    Task<QList<TaxSection>> taxSections();
    Task<void> deleteExpenseCategory(QString id);
    // Creates (no id) or changes a category; the body is the category object.
    // Answers the category's id: the one made, or the one changed.
    Task<QString> saveExpenseCategory(std::optional<QString> id, JObj category);
    // The reading of an upload from an answer about it; sends nothing.
    static ReceiptFile receiptFile(const QString &upload, const JObj &answer);

    // ---- Intake addresses (Core/data/api/ApiInbox.cpp) ----

    Task<Mailbox> mailbox(); // (Core/data/api/ApiFeatureStates.cpp)
    // The intake sheets: open marks the first read of a sheet just shown.
    Task<Mailbox> mailboxRead(bool open);
    Task<Mailbox> replaceMailbox(); // a new address; the old one stops at once
    Task<WaBox> waBox(bool open);
    Task<WaBox> replaceWa(); // a new link code; linked phones stay

    // ---- Expense intake (Core/data/api/ApiIntake.cpp) ----

    // Reads one photographed page (its bytes already in base64) as a new upload.
    Task<ReceiptFile> readReceiptPage(QString base64, QString name);
    Task<ReceiptFile> readMore(QString upload);
    Task<ReceiptFile> joinUploads(QStringList uploads);
    Task<QList<MailGroup>> mailList();
    Task<QString> joinMailItems(QStringList items); // the share made of them
    // wait: seconds the server may hold the answer while the share is not done.
    Task<bool> shareDone(QString share, qint64 wait);
    Task<void> deleteMailItem(QString id);
    // Reads one whole file (its bytes in base64); scanned: a photo from the phone camera.
    Task<ReceiptFile> readExpenseFile(QString base64, QString name, bool scanned);
    // Sends one file into the received documents as a share upload ("wait" 0: the
    // answer does not wait for the reading); id: the share's id, awaited with
    // shareDone. The answer's body is not read.
    Task<void> shareFile(QString id, QString name, QByteArray bytes);
    // Where a received document's thumbnail is: its saved expense's original when
    // there is one, else its upload (with the page past the first); none without
    // either. Ids are encoded with enc(), so none can reach another path.
    static std::optional<QString> mailThumbPath(const MailItem &item);
    // The thumbnail's bytes at a path of mailThumbPath; none for a 404.
    Task<std::optional<QByteArray>> mailThumb(QString path);
    // Adds the missing first or last page to an upload; the answer as the server gives it.
    Task<JObj> addExpensePage(QString upload, QString base64, QString name, QString where);
    // Puts an invoice's items into the catalog; the answer counts "added" and "existing".
    Task<JObj> itemsFromInvoice(JObj body);
    Task<SupportWa> supportWa();
    // Without the session: the support link, "" when support is not available.
    Task<QString> publicSupportLink(QString lang);
    Task<void> unlinkWa(QString id);

private:
    // What the step made of the decoded answer (the answer given it to share).
    using ExpensesStep = StepBeside::Erased<std::pair<QList<Expense>, ExpenseTotals>>;
    Task<std::shared_ptr<void>> expensesStepped(std::optional<LocalDate> from, std::optional<LocalDate> to,
                                                ExpensesStep step);
};

template<class F>
auto ExpensesApi::expensesWith(std::optional<LocalDate> from, std::optional<LocalDate> to, F step)
    -> Task<std::pair<std::pair<QList<Expense>, ExpenseTotals>,
                      std::invoke_result_t<const F &, const std::pair<QList<Expense>, ExpenseTotals> &>>>
{
    return StepBeside::read<std::pair<QList<Expense>, ExpenseTotals>>(
        std::move(step), [this, from, to](ExpensesStep erased) { return expensesStepped(from, to, std::move(erased)); });
}

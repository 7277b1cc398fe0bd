// The expense side of the books: the expense list with its totals, one
// expense's create, change and delete, received payments, the supplier summary,
// expense categories with the form 6111 sections they may point to, and the
// reading of an uploaded receipt file.

#include "Core/data/api/ExpensesApi.h"

#include "Core/LocalDate.h"
#include "Core/data/Http.h"
#include "Core/data/api/TaxSection.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Line.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Reports.h"

#include <QStringList>

namespace {

// Takes the saved expense out of a write's answer, for createExpense() and updateExpense(). A
// missing "expense" object throws instead of yielding an expense with made-up empty fields.
Expense expenseIn(const JObj &answer)
{
    const auto expense = answer.obj("expense");
    if (!expense)
        throw ExpensesApi::MissingInResponse();
    return Expense::of(*expense);
}

// The one decoder of the expense list, shared by expenses() and expensesStepped(), so both read
// rows and totals alike. The totals object is handed on as an optional, which leaves an answer
// without totals to ExpenseTotals::of().
std::pair<QList<Expense>, ExpenseTotals> expensesIn(const JObj &answer)
{
    return {Records::listOf<Expense>(answer, "expenses"), ExpenseTotals::of(answer.obj("totals"))};
}

// Builds the list's address from the filters that are present. A limit of 50 alone gives
// "/api/expenses?limit=50", and no filter at all gives the bare path without a question mark.
// Presence is what counts, not the value: a limit of 0 is still sent as "limit=0".
QString expensesPath(const std::optional<LocalDate> &from, const std::optional<LocalDate> &to,
                     const std::optional<qint64> &limit)
{
    // Typed dates write only digits and hyphens; they still go through enc().
    QStringList query;
    // The parts are appended in a fixed order (from, to, limit), so equal filters yield the same
    // address text.
    if (from)
        query.append(u"from=" + ExpensesApi::enc(from->toString()));
    if (to)
        query.append(u"to=" + ExpensesApi::enc(to->toString()));
    if (limit)
        query.append(u"limit=" + QString::number(*limit));
    QString path = QStringLiteral("/api/expenses");
    if (!query.isEmpty())
        path += u'?' + query.join(u'&');
    return path;
}

// Filled by position, like the other records built here: name, tax id and category id are all
// text, so a wrong order among them would not be caught by the compiler.
Supplier supplierOf(const JObj &o)
{
    return {o.text("name"), o.text("taxId"), o.text("categoryId"), Records::integer(o, "count"),
            Records::decimal(o, "net"), o.text("mainCategory")};
}

ExpenseCategory categoryOf(const JObj &o)
{
    // The shares are percentages: a category without one counts in full.
    return {o.text("id"),
            o.text("name"),
            Records::optInteger(o, "taxCode"),
            Records::integer(o, "count"),
            Records::decimal(o, "taxShare", Decimal(100)),
            Records::decimal(o, "vatShare", Decimal(100))};
}

} // namespace

Task<std::pair<QList<Expense>, ExpenseTotals>> ExpensesApi::expenses(std::optional<LocalDate> from,
                                                                  std::optional<LocalDate> to,
                                                                  std::optional<qint64> limit)
{
    // The decoder goes along with the request, so what is awaited is already the pair of rows and
    // totals and not the raw answer.
    auto reading = http_.get(expensesPath(from, to, limit), [](const JObj &answer) { return expensesIn(answer); });
    std::pair<QList<Expense>, ExpenseTotals> result = co_await std::move(reading);
    co_return result;
}

// The stepped read of the same list. It has no limit parameter and passes nullopt for it, so its
// address never carries one and the dates alone narrow the list.
Task<std::shared_ptr<void>> ExpensesApi::expensesStepped(std::optional<LocalDate> from, std::optional<LocalDate> to,
                                                         ExpensesStep step)
{
    auto reading = http_.getKept(expensesPath(from, to, std::nullopt), &expensesIn, std::move(step));
    // A shared_ptr<void> keeps its object alive and destroys it properly but hides its type, so a
    // holder can keep the result without knowing what it is.
    std::shared_ptr<void> got = co_await std::move(reading);
    co_return got;
}

Task<Expense> ExpensesApi::createExpense(ExpenseInput input)
{
    auto call = http_.post(Writes::createExpense, QStringLiteral("/api/expenses"), input.toJson());
    const JObj answer = co_await std::move(call);
    co_return expenseIn(answer);
}

Task<Expense> ExpensesApi::updateExpense(QString id, ExpenseInput input)
{
    // The id is encoded because it becomes a path segment. The expense returned is the one in the
    // server's answer, not the input echoed back.
    auto call = http_.put(Writes::updateExpense, u"/api/expenses/" + enc(id), input.toJson());
    const JObj answer = co_await std::move(call);
    co_return expenseIn(answer);
}

Task<void> ExpensesApi::deleteExpense(QString id)
{
    auto call = http_.del(Writes::deleteExpense, u"/api/expenses/" + enc(id));
    co_await std::move(call);
}

Task<std::shared_ptr<const PaymentsList>> ExpensesApi::payments()
{
    auto reading = http_.get(QStringLiteral("/api/payments"), [](const JObj &answer) {
        // The list is filled while still mutable and then given out as a pointer to const, so
        // holders can share one copy and none can change it through that pointer.
        auto list = std::make_shared<PaymentsList>();
        list->rows = Records::listOf<PaymentRow>(answer, "payments");
        list->total = Records::decimal(answer, "total");
        list->topMethod = answer.text("topMethod");
        return std::shared_ptr<const PaymentsList>(std::move(list));
    });
    std::shared_ptr<const PaymentsList> list = co_await std::move(reading);
    co_return list;
}

Task<QList<Supplier>> ExpensesApi::suppliers()
{
    // Decoded where the answer is parsed: a long list in the pool, not on the main thread.
    auto reading = http_.get(QStringLiteral("/api/suppliers"), [](const JObj &answer) {
        return Records::listBy(answer, "suppliers", &supplierOf);
    });
    QList<Supplier> list = co_await std::move(reading);
    co_return list;
}

// Unlike suppliers(), this awaits the raw answer and builds the rows afterwards in the coroutine
// itself, keeping the order of the answer.
Task<QList<ExpenseCategory>> ExpensesApi::expenseCategories()
{
    auto reading = http_.get(QStringLiteral("/api/expense-categories"));
    const JObj answer = co_await std::move(reading);
    QList<ExpenseCategory> list;
    for (const JObj &o : answer.objs("categories"))
        list.append(categoryOf(o));
    co_return list;
}

Task<QList<TaxSection>> ExpensesApi::taxSections()
{
    auto reading = http_.get(QStringLiteral("/api/expense-categories/tax-codes"));
    const JObj answer = co_await std::move(reading);
    QList<TaxSection> list;
    for (const JObj &o : answer.objs("sections"))
        list.append(TaxSection::of(o));
    co_return list;
}

Task<void> ExpensesApi::deleteExpenseCategory(QString id)
{
    auto call = http_.del(Writes::deleteExpenseCategory, u"/api/expense-categories/" + enc(id));
    co_await std::move(call);
}

// One entry for both create and change: an id that is present means PUT to that category, an
// absent one means POST to the collection. The caller gets an id either way.
Task<QString> ExpensesApi::saveExpenseCategory(std::optional<QString> id, JObj category)
{
    if (id) {
        auto call = http_.put(Writes::updateExpenseCategory, u"/api/expense-categories/" + enc(*id), category);
        co_await std::move(call);
        // The answer of the change is not read; the id is the one the caller gave.
        co_return *id;
    }
    auto call = http_.post(Writes::createExpenseCategory, QStringLiteral("/api/expense-categories"), category);
    const JObj answer = co_await std::move(call);
    co_return answer.text("id");
}

// The upload id is a parameter apart from the answer, so a caller that already holds the id can
// pair it with an answer; readExpenseFile() takes it from the answer's "upload" text.
ReceiptFile ExpensesApi::receiptFile(const QString &upload, const JObj &answer)
{
    return ReceiptFile::of(upload, answer);
}

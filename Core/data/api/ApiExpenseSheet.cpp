// The expense sheet's own writes: a missing page added to an upload, and an
// invoice's items put into the catalog.

#include "Core/data/api/ExpensesApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/ReceiptRead.h"

// The page travels inside the JSON body, so the caller passes it already in base64. The upload id
// becomes a path segment and is encoded for that.
Task<JObj> ExpensesApi::addExpensePage(QString upload, QString base64, QString name, QString where)
{
    auto call = http_.post(Writes::addExpensePage, u"/api/expense-uploads/" + enc(upload) + u"/add-page",
                           obj({{"file", base64}, {"name", name}, {"scanned", false}, {"where", where}}));
    // Left non-const so that co_return can move the object out; a const local would be copied.
    JObj answer = co_await std::move(call);
    co_return answer;
}

Task<JObj> ExpensesApi::itemsFromInvoice(JObj body)
{
    auto call = http_.post(Writes::itemsFromInvoice, QStringLiteral("/api/items/from-invoice"), body);
    JObj answer = co_await std::move(call);
    co_return answer;
}

Task<ReceiptFile> ExpensesApi::readExpenseFile(QString base64, QString name, bool scanned)
{
    // Here the caller's scanned flag is sent on, while addExpensePage() sends a fixed false.
    auto call = http_.post(Writes::readExpense, QStringLiteral("/api/expenses/read"),
                           obj({{"file", base64}, {"all", true}, {"name", name}, {"scanned", scanned}}));
    const JObj answer = co_await std::move(call);
    // The upload id and the details come from the same answer, so they belong together.
    co_return receiptFile(answer.text("upload"), answer);
}

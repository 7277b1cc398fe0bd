// The business's intake addresses: the expense mailbox and the WhatsApp box,
// read (with "?open=1" when a sheet opens) and replaced.

#include "Core/data/api/ExpensesApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Intake.h"

// The flag only picks between two fixed addresses; the answer is decoded the same way for both.
Task<Mailbox> ExpensesApi::mailboxRead(bool open)
{
    auto reading = http_.get(open ? QStringLiteral("/api/expenses/mailbox?open=1")
                                  : QStringLiteral("/api/expenses/mailbox"));
    const JObj answer = co_await std::move(reading);
    co_return Mailbox::of(answer);
}

// The answer already carries the mailbox after the replacement, so the caller can show it without
// another read.
Task<Mailbox> ExpensesApi::replaceMailbox()
{
    auto call = http_.post(Writes::replaceMailbox, QStringLiteral("/api/expenses/mailbox/replace"));
    const JObj answer = co_await std::move(call);
    co_return Mailbox::of(answer);
}

Task<WaBox> ExpensesApi::waBox(bool open)
{
    // Both addresses are written out whole, so a change to the route has to be made in each of
    // them.
    auto reading = http_.get(open ? QStringLiteral("/api/expenses/whatsapp?open=1")
                                  : QStringLiteral("/api/expenses/whatsapp"));
    const JObj answer = co_await std::move(reading);
    co_return WaBox::of(answer);
}

// Returns the box from the write's own answer, as replaceMailbox() does, and callers should drop
// the WaBox they held before.
Task<WaBox> ExpensesApi::replaceWa()
{
    auto call = http_.post(Writes::replaceWa, QStringLiteral("/api/expenses/whatsapp/replace"));
    const JObj answer = co_await std::move(call);
    co_return WaBox::of(answer);
}

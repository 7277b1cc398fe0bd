// The editor's payments: opening one, typing its amount and picking its method,
// committing and deleting it.

#include "Core/ui/editor/EditorPaymentsPart.h"

#include "Core/data/ApiException.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/EditorModel.h"

void EditorPaymentsPart::openPay(qint64 index)
{
    // Opening the payment that is already open closes it, but leaves its buffer as it is.
    if (index == editPay()) {
        setEditPay(-1);
    } else {
        setEditPay(index);
        if (index < payments().size()) {
            setPayBuf(PayBuf::of(payments().at(index)));
        } else {
            // A new payment starts with the draft's issue date and the amount remaining() gives,
            // or an empty amount when it gives none. fillBank may then add the client's account.
            PayBuf buf = PayBuf::fresh(editor_.numberingPart().issueDate());
            const auto left = editor_.remaining();
            buf.amount = left ? plainText(*left) : QString();
            setPayBuf(editor_.fillBank(buf));
        }
    }
    setPayError(std::nullopt);
    editor_.saveScratch(false);
}

void EditorPaymentsPart::editPayBuf(PayBuf buf)
{
    setPayBuf(std::move(buf));
    setPayError(std::nullopt);
    editor_.saveScratch(false);
}

void EditorPaymentsPart::editPayAmount(const QString &typed)
{
    PayBuf buf = payBuf();
    buf.amount = amountText(typed);
    buf.touched = true; // no save answer replaces what the user typed
    editPayBuf(buf);
}

void EditorPaymentsPart::pickPayMethod(const QString &key)
{
    PayBuf buf = payBuf();
    buf.method = key;
    // Marks the method as the user's, so suggestPay doesn't replace it with the client's last one.
    buf.picked = true;
    editPayBuf(editor_.fillBank(buf));
}

void EditorPaymentsPart::commitPay()
{
    // With no payment open there is no buffer to commit.
    if (editPay() < 0)
        return;
    const PayRead read = payFrom(payBuf(), BusinessStore::of(editor_.app()).catalog());
    if (!read.payment) {
        setPayError(read.error);
        return;
    }
    setPayError(std::nullopt);
    const qint64 i = editPay();
    QList<Payment> copy = payments();
    // An index at the end of the list means a new payment, which is appended. With 2 payments,
    // index 1 replaces the second and index 2 adds a third.
    if (i < copy.size())
        copy[i] = *read.payment;
    else
        copy.append(*read.payment);
    // self keeps the model, and with it this part, alive while the detached task runs.
    auto self = editor_.shared_from_this();
    const Payment row = *read.payment;
    editor_.app().detached([self, i, copy, row] { return self->paymentsPart().payTask(i, copy, row); });
}

void EditorPaymentsPart::deletePay()
{
    const qint64 i = editPay();
    // A new payment isn't in the list yet, so deleting it only closes it and resets the buffer,
    // with no request.
    if (i < 0 || i >= payments().size()) {
        setEditPay(-1);
        setPayBuf(PayBuf::fresh());
        editor_.saveScratch(false);
        return;
    }
    QList<Payment> copy = payments();
    copy.removeAt(i);
    auto self = editor_.shared_from_this();
    editor_.app().detached([self, i, copy] { return self->paymentsPart().payTask(i, copy, std::nullopt); });
}

Task<void> EditorPaymentsPart::payTask(qint64 index, QList<Payment> copy, std::optional<Payment> committed)
{
    // The server must accept the list before anything here is reset. On a failure the payment
    // stays open with its buffer, so the user can try again. An ApiException also leaves a
    // message, any other exception none.
    try {
        auto pushing = editor_.push(editor_.body(std::nullopt, copy));
        co_await std::move(pushing);
    } catch (const ApiException &e) {
        setPayError(userMessage(e));
        co_return;
    } catch (...) {
        co_return;
    }
    // A committed payment keeps its index, so only its own mark is affected. After a deletion the
    // later payments move down by one (2 becomes 1), and the marks have to follow.
    if (committed)
        editor_.estClear(QStringLiteral("payments"), index);
    else
        editor_.estShift(QStringLiteral("payments"), index);
    if (editPay() != -1)
        setEditPay(-1);
    setPayBuf(PayBuf::fresh());
    editor_.saveScratch(false);
    // Only a commit leads to a bank offer and raises the counter. A deletion passes no payment and
    // skips both.
    if (committed) {
        editor_.offerBank(*committed);
        setPayCommits(payCommits() + 1);
    }
}

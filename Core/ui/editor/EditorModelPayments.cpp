// The editor's payments where they span the draft: the amount left to pay, the
// receipt's suggestion, and the offer to keep a bank account on the client's card.

#include "Core/ui/editor/EditorModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/DateTexts.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Integrations.h"
#include "Core/data/records/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/editor/EditorStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"

#include <algorithm>
#include <chrono>

using std::chrono::milliseconds;

// ---- Remaining amount and suggestion ----

bool EditorModel::rcItems() const
{
    // True only for a receipt that rests on no other document, in an osek_patur business, dated
    // before the business's licensedFrom. Without a licensedFrom, every such receipt qualifies.
    if (!detail_)
        return false;
    const Doc &doc = detail_->doc;
    if (doc.type != u"receipt" || doc.rare().basedOnId || !doc.receiptOf.isEmpty())
        return false;
    const auto &business = BusinessStore::of(app_).business();
    if (!business || business->entityType != u"osek_patur")
        return false;
    if (!business->licensedFrom)
        return true;
    // With no issue date chosen, today in Israel stands in for it. The comparison is between
    // texts, so both dates must be written in the same sortable form. A receipt dated exactly on
    // licensedFrom does not qualify.
    const QString date = (numberingPart_.issueDate() ? *numberingPart_.issueDate() : israelToday()).toString();
    return date < *business->licensedFrom;
}

std::optional<Decimal> EditorModel::rcItemsTotal() const
{
    if (!rcItems() || linesPart_.lines().isEmpty())
        return std::nullopt;
    return receiptItemsTotal(linesPart_.lines());
}

std::optional<Decimal> EditorModel::remaining() const
{
    if (!detail_)
        return std::nullopt;
    Decimal due;
    // The amount due is the document's total when its type has lines, else the items total of a
    // receipt that rcItems accepts. Any other document has nothing to measure payments against,
    // and the caller gets no value rather than zero.
    if (const auto t = type(); t && t->hasLines) {
        due = detail_->doc.total;
    } else if (const auto items = rcItemsTotal()) {
        due = *items;
    } else {
        return std::nullopt;
    }
    return remainingAfter(due, paymentsPart_.payments());
}

Task<void> EditorModel::suggestPay(QString baseId, std::optional<QString> clientId)
{
    auto self = shared_from_this();
    // An answer that peek already has spares the request. Otherwise the document is awaited, and a
    // failure leaves base empty without ending the suggestion, which can still bring a method.
    std::optional<DocDetail> base = api().peek([baseId](DocsApi &a) { return a.document(baseId); });
    if (!base) {
        try {
            auto reading = api().document(baseId);
            DocDetail d = co_await std::move(reading);
            base = d;
        } catch (...) {
            // no base document: no amount to suggest
        }
    }
    std::optional<Decimal> open;
    if (base) {
        const Doc &b = base->doc;
        if (b.status == u"issued" && PAYABLE_TYPES().contains(b.type)) {
            // The document's own open amount is preferred over the computed one. An overpaid
            // document suggests nothing: total 1000 with 1200 paid gives -200, which becomes 0.
            Decimal left = b.openAmount ? *b.openAmount : b.total - b.paidTotal;
            open = left < Decimal(0) ? Decimal(0) : left;
        } else {
            open = Decimal(0);
        }
    }
    std::optional<QString> lastMethod;
    if (clientId) {
        try {
            auto asking = api().clientLastPayment(*clientId);
            std::optional<QString> key = co_await std::move(asking);
            // The last method is used only if the loaded catalog knows its key, as the payment
            // buffer must name a method that can be looked up.
            if (key && BusinessStore::of(app_).catalog() && BusinessStore::of(app_).catalog()->method(*key))
                lastMethod = key;
        } catch (...) {
            // the last method only informs the suggestion
        }
    }
    // The buffer is read after the awaits, because the user may have worked on the payments
    // meanwhile. An existing payment, an open payment other than index 0, or a typed amount ends
    // the suggestion. This check also comes before takeReceiptHint, which clears the hint, so a
    // suggestion that stops here doesn't use it up.
    PayBuf copy = paymentsPart_.payBuf();
    if (!paymentsPart_.payments().isEmpty() || paymentsPart_.editPay() != 0 || copy.touched)
        co_return;
    // A method the user picked is kept, though the amount may still be suggested.
    if (lastMethod && !copy.picked)
        copy.method = *lastMethod;
    // An amount left for this very document elsewhere in the application comes first.
    if (std::optional<Decimal> hint = AppStores::of(app_).feature<EditorStore>().takeReceiptHint(docId_))
        open = hint;
    // Zero and no value both leave the buffer's amount as it is.
    if (open && *open > Decimal(0))
        copy.amount = plainText(*open);
    copy.suggested = true;
    paymentsPart_.setPayBuf(fillBank(copy));
    saveScratch(false);
}

bool EditorModel::payOnlineShown() const
{
    const auto &grow = AppStores::of(app_).integrations().grow();
    if (!grow || !grow->available || grow->status != u"active")
        return false;
    // The current type's key decides, and the loaded document's type is used only when type()
    // gives none. With neither, the key stays empty and is not in the list.
    QString key;
    if (const auto t = type())
        key = t->key;
    else if (detail_)
        key = detail_->doc.type;
    static const QStringList GROW_TYPES = {QStringLiteral("tax_invoice"), QStringLiteral("proforma"),
                                           QStringLiteral("quote"), QStringLiteral("order")};
    return GROW_TYPES.contains(key) && totalsPart_.inShekels();
}

// ---- Client bank details ----

PayBuf EditorModel::fillBank(PayBuf buf) const
{
    // Without a client or a catalog the buffer comes back unchanged, with acctFilled not set, so a
    // later call can still fill it.
    if (!client_ || !BusinessStore::of(app_).catalog())
        return buf;
    const auto method = BusinessStore::of(app_).catalog()->method(buf.method);
    if (!method)
        return buf;
    // The client's account is offered to a buffer once. acctFilled is set even when a field was
    // already filled in and nothing was copied, so a user who then clears the fields doesn't see
    // the account return at the next method change.
    if (method->needsBank && !buf.acctFilled && client_->bank.has()) {
        // The three fields are filled together or not at all, so a typed branch is never mixed
        // with the client's bank and account.
        if (isBlank(buf.bank) && isBlank(buf.branch) && isBlank(buf.account)) {
            buf.bank = client_->bank.bank;
            buf.branch = client_->bank.branch;
            buf.account = client_->bank.account;
        }
        buf.acctFilled = true;
    }
    return buf;
}

void EditorModel::offerBank(const Payment &payment)
{
    if (practice_) {
        paymentsPart_.setBankOffer(std::nullopt);
        return;
    }
    if (!client_)
        return;
    const BankAccount entered{payment.bankCode, payment.branchCode, payment.accountNumber};
    // The key joins client and account, so a dismissal silences the offer for this pair only. The
    // same account on another client, or another account on this one, is still offered.
    const QString key = client_->id + u':' + entered.key();
    const auto method = BusinessStore::of(app_).catalog() ? BusinessStore::of(app_).catalog()->method(payment.methodKey) : std::nullopt;
    // The offer needs permission to edit clients, a method that needs a bank, and an entered
    // account that differs from the saved one.
    const bool offer = app_.hasPermission(QStringLiteral("clients.edit")) && method && method->needsBank
                       && entered.has() && entered.key() != client_->bank.key() && key != bankDismissed_;
    if (!offer) {
        paymentsPart_.setBankOffer(std::nullopt);
        return;
    }
    paymentsPart_.setBankOffer(BankOffer{client_->name, entered,
                           client_->bank.has() ? std::optional<BankAccount>(client_->bank) : std::nullopt, false});
}

void EditorModel::dismissBankOffer()
{
    if (!paymentsPart_.bankOffer())
        return;
    // This must be built just as the key in offerBank, or the dismissal would not be recognised.
    // One key is held, so a later dismissal replaces the earlier.
    bankDismissed_ = (client_ ? client_->id : QString()) + u':' + paymentsPart_.bankOffer()->entered.key();
    paymentsPart_.setBankOffer(std::nullopt);
}

void EditorModel::saveBankOffer()
{
    // A weak pointer lets the model go before the task starts. Once locked, self holds the model
    // until the save has ended.
    std::weak_ptr<EditorModel> weak = weak_from_this();
    app_.detached([weak]() -> Task<void> {
        auto self = weak.lock();
        if (!self)
            co_return;
        auto saving = self->bankSaveTask();
        co_await std::move(saving);
    });
}

Task<void> EditorModel::bankSaveTask()
{
    if (!paymentsPart_.bankOffer() || !client_)
        co_return;
    // Offer and client are copied before the wait, so the account recorded afterwards is the one
    // that was sent, even if the offer changed meanwhile.
    const BankOffer offer = *paymentsPart_.bankOffer();
    Client updated = *client_;
    try {
        auto saving = apiOf<ClientsApi>(app_).saveClientBank(updated.id, offer.entered);
        co_await std::move(saving);
    } catch (...) {
        toastFailure(std::current_exception());
        co_return;
    }
    updated.bank = offer.entered;
    setClient(updated);
    QList<Client> list = clients_;
    // The client list holds its own copy of the card, so the entry with this id is replaced too.
    for (Client &c : list) {
        if (c.id == updated.id)
            c = updated;
    }
    setClients(list);
    // The offer stays up as done for BANK_DONE_MS as a confirmation.
    BankOffer done = offer;
    done.done = true;
    paymentsPart_.setBankOffer(done);
    try {
        auto waiting = Async::sleep(milliseconds(BANK_DONE_MS));
        co_await std::move(waiting);
    } catch (...) {
        co_return;
    }
    // A new offer made during the wait has done false and must stay, so only a done one is taken
    // down.
    if (paymentsPart_.bankOffer() && paymentsPart_.bankOffer()->done)
        paymentsPart_.setBankOffer(std::nullopt);
}

// ---- Client, brand, VAT ----

#pragma once

#include "Core/Assign.h"
#include "Core/Task.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Line.h"
#include "Core/ui/editor/EditorLogic.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class EditorModel;

// The editor's payments: the draft's payments as the server last gave them, the
// one open for editing with its buffer and message, and the offer to keep a
// payment's bank account on the client's card.
//
//   connect(&m->paymentsPart(), &EditorPaymentsPart::payBufChanged, view, [view] { … });
//   m->paymentsPart().openPay(m->paymentsPart().payments().size()); // a new payment
//   m->paymentsPart().editPayAmount(typed);
//   m->paymentsPart().commitPay();
//
// The editor's model owns it; the part's commands keep the open payment, its
// buffer and its message in step and save the draft through the model, so a
// screen edits the payments through them alone. The bank offer, which concerns
// the client's card, is the model's (offerBank, saveBankOffer). A field changes
// through a setter that signals only a real change. Main thread only.
class EditorPaymentsPart : public QObject
{
    Q_OBJECT

public:
    // The offer to keep a payment's bank account on the client's card.
    struct BankOffer
    {
        QString clientName;
        BankAccount entered;
        std::optional<BankAccount> saved;
        bool done = false;
        friend bool operator==(const BankOffer &, const BankOffer &) = default;
    };

    explicit EditorPaymentsPart(EditorModel &editor) : editor_(editor) {}

    const QList<Payment> &payments() const { return payments_; }
    // The open payment's index, payments().size() for a new one, -1 for none.
    qint64 editPay() const { return editPay_; }
    const PayBuf &payBuf() const { return payBuf_; }
    const std::optional<QString> &payError() const { return payError_; }
    const std::optional<BankOffer> &bankOffer() const { return bankOffer_; }
    // Raised by one after each payment the server accepted.
    qint64 payCommits() const { return payCommits_; }

    // The open payment is a new one whose amount the user has not typed: a fresh
    // total may still replace it.
    bool newPayUntouched() const { return editPay_ >= payments_.size() && !payBuf_.touched; }

    // ---- Editing ----
    // Opens the payment at this index (payments().size() for a new one, which starts
    // at the amount left to pay); the open one again closes it.
    void openPay(qint64 index);
    // A change the screen made to the open payment's buffer: stored, the message
    // cleared, the scratch copy written.
    void editPayBuf(PayBuf buf);
    // The amount field: the typed amount is the user's from now on (touched).
    void editPayAmount(const QString &typed);
    // The method picker: the user's method, with the one bank fill it may bring.
    void pickPayMethod(const QString &key);
    // Saves the open payment into the draft; one that does not read stays open
    // with its message.
    void commitPay();
    void deletePay();

Q_SIGNALS:
    void paymentsChanged();
    void editPayChanged();
    void payBufChanged();
    void payErrorChanged();
    void bankOfferChanged();
    void payCommitsChanged();

private:
    // Written by the commands above and by the editor's model as it loads the draft
    // and makes the bank offer; tests through EditorModelTest.
    friend class EditorModel;
    friend struct EditorModelTest;
    void setPayments(QList<Payment> value)
    {
        assignChanged(*this, payments_, std::move(value), &EditorPaymentsPart::paymentsChanged);
    }
    void setEditPay(qint64 value) { assignChanged(*this, editPay_, value, &EditorPaymentsPart::editPayChanged); }
    void setPayBuf(PayBuf value) { assignChanged(*this, payBuf_, std::move(value), &EditorPaymentsPart::payBufChanged); }
    void setPayError(std::optional<QString> value)
    {
        assignChanged(*this, payError_, std::move(value), &EditorPaymentsPart::payErrorChanged);
    }
    void setBankOffer(std::optional<BankOffer> value)
    {
        assignChanged(*this, bankOffer_, std::move(value), &EditorPaymentsPart::bankOfferChanged);
    }
    void setPayCommits(qint64 value) { assignChanged(*this, payCommits_, value, &EditorPaymentsPart::payCommitsChanged); }

    Task<void> payTask(qint64 index, QList<Payment> copy, std::optional<Payment> committed);

    EditorModel &editor_;
    QList<Payment> payments_;
    qint64 editPay_ = -1;
    PayBuf payBuf_ = PayBuf::fresh();
    std::optional<QString> payError_;
    std::optional<BankOffer> bankOffer_;
    qint64 payCommits_ = 0;
};

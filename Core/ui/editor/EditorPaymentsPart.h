#pragma once

#include "Core/Assign.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Line.h"
#include "Core/ui/editor/EditorLogic.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The editor's payments: the draft's payments as the server last gave them, the
// one open for editing with its buffer and message, and the offer to keep a
// payment's bank account on the client's card.
//
//   connect(&m->paymentsPart(), &EditorPaymentsPart::payBufChanged, view, [view] { … });
//
// The editor's model owns it and runs the flows that change it (openPay,
// editPayAmount, commitPay, the bank offer), so a screen reads the payments here
// and edits them through the model; a setter stores a value and signals only a
// real change. Main thread only.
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

    using QObject::QObject;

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

Q_SIGNALS:
    void paymentsChanged();
    void editPayChanged();
    void payBufChanged();
    void payErrorChanged();
    void bankOfferChanged();
    void payCommitsChanged();

private:
    // Written by the editor's model, whose payment flows (open, type, commit, the
    // bank offer) keep these fields in step with each other and with the draft;
    // tests through EditorModelTest.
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

    QList<Payment> payments_;
    qint64 editPay_ = -1;
    PayBuf payBuf_ = PayBuf::fresh();
    std::optional<QString> payError_;
    std::optional<BankOffer> bankOffer_;
    qint64 payCommits_ = 0;
};

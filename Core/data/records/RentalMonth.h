#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

class JsonCursor;

// One month of a lease's rent ledger, the documents tied to rent, the tenant
// cheque that pays a month and the extra charges that fall in it. Decoded from
// inside a lease only; nothing builds them from scratch.

// A document of the business tied to rent (of a month, a cheque or a charge).
// Identity: id.
struct RentalDoc
{
    QString id;
    QString type;
    QString typeName;
    QString number;
    QString date;
    QString status; // "draft" is told apart
    Decimal amount;

    static RentalDoc of(const JObj &o);
    // Present only when the member is a JSON object.
    static std::optional<RentalDoc> optionalOf(const JObj &o, QAnyStringView name);

    friend bool operator==(const RentalDoc &, const RentalDoc &) = default;
};

// A tenant cheque as seen from the month it pays.
struct RentalCheckRef
{
    QString id;
    QString number;
    QString date;
    Decimal amount;
    QString status; // "wait", "deposited", "returned"
    std::optional<RentalDoc> receiptDoc;
    std::optional<RentalDoc> minusDoc;

    static RentalCheckRef of(const JObj &o);
    friend bool operator==(const RentalCheckRef &, const RentalCheckRef &) = default;
};

// One extra charge as it falls in a month. Identity: id (the lease's charge).
struct RentalChargeMonth
{
    QString id;
    QString name;
    Decimal amount;
    Decimal paid;
    std::optional<RentalDoc> doc;

    static RentalChargeMonth of(const JObj &o);
    friend bool operator==(const RentalChargeMonth &, const RentalChargeMonth &) = default;
};

// An optional value held behind a shared pointer, for a part a record rarely
// has and that is large when it has it (a month's cheque with its two documents):
// without it the record carries a pointer instead of the part's room, and copies
// of the record share it. Reads as std::optional does; a change through * or ->
// makes the value the record's own first, so a copy never sees another's change.
template<class T>
class SharedOptional
{
public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(T value) : p_(std::make_shared<T>(std::move(value))) {}
    SharedOptional(const std::optional<T> &value) : p_(value ? std::make_shared<T>(*value) : nullptr) {}
    operator std::optional<T>() const { return p_ ? std::optional<T>(*p_) : std::nullopt; }

    bool has_value() const { return p_ != nullptr; }
    explicit operator bool() const { return p_ != nullptr; }
    const T &operator*() const { return *p_; }
    const T *operator->() const { return p_.get(); }
    T &operator*() { return own(); }
    T *operator->() { return &own(); }
    void reset() { p_.reset(); }

    friend bool operator==(const SharedOptional &a, const SharedOptional &b)
    {
        if (!a.p_ || !b.p_)
            return !a.p_ && !b.p_;
        return a.p_ == b.p_ || *a.p_ == *b.p_;
    }
    friend bool operator==(const SharedOptional &a, const T &b) { return a.p_ && *a.p_ == b; }
    friend bool operator==(const SharedOptional &a, std::nullopt_t) { return !a.p_; }

private:
    T &own()
    {
        if (p_.use_count() > 1)
            p_ = std::make_shared<T>(*p_);
        return *p_;
    }

    std::shared_ptr<T> p_;
};

struct RentalMonth
{
    QString period; // YYYY-MM
    QString due;    // the day the rent falls due
    Decimal amount;
    Decimal paid;
    QString status; // "ok", "slow", "late", "wait" are acted on
    QString paidOn;
    qint64 lateDays = 0;
    QList<RentalDoc> docs;
    QString kind; // "debt" is acted on
    SharedOptional<RentalCheckRef> check; // most months have none
    QList<RentalChargeMonth> charges;
    QString until; // the month the covering payment reaches
    bool covered = false;
    bool marked = false; // marked paid by hand
    bool before = false;

    static RentalMonth of(const JObj &o);
    static RentalMonth of(const JsonCursor &o); // an object read in place
    friend bool operator==(const RentalMonth &, const RentalMonth &) = default;
};

// Declared with the type, so that every file (a test table, a batch of them built as one)
// sees it before a use.
Q_DECLARE_METATYPE(RentalMonth)

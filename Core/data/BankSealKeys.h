#pragma once

#include "Core/Json.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

// Why a sealed value did not open.
class BankLockError : public std::exception
{
public:
    enum class Kind {
        badWrapped, // not the sealed-value layout: too short, or an unknown version
        notOpened,  // the cipher refused it: wrong key, business or context, or altered bytes
    };
    explicit BankLockError(Kind kind) : kind(kind) {}
    const char *what() const noexcept override
    {
        return kind == Kind::badWrapped ? "BankLockError.badWrapped" : "BankLockError.notOpened";
    }

    Kind kind;
};

// The keys one business's sealed bank fields are opened with, derived from the
// business's secret. Shared, immutable; the key bytes are wiped when the last
// holder lets go.
class BankSealKeys
{
public:
    // The 13-byte label that starts the additional authenticated data.
    static constexpr char AAD_LABEL[] = "pelvo-bank-v1";
    static_assert(sizeof(AAD_LABEL) - 1 == 13);

    // The keys of business biz for this secret. The last derivation is kept
    // (with the secret it came from), so asking again for the same business and
    // secret returns the very same object; any other pair derives anew.
    static std::shared_ptr<const BankSealKeys> of(const QByteArray &secret, const QString &biz);

    BankSealKeys(QString biz, QByteArray data, QByteArray token);
    ~BankSealKeys();
    BankSealKeys(const BankSealKeys &) = delete;
    BankSealKeys &operator=(const BankSealKeys &) = delete;

    const QString &biz() const { return biz_; }
    const QByteArray &data() const { return data_; }   // AES-256-GCM key of the sealed fields
    const QByteArray &token() const { return token_; } // derived beside it; nothing here uses it

    // Opens a sealed value made for the field context ("account", "tx", "cheque"):
    // version byte 3, 12-byte nonce, ciphertext, 16-byte tag. Throws
    // BankLockError on any fault.
    QByteArray open(const QString &context, const QByteArray &sealed) const;

    // Base64 text -> open -> UTF-8 (invalid sequences replaced) -> JSON object.
    // Nothing on any fault; the reason is dropped.
    std::optional<JObj> openJson(const QString &context, const QString &sealedText) const;

private:
    QByteArray aad(const QString &context) const;

    QString biz_;
    QByteArray data_;
    QByteArray token_;
};

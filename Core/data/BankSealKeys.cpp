/*
 * Derives a business's data and token keys from its secret and opens AES-256-GCM values with the
 * data key. The latest derivation is kept in one process-wide entry behind a mutex, so opening
 * many fields of one business derives only once. openJson() decodes the text, has open() decrypt
 * and authenticate it, then parses the result; open() reports failure by throwing BankLockError,
 * which openJson() turns into an empty result.
 */
#include "Core/data/BankSealKeys.h"

#include "Core/data/BankLockCrypto.h"
#include "Core/data/Libcrypto.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// The most recent derivation and the secret it came from.
struct LastKeys
{
    // Compared along with the business id, so a replaced secret for the same business leads to a
    // new derivation.
    QByteArray from;
    std::shared_ptr<const BankSealKeys> keys;
};

QMutex &lastLock()
{
    static QMutex lock;
    return lock;
}

std::optional<LastKeys> &lastKeys()
{
    static std::optional<LastKeys> last;
    return last;
}

void wipe(QByteArray &bytes)
{
    // Calling data() on a shared array would detach it first, wiping only the new copy.
    if (!bytes.isEmpty() && !bytes.isDetached())
        return; // shared with someone else: not ours to wipe
    if (!bytes.isEmpty())
        Libcrypto::cleanse(bytes.data(), size_t(bytes.size()));
}

constexpr qsizetype VERSION = 3;
constexpr qsizetype NONCE = 12;
constexpr qsizetype TAG = 16;
// A sealed value is one version byte, the nonce, the ciphertext and the tag, so 29 bytes is the
// smallest, with an empty ciphertext.
constexpr qsizetype MIN_SIZE = 1 + NONCE + TAG;

} // namespace

BankSealKeys::BankSealKeys(QString biz, QByteArray data, QByteArray token)
    : biz_(std::move(biz)), data_(std::move(data)), token_(std::move(token))
{}

BankSealKeys::~BankSealKeys()
{
    wipe(data_);
    wipe(token_);
}

std::shared_ptr<const BankSealKeys> BankSealKeys::of(const QByteArray &secret, const QString &biz)
{
    // Held through the derivation too, so threads asking for the same keys at once derive them
    // only once.
    QMutexLocker locker(&lastLock());
    auto &last = lastKeys();
    if (last && last->keys->biz() == biz && last->from == secret)
        return last->keys;
    using namespace BankLockCrypto;
    auto keys = std::make_shared<const BankSealKeys>(biz, hkdf(secret, info(DATA_LABEL, biz)),
                                                     hkdf(secret, info(TOKEN_LABEL, biz)));
    // Only the old secret is wiped here; the old keys may still be in use and are wiped when their
    // last holder releases them.
    if (last)
        wipe(last->from);
    // A deep copy, so the cache can wipe its own bytes when it lets them go.
    last = LastKeys{QByteArray(secret.constData(), secret.size()), keys};
    return keys;
}

// Binds a value to its business and context: if either differs from the one it was sealed with,
// the tag check fails.
QByteArray BankSealKeys::aad(const QString &context) const
{
    QByteArray out(AAD_LABEL);
    out += '\0';
    out += biz_.toUtf8();
    out += '\0';
    out += context.toUtf8();
    return out;
}

QByteArray BankSealKeys::open(const QString &context, const QByteArray &sealed) const
{
    // The size is tested first, so that an empty value is never indexed.
    if (sealed.size() < MIN_SIZE || static_cast<unsigned char>(sealed[0]) != VERSION)
        throw BankLockError(BankLockError::Kind::badWrapped);

    const auto *bytes = reinterpret_cast<const unsigned char *>(sealed.constData());
    const unsigned char *nonce = bytes + 1;
    const unsigned char *cipher = nonce + NONCE;
    // For 40 bytes the nonce is at 1 to 12, the ciphertext takes 40 - 29 = 11 bytes at 13 to 23,
    // and the tag is at 24 to 39.
    const int cipherSize = int(sealed.size() - MIN_SIZE);
    const unsigned char *tag = cipher + cipherSize;
    const QByteArray additional = aad(context);

    const Libcrypto::Calls *c = Libcrypto::calls();
    if (!c)
        throw BankLockError(BankLockError::Kind::notOpened);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(c->cipherFree)> ctx(c->cipherNew(), c->cipherFree);
    QByteArray clear(cipherSize, Qt::Uninitialized);
    int aadWritten = 0;
    int written = 0;
    int tail = 0;
    // The order matters: the nonce length is set before the nonce, the additional data goes in
    // before the ciphertext, and the tag is set before the final call, which verifies it.
    const bool ok =
        ctx && data_.size() == 32
        && c->decryptInit(ctx.get(), c->aes256Gcm(), nullptr, nullptr, nullptr) == 1
        && c->cipherCtrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(NONCE), nullptr) == 1
        && c->decryptInit(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(data_.constData()),
                          nonce) == 1
        && c->decryptUpdate(ctx.get(), nullptr, &aadWritten,
                            reinterpret_cast<const unsigned char *>(additional.constData()),
                            int(additional.size())) == 1
        && (cipherSize == 0
            || c->decryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(clear.data()), &written, cipher,
                                cipherSize) == 1)
        && c->cipherCtrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(TAG), const_cast<unsigned char *>(tag)) == 1
        && c->decryptFinal(ctx.get(), reinterpret_cast<unsigned char *>(clear.data()) + written, &tail) == 1;
    if (!ok) {
        // The buffer may already hold decrypted bytes that failed authentication, so they are
        // wiped and never returned.
        wipe(clear);
        throw BankLockError(BankLockError::Kind::notOpened);
    }
    return clear;
}

std::optional<JObj> BankSealKeys::openJson(const QString &context, const QString &sealedText) const
{
    const auto sealed = BankLockCrypto::base64Strict(sealedText);
    if (!sealed)
        return std::nullopt;
    QByteArray clear;
    try {
        clear = open(context, *sealed);
    } catch (const BankLockError &) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(clear);
    // The byte buffer is wiped before parsing, so a parse failure cannot skip it.
    wipe(clear);
    try {
        return JsonParser::parse(text).asObj();
    } catch (const JsonParseException &) {
        return std::nullopt;
    }
}

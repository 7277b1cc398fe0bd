/*
 * Turns a business's stored secret into its keys by lookup, strict decoding and derivation,
 * stopping with null at the first step that yields nothing.
 */
#include "Core/data/BankOpener.h"

#include "Core/data/BankLockCrypto.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/Libcrypto.h"

std::shared_ptr<const BankSealKeys> BankOpener::keysFor(const QString &biz) const
{
    if (biz.isEmpty())
        return nullptr;
    const auto text = store().get(u"bk:" + biz);
    if (!text)
        return nullptr;
    auto secret = BankLockCrypto::base64Strict(*text);
    if (!secret)
        return nullptr;
    auto keys = BankSealKeys::of(*secret, biz);
    // BankSealKeys::of caches a deep copy, so wiping these bytes leaves its cache intact.
    Libcrypto::cleanse(secret->data(), size_t(secret->size()));
    return keys;
}

/*
 * Looks up libcrypto's functions by name at run time and hands them out as one table of pointers.
 * The table is all or nothing: a single missing symbol discards it, so callers test one pointer
 * for null instead of each function.
 */
#include "Core/data/Libcrypto.h"

#include <QLibrary>

#include <openssl/opensslv.h>

#include <optional>

namespace Libcrypto {

namespace {

template<class Fn>
bool resolve(QLibrary &lib, const char *name, Fn &fn)
{
    // The cast is unchecked: Fn is deduced from the field passed in, so the name must be the
    // function that field was declared from.
    fn = reinterpret_cast<Fn>(lib.resolve(name));
    return fn != nullptr;
}

std::optional<Calls> load()
{
    // The library of the major version the program was built against, as the
    // linker would have named it.
    QLibrary lib(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
    if (!lib.load())
        return std::nullopt;
    Calls c;
    // The chain stops at the first name not found, leaving later fields null.
    const bool all = resolve(lib, "EVP_CIPHER_CTX_new", c.cipherNew) && resolve(lib, "EVP_CIPHER_CTX_free", c.cipherFree)
                     && resolve(lib, "EVP_CIPHER_CTX_ctrl", c.cipherCtrl)
                     && resolve(lib, "EVP_DecryptInit_ex", c.decryptInit)
                     && resolve(lib, "EVP_DecryptUpdate", c.decryptUpdate)
                     && resolve(lib, "EVP_DecryptFinal_ex", c.decryptFinal)
                     && resolve(lib, "EVP_aes_256_gcm", c.aes256Gcm) && resolve(lib, "EVP_KDF_fetch", c.kdfFetch)
                     && resolve(lib, "EVP_KDF_free", c.kdfFree) && resolve(lib, "EVP_KDF_CTX_new", c.kdfNew)
                     && resolve(lib, "EVP_KDF_CTX_free", c.kdfCtxFree)
                     && resolve(lib, "EVP_KDF_derive", c.kdfDerive)
                     && resolve(lib, "OSSL_PARAM_construct_utf8_string", c.utf8Param)
                     && resolve(lib, "OSSL_PARAM_construct_octet_string", c.octetParam)
                     && resolve(lib, "OSSL_PARAM_construct_end", c.endParam);
    // Stays loaded for the program's run (QLibrary unloads only when asked).
    return all ? std::optional<Calls>(c) : std::nullopt;
}

} // namespace

const Calls *calls()
{
    // Initialised once, with concurrent first callers waiting; a failed load is remembered too and
    // not retried.
    static const std::optional<Calls> loaded = load();
    return loaded ? &*loaded : nullptr;
}

void cleanse(void *data, std::size_t size)
{
    // Volatile writes count as side effects, so they stay even if the buffer is never read again.
    volatile auto *bytes = static_cast<volatile unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

} // namespace Libcrypto

#pragma once

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <cstddef>

// libcrypto, loaded when the bank fields' keys are first needed rather than with
// the program: linked, its symbol tables and relocations alone kept more than a
// megabyte resident from the first screen on, for the few users and screens that
// open sealed bank fields.
namespace Libcrypto {

// The calls the bank fields use.
struct Calls
{
    decltype(&::EVP_CIPHER_CTX_new) cipherNew = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) cipherFree = nullptr;
    decltype(&::EVP_CIPHER_CTX_ctrl) cipherCtrl = nullptr;
    decltype(&::EVP_DecryptInit_ex) decryptInit = nullptr;
    decltype(&::EVP_DecryptUpdate) decryptUpdate = nullptr;
    decltype(&::EVP_DecryptFinal_ex) decryptFinal = nullptr;
    decltype(&::EVP_aes_256_gcm) aes256Gcm = nullptr;
    decltype(&::EVP_KDF_fetch) kdfFetch = nullptr;
    decltype(&::EVP_KDF_free) kdfFree = nullptr;
    decltype(&::EVP_KDF_CTX_new) kdfNew = nullptr;
    decltype(&::EVP_KDF_CTX_free) kdfCtxFree = nullptr;
    decltype(&::EVP_KDF_derive) kdfDerive = nullptr;
    decltype(&::OSSL_PARAM_construct_utf8_string) utf8Param = nullptr;
    decltype(&::OSSL_PARAM_construct_octet_string) octetParam = nullptr;
    decltype(&::OSSL_PARAM_construct_end) endParam = nullptr;
};

// The library's calls, loaded on the first call (from any thread); null when the
// library or one of them is missing.
const Calls *calls();

// Overwrites the bytes with zeros in a way the compiler does not drop, without
// loading the library.
void cleanse(void *data, std::size_t size);

} // namespace Libcrypto

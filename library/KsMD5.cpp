/*
 * Hashes one buffer in a single OpenSSL call and throws when that call fails or gives another
 * length.
 */
#include "KsMD5.h"

#include <openssl/evp.h>

#include <stdexcept>

TMD5Digest MD5Digest(const void* data, size_t length) {
    TMD5Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(data, length, digest.data(), &size, EVP_md5(), nullptr) != 1 || size != digest.size()) {
        throw std::runtime_error("MD5 is not available");
    }
    return digest;
}

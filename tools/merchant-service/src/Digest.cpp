/*
 * Small cryptographic helpers on OpenSSL: an MD5 digest as upper-case hex, a random hex token, and
 * a comparison whose time does not depend on where two texts differ.
 */
#include "Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

namespace merchant_service {

namespace {

// Two upper-case digits per byte, high nibble first: byte 0x3A becomes "3A".
std::string hex(const unsigned char* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0f];
    }
    return out;
}

} // namespace

std::string md5Hex(const std::string& text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    // On failure the result is empty. MD5 fills 16 of the buffer's bytes, giving 32 digits.
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
        return {};
    return hex(digest.data(), length);
}

std::string randomToken()
{
    std::array<unsigned char, 16> bytes {};
    // 16 random bytes become 32 hex digits.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        return {};
    return hex(bytes.data(), bytes.size());
}

bool sameSecret(const std::string& a, const std::string& b)
{
    // A length mismatch returns at once. Only the contents are compared in constant time.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace merchant_service

/*
 * Computes MD5 through OpenSSL's EVP interface, with the EVP context owned by a Context that frees
 * it on destruction. If that context could not be allocated, update() does nothing and final()
 * answers sixteen zero bytes. final() re-initialises the context, so the same object can digest
 * again.
 */
#include "foundation/MD5Digest.h"

#include <openssl/evp.h>

struct MD5Digest::Context {
    EVP_MD_CTX* ctx { EVP_MD_CTX_new() };
    ~Context() { EVP_MD_CTX_free(ctx); }
};

MD5Digest::MD5Digest()
    : m_context(std::make_unique<Context>())
{
    if (m_context->ctx)
        EVP_DigestInit_ex(m_context->ctx, EVP_md5(), nullptr);
}

MD5Digest::~MD5Digest() = default;

void MD5Digest::update(const void* data, std::size_t length)
{
    if (m_context->ctx && length > 0)
        EVP_DigestUpdate(m_context->ctx, data, length);
}

MD5Digest::Digest MD5Digest::final()
{
    Digest out {};
    if (!m_context->ctx)
        return out;
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->ctx, out.data(), &length);
    EVP_DigestInit_ex(m_context->ctx, EVP_md5(), nullptr);
    return out;
}

MD5Digest::Digest MD5Digest::digest(const void* data, std::size_t length)
{
    MD5Digest md5;
    md5.update(data, length);
    return md5.final();
}

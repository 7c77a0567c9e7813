#pragma once
// MD5 over bytes, in one call or fed in pieces (files read in chunks).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class MD5Digest {
public:
    using Digest = std::array<std::uint8_t, 16>;

    static Digest digest(const void* data, std::size_t length);
    static Digest digest(std::string_view bytes) { return digest(bytes.data(), bytes.size()); }

    MD5Digest();
    ~MD5Digest();
    MD5Digest(const MD5Digest&) = delete;
    MD5Digest& operator=(const MD5Digest&) = delete;

    void update(const void* data, std::size_t length);
    // The digest of everything fed so far; the object then starts afresh.
    Digest final();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

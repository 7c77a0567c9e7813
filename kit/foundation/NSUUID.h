#pragma once
// A new random UUID and its text: 36 characters, upper-case hex in groups 8-4-4-4-12.

#include <array>
#include <cstdint>
#include <string>

class NSUUID {
public:
    NSUUID();
    std::string UUIDString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, 16> m_bytes {};
};

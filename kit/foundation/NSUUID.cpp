/*
 * Generates random UUID bytes at construction and formats them as upper-case text on request.
 */
#include "foundation/NSUUID.h"

#include <uuid/uuid.h>

NSUUID::NSUUID()
{
    uuid_generate_random(m_bytes.data());
}

std::string NSUUID::UUIDString() const
{
    char text[37];
    uuid_unparse_upper(m_bytes.data(), text);
    return std::string(text, 36);
}

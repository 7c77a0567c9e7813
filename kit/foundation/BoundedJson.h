#pragma once
// JSON that comes from outside (replies, push payloads, stored files) is read through here.
// Everything downstream of a parse (printing for the log, copying into models, archiving) walks
// the tree recursively, so a value nested thousands of levels deep would exhaust the stack far
// from where it came in. It is refused once, at the entrance, instead.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

// Far beyond any real reply, payload or history file, far below what the stack can take.
inline constexpr std::size_t kJsonNestingBound = 256;

// The text's value. A discarded value (is_discarded()) when the text is not JSON, or when it
// nests deeper than kJsonNestingBound; `tooDeep` then tells the two apart.
nlohmann::json parseBoundedJson(std::string_view text, bool* tooDeep = nullptr);

// Whether a value already made nests no deeper than kJsonNestingBound. Walks without recursion.
bool jsonNestsWithinBound(const nlohmann::json& value);

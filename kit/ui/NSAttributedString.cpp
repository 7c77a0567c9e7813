/*
 * Keeps attributes as a list of pieces, each a length in UTF-16 units with one attribute map, laid
 * end to end from index 0, so a piece's start is the sum of the lengths before it. Lookups walk
 * the pieces adding up those lengths until one covers the index. Changes in the subclass go
 * through clamp, then isolate, which splits pieces so a range starts and ends on piece boundaries,
 * then an edit of the pieces inside, then merge. An empty string keeps no pieces.
 */
#include "ui/NSAttributedString.h"

#include "ui/UTF16.h"

#include <algorithm>

NSAttributedString::NSAttributedString(std::string string, const NSAttributes& attributes)
    : m_string(std::move(string))
    , m_length(utf16Length(m_string))
{
    if (m_length > 0)
        m_pieces.push_back({ m_length, attributes });
}

NSAttributes NSAttributedString::attributesAtIndex(std::size_t index, NSRange* effectiveRange) const
{
    std::size_t start = 0;
    for (auto& piece : m_pieces) {
        // With pieces of lengths 3 and 4, index 5 fails 5 < 3, start becomes 3, then 5 < 7 matches
        // and the range is {3, 4}.
        if (index < start + piece.length) {
            if (effectiveRange)
                *effectiveRange = { start, piece.length };
            return piece.attributes;
        }
        start += piece.length;
    }
    // Reached for any index at or past the end, and for every index when there are no pieces.
    if (effectiveRange)
        *effectiveRange = { m_length, 0 };
    return {};
}

const NSAttributeValue* NSAttributedString::attribute(const std::string& name, std::size_t index, NSRange* effectiveRange) const
{
    std::size_t start = 0;
    for (auto& piece : m_pieces) {
        if (index < start + piece.length) {
            if (effectiveRange)
                *effectiveRange = { start, piece.length };
            auto it = piece.attributes.find(name);
            return it == piece.attributes.end() ? nullptr : &it->second;
        }
        start += piece.length;
    }
    if (effectiveRange)
        *effectiveRange = { m_length, 0 };
    return nullptr;
}

std::vector<NSAttributedString::Run> NSAttributedString::runs() const
{
    std::vector<Run> out;
    std::size_t start = 0;
    for (auto& piece : m_pieces) {
        out.push_back({ { start, piece.length }, piece.attributes });
        start += piece.length;
    }
    return out;
}

NSRange NSAttributedString::clamp(NSRange range) const
{
    // location is capped first, so m_length - location cannot wrap: with length 10, {8, 5} gives
    // {8, 2} and {12, 1} gives {10, 0}.
    std::size_t location = std::min(range.location, m_length);
    return { location, std::min(range.length, m_length - location) };
}

std::pair<std::size_t, std::size_t> NSAttributedString::isolate(NSRange range)
{
    // Returns the index of the piece that starts at offset, cutting the piece that holds it in two
    // if needed: pieces [5] and offset 2 become [2, 3], and it returns 1. An offset at the end
    // returns the piece count.
    auto splitAt = [this](std::size_t offset) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            if (offset == start)
                return i;
            if (offset < start + m_pieces[i].length) {
                Piece tail { start + m_pieces[i].length - offset, m_pieces[i].attributes };
                m_pieces[i].length = offset - start;
                m_pieces.insert(m_pieces.begin() + static_cast<long>(i) + 1, tail);
                return i + 1;
            }
            start += m_pieces[i].length;
        }
        return m_pieces.size();
    };
    std::size_t first = splitAt(range.location);
    // The walk starts again from the front, so it sees the piece the first split inserted; this
    // split lands at or after range.location, which leaves first pointing at the same piece.
    std::size_t last = splitAt(range.end());
    return { first, last };
}

void NSAttributedString::merge()
{
    std::vector<Piece> merged;
    for (auto& piece : m_pieces) {
        // Zero-length pieces are dropped and neighbours with equal attributes joined, so equal
        // text with equal attributes per unit gives equal piece lists for operator==.
        if (piece.length == 0)
            continue;
        if (!merged.empty() && merged.back().attributes == piece.attributes)
            merged.back().length += piece.length;
        else
            merged.push_back(std::move(piece));
    }
    m_pieces = std::move(merged);
}

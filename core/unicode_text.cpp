#include "core/unicode_text.h"

#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

// The bytes that may follow a lead byte: its count of continuation bytes and the range the first
// of them must fall in (the later ones are always 80 to BF). Ruling out overlong forms,
// surrogates and code points above U+10FFFF at the first continuation byte is what makes an
// ill-formed sequence end as early as possible.
struct LeadByte
{
    int continuations = -1; // -1: not a lead byte
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

LeadByte leadByte(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1};
    if (byte == 0xE0)
        return {2, 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2};
    if (byte == 0xF0)
        return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3};
    if (byte == 0xF4)
        return {3, 0x80, 0x8F};
    return {};
}

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The length of the run of ASCII bytes at the start of a text, eight bytes at a time: solutions
// and levels are ASCII but for the odd character, and can be megabytes long.
std::size_t asciiPrefix(std::string_view bytes)
{
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    std::size_t i = 0;
    // Four words at a time while no byte is above ASCII, then one word at a time.
    for (; i + 32 <= bytes.size(); i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + i, 32);
        if ((words[0] | words[1] | words[2] | words[3]) & highBits)
            break;
    }
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & highBits)
            break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

// The sequence that starts with the non-ASCII byte at `start`: where it ends, and whether it is
// a well-formed character. An ill-formed sequence ends after its maximal subpart.
struct Sequence
{
    std::size_t end;
    bool isWellFormed;
};

Sequence sequenceAt(std::string_view bytes, std::size_t start)
{
    const LeadByte expected = leadByte(static_cast<unsigned char>(bytes[start]));
    std::size_t end = start + 1;
    int seen = 0;
    unsigned char low = expected.low;
    unsigned char high = expected.high;
    while (seen < expected.continuations && end < bytes.size()) {
        const auto next = static_cast<unsigned char>(bytes[end]);
        if (next < low || next > high)
            break;
        ++end;
        ++seen;
        low = 0x80;
        high = 0xBF;
    }
    return {end, expected.continuations > 0 && seen == expected.continuations};
}

} // namespace

// Each maximal subpart of an ill-formed sequence becomes one U+FFFD, as the Unicode standard
// recommends and as most decoders do, so counts of characters agree with other tools.
std::string validUtf8(std::string_view bytes)
{
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string valid;
    valid.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t ascii = asciiPrefix(bytes.substr(i));
        valid.append(bytes.substr(i, ascii));
        i += ascii;
        if (i == bytes.size())
            break;
        const Sequence sequence = sequenceAt(bytes, i);
        if (sequence.isWellFormed)
            valid.append(bytes.substr(i, sequence.end - i));
        else
            valid.append(replacement);
        i = sequence.end;
    }
    return valid;
}

std::optional<std::size_t> validCharacterCount(std::string_view bytes)
{
    std::size_t i = 0;
    std::size_t characters = 0;
    while (true) {
        const std::size_t ascii = asciiPrefix(bytes.substr(i));
        i += ascii;
        characters += ascii;
        if (i == bytes.size())
            return characters;
        const Sequence sequence = sequenceAt(bytes, i);
        if (!sequence.isWellFormed)
            return std::nullopt;
        i = sequence.end;
        ++characters;
    }
}

bool isValidUtf8(std::string_view bytes)
{
    return validCharacterCount(bytes).has_value();
}

std::string validUtf8(std::string &&bytes)
{
    if (isValidUtf8(bytes))
        return std::move(bytes);
    return validUtf8(std::string_view(bytes));
}

std::u32string toUtf32(std::string_view utf8Text)
{
    const std::string valid = validUtf8(utf8Text);
    std::u32string out;
    out.reserve(valid.size());
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

void appendUtf8Sequence(std::string &out, char32_t c)
{
    utf8::append(c, std::back_inserter(out));
}

std::string toUtf8(std::u32string_view utf32)
{
    std::string out;
    out.reserve(utf32.size());
    for (char32_t c : utf32)
        appendUtf8(out, c);
    return out;
}

CharacterStarts::CharacterStarts(std::string_view validUtf8Text, std::size_t limit)
{
    if (asciiPrefix(validUtf8Text.substr(0, limit)) == std::min(validUtf8Text.size(), limit)) {
        m_count = std::min(validUtf8Text.size(), limit);
        return;
    }
    m_starts.reserve(std::min(validUtf8Text.size(), limit));
    for (std::size_t i = 0; i < validUtf8Text.size() && m_starts.size() < limit; ++i) {
        if (startsCharacter(validUtf8Text[i]))
            m_starts.push_back(i);
    }
    m_count = m_starts.size();
}

std::int32_t characterCount(std::string_view validUtf8Text)
{
    // A text of more than 2^31 characters is counted as that many, the most a count holds.
    const std::size_t ascii = asciiPrefix(validUtf8Text);
    std::size_t count = ascii;
    for (char byte : validUtf8Text.substr(ascii))
        count += startsCharacter(byte);
    return static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
}

char32_t characterAt(std::string_view validUtf8Text, std::size_t start)
{
    return utf8::unchecked::peek_next(validUtf8Text.begin() + static_cast<std::ptrdiff_t>(start));
}

std::size_t utf16Length(std::string_view validUtf8Text)
{
    // Every byte but a continuation byte starts a character.
    std::size_t length = 0;
    for (const char byte : validUtf8Text) {
        const auto unit = static_cast<unsigned char>(byte);
        length += ((unit & 0xC0) != 0x80 ? 1 : 0) + (unit >= 0xF0 ? 1 : 0);
    }
    return length;
}

namespace {

bool startsCharacter(std::string_view text, std::size_t at)
{
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// Compared a block at a time, which is many times faster than a byte at a time on texts of
// megabytes; the last block byte by byte.
constexpr std::size_t comparedBlock = 4096;

std::size_t sharedStartLength(std::string_view first, std::string_view second, std::size_t most)
{
    std::size_t shared = 0;
    while (most - shared >= comparedBlock
           && first.substr(shared, comparedBlock) == second.substr(shared, comparedBlock))
        shared += comparedBlock;
    while (shared < most && first[shared] == second[shared])
        ++shared;
    return shared;
}

std::size_t sharedEndLength(std::string_view first, std::string_view second, std::size_t most)
{
    const auto blockBefore = [](std::string_view text, std::size_t end) {
        return text.substr(text.size() - end - comparedBlock, comparedBlock);
    };
    std::size_t shared = 0;
    while (most - shared >= comparedBlock
           && blockBefore(first, shared) == blockBefore(second, shared))
        shared += comparedBlock;
    while (shared < most && first[first.size() - 1 - shared] == second[second.size() - 1 - shared])
        ++shared;
    return shared;
}

} // namespace

std::optional<TextChange> textChange(std::string_view before, std::string_view after)
{
    const std::size_t shortest = std::min(before.size(), after.size());
    std::size_t start = sharedStartLength(before, after, shortest);
    while (start > 0 && !(startsCharacter(before, start) && startsCharacter(after, start)))
        --start;
    std::size_t end = sharedEndLength(before, after, shortest - start);
    while (!startsCharacter(after, after.size() - end))
        --end;
    const std::string_view sharedStart = after.substr(0, start);
    const std::string_view sharedEnd = after.substr(after.size() - end);
    if (!isValidUtf8(sharedStart) || !isValidUtf8(sharedEnd))
        return std::nullopt;
    return TextChange{utf16Length(sharedStart), utf16Length(sharedEnd),
                      after.substr(start, after.size() - end - start)};
}

#include "cli/json_text.h"

#include "core/unicode_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace {

void put(std::string &out, std::string_view text)
{
    out.append(text);
}

void put(std::ostream &out, std::string_view text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// What a byte of a valid UTF-8 text becomes in a JSON string: nothing (copied as it stands) or
// its escape. Bytes from 0x80 up are parts of characters and are copied.
constexpr std::array<std::string_view, 256> escapes = [] {
    std::array<std::string_view, 256> table{};
    constexpr std::string_view controls[0x20] = {
        "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
        "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
        "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
        "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f",
    };
    for (std::size_t byte = 0; byte < 0x20; ++byte)
        table[byte] = controls[byte];
    table['"'] = "\\\"";
    table['\\'] = "\\\\";
    return table;
}();

// The first byte from `from` on that is not copied as it stands by itself: one with an escape,
// or one of a character beyond ASCII. Solutions are millions of letters with a line break here
// and there, so the bytes are looked at eight at a time: a word holds a special byte if one of
// its bytes is below 0x20, a quote or a backslash (a byte that the XOR makes zero), or from 0x80
// up. The test can stop early but never passes a special byte; the loop below finds which byte
// it is.
std::size_t nextSpecial(std::string_view text, std::size_t from)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    const auto hasByteBelow = [](std::uint64_t word, unsigned char limit) {
        return ((word - ones * limit) & ~word & highs) != 0;
    };
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    std::size_t i = from;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        if ((word & highs) != 0 || hasByteBelow(word, 0x20) || hasByteBelow(word ^ (ones * '"'), 1)
            || hasByteBelow(word ^ (ones * '\\'), 1))
            break;
    }
    while (i < text.size() && bytes[i] < 0x80 && escapes[bytes[i]].empty())
        ++i;
    return i;
}

// How many bytes the character that a byte leads claims to have; 1 for a byte that leads none.
std::size_t claimedLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    return lead >= 0xC0 ? 2 : 1;
}

template<typename Out>
void putEscaped(Out &out, std::string_view text)
{
    std::size_t copiedTo = 0;
    std::size_t i = nextSpecial(text, 0);
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = std::min(claimedLength(byte), text.size() - i);
            if (isValidUtf8(text.substr(i, length))) {
                i = nextSpecial(text, i + length);
                continue;
            }
            // The rest of the text from this character on, as validUtf8 replaces it.
            put(out, text.substr(copiedTo, i - copiedTo));
            putEscaped(out, validUtf8(text.substr(i)));
            return;
        }
        put(out, text.substr(copiedTo, i - copiedTo));
        put(out, escapes[byte]);
        copiedTo = i + 1;
        i = nextSpecial(text, copiedTo);
    }
    put(out, text.substr(copiedTo));
}

template<typename Out>
void putString(Out &out, std::string_view text)
{
    put(out, "\"");
    putEscaped(out, text);
    put(out, "\"");
}

// The layout of the library's dump: members and elements one to a line, each indented one step
// deeper than its object or array, or all on one line without spaces for an indent below 0.
template<typename Out>
void putJson(Out &out, const ReportJson &json, int indent, std::size_t depth,
             const TextInPlace &text)
{
    const bool isPretty = indent >= 0;
    const auto newLine = [&](std::size_t level) {
        if (isPretty) {
            put(out, "\n");
            put(out, std::string(level * static_cast<std::size_t>(indent), ' '));
        }
    };
    if (&json == text.place) {
        putString(out, text.text);
    } else if (json.is_string()) {
        putString(out, json.get_ref<const std::string &>());
    } else if (json.is_object() && !json.empty()) {
        put(out, "{");
        for (auto item = json.begin(); item != json.end(); ++item) {
            if (item != json.begin())
                put(out, ",");
            newLine(depth + 1);
            putString(out, item.key());
            put(out, isPretty ? ": " : ":");
            putJson(out, item.value(), indent, depth + 1, text);
        }
        newLine(depth);
        put(out, "}");
    } else if (json.is_array() && !json.empty()) {
        put(out, "[");
        for (auto item = json.begin(); item != json.end(); ++item) {
            if (item != json.begin())
                put(out, ",");
            newLine(depth + 1);
            putJson(out, *item, indent, depth + 1, text);
        }
        newLine(depth);
        put(out, "]");
    } else if (json.is_number_integer()) {
        // Counts, signed or not, in decimal as the library writes them.
        std::array<char, 24> digits;
        char *const first = digits.data();
        char *const last = first + digits.size();
        const auto end = json.is_number_unsigned()
                             ? std::to_chars(first, last, json.get<std::uint64_t>()).ptr
                             : std::to_chars(first, last, json.get<std::int64_t>()).ptr;
        put(out, std::string_view(first, static_cast<std::size_t>(end - first)));
    } else if (json.is_boolean()) {
        put(out, json.get<bool>() ? "true" : "false");
    } else if (json.is_null()) {
        put(out, "null");
    } else {
        // The empty object and array, and what no report holds (fractions, binary data).
        put(out, json.dump());
    }
}

} // namespace

std::string dumpJson(const ReportJson &json, int indent)
{
    std::string out;
    putJson(out, json, indent, 0, {});
    return out;
}

void writeJson(std::ostream &out, const ReportJson &json, int indent, TextInPlace text)
{
    putJson(out, json, indent, 0, text);
}

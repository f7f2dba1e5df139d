#include "files/file_text.h"

#include "core/unicode_text.h"

#include <utility>

namespace {

constexpr std::string_view littleEndianMark = "\xFF\xFE";
constexpr std::string_view bigEndianMark = "\xFE\xFF";
constexpr char32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units after the byte order mark, as UTF-8.
std::string decodedUtf16(std::string_view units, bool isBigEndian)
{
    const auto unitAt = [&](std::size_t offset) -> char32_t {
        const auto first = static_cast<unsigned char>(units[offset]);
        const auto second = static_cast<unsigned char>(units[offset + 1]);
        const auto high = isBigEndian ? first : second;
        const auto low = isBigEndian ? second : first;
        return static_cast<char32_t>(high << 8 | low);
    };
    std::string text;
    // Most files are ASCII: a byte of UTF-8 for each unit.
    text.reserve(units.size() / 2);
    std::size_t offset = 0;
    while (offset < units.size()) {
        const std::size_t left = units.size() - offset;
        if (left < 2) {
            appendUtf8(text, replacementCharacter);
            break;
        }
        const char32_t unit = unitAt(offset);
        offset += 2;
        if (!isHighSurrogate(unit) && !isLowSurrogate(unit)) {
            appendUtf8(text, unit);
        } else if (isHighSurrogate(unit) && left >= 4 && isLowSurrogate(unitAt(offset))) {
            appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(offset) - 0xDC00));
            offset += 2;
        } else {
            // A pair cut within its second unit is one character cut short, as the end of a
            // UTF-8 sequence cut short is.
            if (isHighSurrogate(unit) && left == 3)
                offset = units.size();
            appendUtf8(text, replacementCharacter);
        }
    }
    return text;
}

// A file that starts with a UTF-16 byte order mark, as UTF-8.
std::string utf16Text(std::string_view bytes)
{
    return decodedUtf16(bytes.substr(littleEndianMark.size()), bytes.starts_with(bigEndianMark));
}

} // namespace

bool isUtf16File(std::string_view bytes)
{
    return bytes.starts_with(littleEndianMark) || bytes.starts_with(bigEndianMark);
}

std::string_view fileText(std::string_view bytes, std::string &decoded)
{
    if (!isUtf16File(bytes))
        return bytes;
    decoded = utf16Text(bytes);
    return decoded;
}

std::string fileText(std::string &&bytes)
{
    return isUtf16File(bytes) ? utf16Text(bytes) : std::move(bytes);
}

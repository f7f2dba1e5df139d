/*
 * Turns a level's first map error into readable text. The text gives its line and column, and the
 * character as U+ hex with a name or, without one, the character itself in quotes. When the error
 * is not a bad symbol, the reason follows. Names come from a table of ranges that is sorted and
 * has no overlaps; the table is checked at compile time and searched by binary search.
 */
#include "core/map_error.h"

#include "core/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Both ends are inclusive; a range of one character has first equal to last.
struct NamedRange
{
    char32_t first;
    char32_t last;
    std::string_view name;
};

// In order of their codes, without overlaps. Characters that a level text may hold by mistake
// and that show as nothing, as a blank or as a mark on the character before; the space among
// them, which is an error beyond the level's limits.
constexpr std::array namedRanges = {
    NamedRange{0x00, 0x00, "null"},
    NamedRange{0x01, 0x08, "control character"},
    NamedRange{0x09, 0x09, "tab"},
    NamedRange{0x0B, 0x0B, "vertical tab"},
    NamedRange{0x0C, 0x0C, "form feed"},
    NamedRange{0x0E, 0x1A, "control character"},
    NamedRange{0x1B, 0x1B, "escape"},
    NamedRange{0x1C, 0x1F, "control character"},
    NamedRange{0x20, 0x20, "space"},
    NamedRange{0x7F, 0x7F, "delete"},
    NamedRange{0x80, 0x84, "control character"},
    NamedRange{0x85, 0x85, "next line"},
    NamedRange{0x86, 0x9F, "control character"},
    NamedRange{0xA0, 0xA0, "no-break space"},
    NamedRange{0xAD, 0xAD, "soft hyphen"},
    NamedRange{0x300, 0x36F, "combining mark"},
    NamedRange{0x61C, 0x61C, "Arabic letter mark"},
    NamedRange{0x1680, 0x1680, "ogham space mark"},
    NamedRange{0x180E, 0x180E, "Mongolian vowel separator"},
    NamedRange{0x2000, 0x200A, "space of another width"},
    NamedRange{0x200B, 0x200B, "zero-width space"},
    NamedRange{0x200C, 0x200C, "zero-width non-joiner"},
    NamedRange{0x200D, 0x200D, "zero-width joiner"},
    NamedRange{0x200E, 0x200E, "left-to-right mark"},
    NamedRange{0x200F, 0x200F, "right-to-left mark"},
    NamedRange{0x2028, 0x2028, "line separator"},
    NamedRange{0x2029, 0x2029, "paragraph separator"},
    NamedRange{0x202A, 0x202E, "direction control"},
    NamedRange{0x202F, 0x202F, "narrow no-break space"},
    NamedRange{0x205F, 0x205F, "medium mathematical space"},
    NamedRange{0x2060, 0x2060, "word joiner"},
    NamedRange{0x2061, 0x2064, "invisible operator"},
    NamedRange{0x2066, 0x2069, "direction control"},
    NamedRange{0x3000, 0x3000, "ideographic space"},
    NamedRange{0xFE00, 0xFE0F, "variation selector"},
    NamedRange{0xFEFF, 0xFEFF, "byte order mark"},
    NamedRange{0xFFFD, 0xFFFD, "replacement character"},
    NamedRange{0xE0000, 0xE007F, "tag character"},
    NamedRange{0xE0100, 0xE01EF, "variation selector"},
};

// Checks that every range has first not above last and starts after the previous one ends. The
// lower_bound in characterName relies on both.
constexpr bool areRangesOrdered()
{
    for (std::size_t i = 0; i < namedRanges.size(); ++i) {
        if (namedRanges[i].first > namedRanges[i].last
            || (i > 0 && namedRanges[i - 1].last >= namedRanges[i].first))
            return false;
    }
    return true;
}
static_assert(areRangesOrdered());

} // namespace

std::string_view characterName(char32_t character)
{
    // Finds the first range whose last is not below the character. For U+00A1 that is the soft
    // hyphen at U+00AD, but U+00A1 lies before its first, so the character has no name.
    const auto range = std::lower_bound(
        namedRanges.begin(), namedRanges.end(), character,
        [](const NamedRange &named, char32_t sought) { return named.last < sought; });
    if (range == namedRanges.end() || character < range->first)
        return {};
    return range->name;
}

std::string shownCharacter(char32_t character)
{
    // "%04X" pads to at least four digits. Even the widest char32_t, eight hex digits after "U+",
    // fits in twelve bytes with the terminator.
    char code[12];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    std::string shown = code;
    if (const std::string_view name = characterName(character); !name.empty()) {
        shown += ' ';
        shown += name;
    } else {
        shown += " \"";
        appendUtf8(shown, character);
        shown += '"';
    }
    return shown;
}

std::string_view mapErrorReason(MapError::Kind kind)
{
    // NotASymbol breaks out to the return below the switch, so a value matched by no case also
    // reads "not a symbol".
    switch (kind) {
    case MapError::Kind::NotASymbol:
        break;
    case MapError::Kind::BeyondColumns:
        return "beyond 50 columns";
    case MapError::Kind::BeyondLines:
        return "beyond 50 lines";
    }
    return "not a symbol";
}

std::string mapErrorPlace(const MapError &error)
{
    std::string place = "line " + std::to_string(error.line) + ", column "
                        + std::to_string(error.column) + ", " + shownCharacter(error.character);
    if (error.kind != MapError::Kind::NotASymbol)
        place += ", " + std::string(mapErrorReason(error.kind));
    return place;
}

std::string mapErrorNote(const std::optional<MapError> &error)
{
    // With no error there is no note at all, only an empty string.
    if (!error)
        return {};
    // The second line states the rule that the first error broke: the symbols that may be used, or
    // the limits of 50 lines and 50 columns.
    const char *meaning = error->kind == MapError::Kind::NotASymbol
                              ? "A level is made of # @ + $ * . and the space."
                              : "A level holds at most 50 lines of 50 characters.";
    return "First error: " + mapErrorPlace(*error) + '\n' + meaning;
}

#include "files/plain_text.h"

#include "core/unicode_text.h"

namespace {

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool isBoardSymbol(char c)
{
    return c == '#' || c == '.' || c == '$' || c == '@' || c == '*' || c == '+';
}

bool isMoveLetter(char c)
{
    switch (c) {
    case 'l':
    case 'u':
    case 'r':
    case 'd':
    case 'L':
    case 'U':
    case 'R':
    case 'D':
        return true;
    default:
        return false;
    }
}

// The kind of a valid UTF-8 text.
PlainText plainKind(std::string_view text)
{
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    bool isLevel = true;
    bool isSolution = true;
    bool hasSymbol = false;
    bool hasLetter = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isLineBreak(c))
            continue;
        // A byte that is not UTF-8 is a stray character for the analysis to count, whatever
        // stands around it, not a feature of a collection; so is a byte order mark at the start,
        // which the analysis reads as the text's first character, as the checker does.
        if (c == replacement.front() && text.substr(i, replacement.size()) == replacement) {
            i += replacement.size() - 1;
            continue;
        }
        if (i == 0 && text.substr(0, byteOrderMark.size()) == byteOrderMark) {
            i += byteOrderMark.size() - 1;
            continue;
        }
        const bool symbol = isBoardSymbol(c);
        const bool letter = isMoveLetter(c);
        isLevel = isLevel && (symbol || c == ' ');
        isSolution = isSolution && letter;
        hasSymbol = hasSymbol || symbol;
        hasLetter = hasLetter || letter;
        if (!isLevel && !isSolution)
            return PlainText::None;
    }
    if (isLevel && hasSymbol)
        return PlainText::Level;
    if (isSolution && hasLetter)
        return PlainText::Solution;
    return PlainText::None;
}

} // namespace

PlainText plainText(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return plainKind(bytes);
    return plainKind(validUtf8(bytes));
}

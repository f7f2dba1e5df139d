#include "files/plain_text.h"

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

} // namespace

PlainText plainText(std::string_view bytes)
{
    bool isLevel = true;
    bool isSolution = true;
    bool hasSymbol = false;
    bool hasLetter = false;
    for (const char c : bytes) {
        if (isLineBreak(c))
            continue;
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

#pragma once

#include <string>

// A string that always holds exactly one character: storing the empty text stores a space,
// storing a longer text keeps its first character.
class OneChar
{
public:
    OneChar() = default;
    explicit OneChar(char32_t c)
        : m_char(c)
    {}

    OneChar &operator=(char32_t c)
    {
        m_char = c;
        return *this;
    }
    OneChar &operator=(std::u32string_view text)
    {
        m_char = text.empty() ? U' ' : text.front();
        return *this;
    }

    char32_t value() const { return m_char; }
    bool operator==(const OneChar &) const = default;
    bool operator==(char32_t c) const { return m_char == c; }

private:
    char32_t m_char = U' ';
};

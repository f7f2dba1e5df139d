/*
 * Expands run-length text into its plain form in one left-to-right pass: expandRle hands the text
 * to an Expander, whose sequence() reads literal runs, counts and parenthesized groups and calls
 * itself for each group, so nesting in the text is nesting of calls. The position, the depth and
 * the first error are shared by every level of that recursion; once an error is set every level
 * returns at once and run() empties the text. For example "2(3(#-)#)" expands its inner group to
 * "#-#-#-", appends "#" and repeats those seven characters twice.
 */
#include "files/rle.h"

#include <cstddef>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A recursive descent over the text: a sequence ends at its closing parenthesis or at the end
// of the text. Errors are kept in the first one found.
class Expander
{
public:
    explicit Expander(std::string_view text)
        : m_text(text)
    {}

    RleResult run()
    {
        RleResult result;
        result.text = sequence();
        // A top-level sequence() stops short of the end only at a ')', so a position left over
        // with no error means a ')' that no group opened, as in "3#)".
        if (m_error.empty() && m_at < m_text.size())
            fail("a ')' without its '('", m_at);
        if (!m_error.empty())
            result.text.clear();
        result.error = m_error;
        result.errorAt = m_errorAt;
        return result;
    }

private:
    std::string sequence()
    {
        std::string out;
        while (m_at < m_text.size() && m_error.empty()) {
            const char c = m_text[m_at];
            if (c == ')')
                return out; // the caller's group ends, or run() reports a stray ')'
            if (!isDigit(c) && c != '(') {
                // Characters that stand for themselves go over in one run.
                std::size_t end = m_at;
                // Stops before a digit, '(' or ')', so "ab3c" goes over as "ab" and the 3 then
                // counts the "c".
                while (end < m_text.size() && !isDigit(m_text[end]) && m_text[end] != '('
                       && m_text[end] != ')')
                    ++end;
                const std::size_t length = end - m_at;
                // out never grows past maximumExpansion, so the subtraction on the right cannot
                // wrap below zero; the repeat below is guarded the same way.
                if (length > maximumExpansion - out.size())
                    return fail("an expansion longer than " + std::to_string(maximumExpansion)
                                    + " characters",
                                m_at);
                out.append(m_text.substr(m_at, length));
                m_at += length;
                continue;
            }
            const std::size_t unitAt = m_at;
            std::size_t count = 1;
            if (isDigit(c)) {
                count = 0;
                while (m_at < m_text.size() && isDigit(m_text[m_at])) {
                    count = count * 10 + static_cast<std::size_t>(m_text[m_at] - '0');
                    // Checked after each digit, so a long row of digits fails before count can
                    // wrap; "0#" passes with a count of 0 and adds nothing.
                    if (count > maximumExpansion)
                        return fail("a count larger than " + std::to_string(maximumExpansion),
                                    unitAt);
                    ++m_at;
                }
                // A count needs a character or a group after it: "3" at the end or "(3)" is
                // refused at the count's first digit.
                if (m_at == m_text.size() || m_text[m_at] == ')')
                    return fail("a count with nothing to repeat", unitAt);
            }
            std::string unit;
            if (m_text[m_at] == '(') {
                const std::size_t openAt = m_at++;
                // The depth rises before the call and falls after it, so it counts the groups open
                // around this one; "()" is an empty unit and adds nothing whatever its count.
                if (++m_depth > maximumNesting)
                    return fail("groups nested deeper than " + std::to_string(maximumNesting),
                                openAt);
                unit = sequence();
                --m_depth;
                if (!m_error.empty())
                    return {};
                // The inner sequence() returns either at a ')' or at the end of the text; only the
                // first closes the group.
                if (m_at == m_text.size())
                    return fail("a '(' without its ')'", openAt);
                ++m_at; // the ')'
            } else {
                unit.assign(1, m_text[m_at]);
                ++m_at;
            }
            // A unit that passed alone can still be too long once repeated, so the whole repeat is
            // checked before anything is appended.
            if (unit.size() * count > maximumExpansion - out.size())
                return fail("an expansion longer than " + std::to_string(maximumExpansion)
                                + " characters",
                            unitAt);
            if (unit.size() == 1) {
                out.append(count, unit.front());
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    out += unit;
            }
        }
        return out;
    }

    // Keeps only the first message and position; the empty string it returns lets every caller end
    // with return fail(...).
    std::string fail(std::string message, std::size_t at)
    {
        if (m_error.empty()) {
            m_error = std::move(message);
            m_errorAt = at;
        }
        return {};
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_depth = 0;
    std::string m_error;
    std::size_t m_errorAt = 0;
};

} // namespace

RleResult expandRle(std::string_view text)
{
    return Expander(text).run();
}

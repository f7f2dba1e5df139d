#pragma once

#include "view/analysis_view.h"

#include <cstddef>
#include <string>
#include <string_view>

// Texts that the analysis shows by reference, so that a view copies them only when it reads them.

// The solution as the replay shows it: the letters done, a separator, the letters still to do.
// It refers to the replayed solution instead of copying it, so that a step only moves the cut;
// a view builds the whole text when somebody reads it.
class SplitText final : public DeferredText
{
public:
    // The separator must outlive the showing, as the letters do.
    void show(const std::string &letters, std::size_t cut, std::string_view separator)
    {
        m_letters = &letters;
        m_cut = cut;
        m_separator = separator;
        m_isFrozen = false;
    }

    // Keeps the text as it is now, so that later changes to the letters no longer show; for a
    // view that goes on showing it after the replay.
    void freeze()
    {
        if (!m_letters || m_isFrozen)
            return;
        copyTo(m_frozen);
        m_isFrozen = true;
    }

    // For when no view shows it any more: it lets go of the letters and of any frozen copy.
    void forget()
    {
        m_letters = nullptr;
        m_isFrozen = false;
        std::string().swap(m_frozen);
    }

    // The boundary between the letters done and those still to do.
    std::size_t focus() const override { return m_letters ? m_cut : std::string::npos; }

    void copyTo(std::string &out) const override
    {
        if (m_isFrozen) {
            out.assign(m_frozen);
            return;
        }
        out.clear();
        if (!m_letters)
            return;
        const std::string_view letters = *m_letters;
        out.reserve(letters.size() + m_separator.size());
        out.append(letters.substr(0, m_cut));
        out.append(m_separator);
        out.append(letters.substr(m_cut));
    }

private:
    const std::string *m_letters = nullptr;
    std::size_t m_cut = 0;
    std::string_view m_separator;
    std::string m_frozen;
    bool m_isFrozen = false;
};

// A text that the analysis patches in place, such as the animated board, shown by reference.
struct PatchedText final : DeferredText
{
    void copyTo(std::string &out) const override { out.assign(value); }

    std::string value;
};

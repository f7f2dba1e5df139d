#pragma once

#include "headless/solution_browser.h"
#include "view/analysis_view.h"

#include <cstddef>
#include <string>

// The whole solution split at the move browser's point, as the solution's area shows it while
// the person browses: built only when the view reads it, so that a solution of millions of
// letters is copied once a point, and kept in sight at the cut.
class PointSplit final : public DeferredText
{
public:
    // The browser must stay until the view has read the text; the cut is kept on its own.
    void show(const SolutionBrowser &browser);
    void copyTo(std::string &out) const override;
    std::size_t focus() const override { return m_cut; }

private:
    const SolutionBrowser *m_browser = nullptr;
    std::size_t m_cut = std::string::npos;
};

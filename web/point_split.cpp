#include "web/point_split.h"

void PointSplit::show(const SolutionBrowser &browser)
{
    m_browser = &browser;
    // The analysis of the letters up to the point shows them as corrected, then its separator:
    // the rest of the text follows there.
    m_cut = browser.analysis().text(Field::txtSolution).size();
}

void PointSplit::copyTo(std::string &out) const
{
    out = m_browser ? m_browser->splitSolution() : std::string();
}

#pragma once

#include "headless/headless_analysis.h"
#include "tests/support/levels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The counters of the "Solution Data" frame that most replay cases check, by field.
using Figures = std::map<Field, std::string>;

inline void expectFigures(const HeadlessAnalysis &app, const Figures &expected)
{
    for (const auto &[field, value] : expected)
        EXPECT_EQ(app.text(field), value) << fieldName(field);
}

#pragma once

#include "view/analysis_view.h"

#include <array>
#include <span>
#include <string_view>

// How a label's text reads: a count in decimal, or a verdict "YES" / "NO".
enum class FieldKind { Count, Verdict };

struct ReportField
{
    Field field;
    std::string_view caption; // the window's caption beside the field
    std::string_view key;     // the field's key in the JSON report
    FieldKind kind;
};

// A frame of figures as the window lays it out, in the window's order.
struct ReportFrame
{
    std::string_view caption;
    std::string_view key;
    std::span<const ReportField> fields;
};

extern const ReportFrame levelFrame;
extern const ReportFrame solutionFrame;
extern const ReportFrame usefulLevelFrame;

inline const std::array<const ReportFrame *, 3> windowFrames
    = {&levelFrame, &solutionFrame, &usefulLevelFrame};

/*
 * Writes the report for people. It writes every frame's lines at one caption width, with a blank
 * line between frames. After the frames come the failure line, the correction questions with their
 * answers and the useful level, each only when there is one.
 */
#include "cli/text_report.h"

#include "cli/failure.h"
#include "cli/report_fields.h"
#include "core/map_error.h"
#include "headless/headless_analysis.h"

#include <algorithm>
#include <ostream>

namespace {

// The line that follows the level's error count when there is a symbol error.
constexpr std::string_view firstErrorCaption = "First error:";

// Returns the widest caption of all frames, or of "First error:", so that all values line up in
// one column; with these tables that is "Pushing Sessions:", 17 characters.
std::size_t captionWidth()
{
    std::size_t width = firstErrorCaption.size();
    for (const ReportFrame *frame : windowFrames) {
        for (const ReportField &field : frame->fields)
            width = std::max(width, field.caption.size());
    }
    return width;
}

// Pads the caption to width plus one, so the value starts one space past the widest caption. width
// must be at least the caption's size, which captionWidth ensures.
void writeLine(std::string_view caption, std::string_view value, std::size_t width,
               std::ostream &out)
{
    out << "  " << caption << std::string(width + 1 - caption.size(), ' ') << value << '\n';
}

void writeFrame(const HeadlessAnalysis &analysis, const ReportFrame &frame, std::size_t width,
                std::ostream &out)
{
    out << frame.caption << '\n';
    for (const ReportField &field : frame.fields) {
        const std::string &value = analysis.text(field.field);
        writeLine(field.caption, value.empty() ? "-" : value, width, out);
        const auto &firstError = analysis.logic.FirstMapError;
        // The solution frame's lblSolErrors is a separate field, so no error line follows it.
        if (field.field == Field::lblErrors && firstError)
            writeLine(firstErrorCaption, mapErrorPlace(*firstError), width, out);
    }
}

// The useful level's lines end in CR LF, as in the window; a terminal wants LF alone.
void writeLines(const std::string &text, std::ostream &out)
{
    // A CR is dropped only when an LF follows it; a lone CR is written as it stands.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out << text[i];
    }
}

} // namespace

void writeTextReport(const HeadlessAnalysis &analysis, std::ostream &out)
{
    const std::size_t width = captionWidth();
    for (const ReportFrame *frame : windowFrames) {
        if (frame != windowFrames.front())
            out << '\n';
        writeFrame(analysis, *frame, width, out);
    }

    if (const auto failure = failureOf(analysis))
        out << '\n' << failureLine(*failure) << '\n';

    const auto &questions = analysis.view.questions();
    if (!questions.empty()) {
        out << "\nQuestions\n";
        for (const MemoryView::Question &question : questions) {
            out << "  [" << question.title << "] " << question.message << ' '
                << (question.answeredYes ? "Yes" : "No") << '\n';
        }
    }

    const std::string &usefulLevel = analysis.text(Field::txtUsedMap);
    if (!usefulLevel.empty()) {
        out << "\nUseful Level\n";
        writeLines(usefulLevel, out);
    }
}

/*
 * Builds JSON from the analysis's label texts. frameObject turns each field of a frame into a
 * member according to its kind. The level, solution and failure parts are shared by the
 * single-level report and the collection rows. writeJsonReport adds the final texts and the
 * questions the view recorded, and streams the solution text in place through writeJson instead of
 * storing it in the tree.
 */
#include "cli/json_report.h"

#include "cli/report_fields.h"
#include "core/map_error.h"
#include "headless/headless_analysis.h"

#include <charconv>
#include <cstdint>
#include <ostream>

namespace {

using Json = ReportJson;

Json labelValue(const std::string &text, FieldKind kind)
{
    // A blank label is null whatever its kind.
    if (text.empty())
        return nullptr;
    // A verdict is true only for the exact text "YES"; any other non-empty text is false.
    if (kind == FieldKind::Verdict)
        return text == "YES";
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // A label that is not a whole number is passed on as it reads rather than misreported.
    if (error != std::errc() || end != text.data() + text.size())
        return text;
    return count;
}

Json textValue(const std::string &text)
{
    return text.empty() ? Json(nullptr) : Json(text);
}

Json frameObject(const HeadlessAnalysis &analysis, const ReportFrame &frame)
{
    Json object = Json::object();
    for (const ReportField &field : frame.fields)
        object[std::string(field.key)] = labelValue(analysis.text(field.field), field.kind);
    return object;
}

// Where the level's first symbol error is; the name only for a character that has one.
Json mapErrorJson(const std::optional<MapError> &error)
{
    if (!error)
        return nullptr;
    const std::string_view name = characterName(error->character);
    // The code point is given as an unsigned number, and the name is null when characterName
    // returns none.
    return {{"line", error->line},
            {"column", error->column},
            {"code_point", static_cast<std::uint32_t>(error->character)},
            {"name", name.empty() ? Json(nullptr) : Json(std::string(name))},
            {"reason", std::string(mapErrorReason(error->kind))}};
}

} // namespace

ReportJson levelJson(const HeadlessAnalysis &analysis)
{
    Json level = frameObject(analysis, levelFrame);
    level["first_error"] = mapErrorJson(analysis.logic.FirstMapError);
    return level;
}

ReportJson solutionJson(const HeadlessAnalysis &analysis)
{
    Json solution = frameObject(analysis, solutionFrame);
    solution["text"] = textValue(analysis.text(Field::txtSolution));
    return solution;
}

ReportJson failureJson(const std::optional<Failure> &failure)
{
    if (!failure)
        return nullptr;
    Json object = Json::object();
    // Without a letter position, both position and letter are null and only the reason stays.
    object["position"] = failure->position > 0 ? Json(failure->position) : Json(nullptr);
    object["letter"] = failure->position > 0 ? Json(failure->letter) : Json(nullptr);
    object["reason"] = reasonName(failure->reason);
    return object;
}

void writeJsonReport(const HeadlessAnalysis &analysis, std::ostream &out)
{
    Json report = Json::object();
    // A LuRdOption of 0 is written as the free rule and every other value as the strict rule.
    report["rule"] = analysis.logic.LuRdOption == 0 ? "free" : "strict";
    report[std::string(levelFrame.key)] = levelJson(analysis);
    // The solution's text can be millions of letters: a null holds its place, and it is written
    // from the view rather than copied into the report.
    Json solution = frameObject(analysis, solutionFrame);
    solution["text"] = nullptr;
    report[std::string(solutionFrame.key)] = std::move(solution);
    report["failure"] = failureJson(failureOf(analysis));
    report["board"] = textValue(analysis.text(Field::txtSolutionControl));
    Json usefulLevel = frameObject(analysis, usefulLevelFrame);
    usefulLevel["map"] = textValue(analysis.text(Field::txtUsedMap));
    report[std::string(usefulLevelFrame.key)] = std::move(usefulLevel);

    Json questions = Json::array();
    for (const MemoryView::Question &question : analysis.view.questions()) {
        questions.push_back({{"message", question.message},
                             {"title", question.title},
                             {"answer", question.answeredYes ? "yes" : "no"}});
    }
    report["questions"] = std::move(questions);

    const std::string &solutionText = analysis.text(Field::txtSolution);
    TextInPlace text;
    // With an empty solution the null stays; otherwise the place points at the report's text
    // member, which writeJson replaces with the view's text, and no member is added after this
    // point.
    if (!solutionText.empty())
        text = {&report[std::string(solutionFrame.key)]["text"], solutionText};
    writeJson(out, report, 2, text);
    out << '\n';
}

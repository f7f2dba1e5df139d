#include "json_report.h"

#include "headless_analysis.h"
#include "report_fields.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <ostream>

namespace {

// Keys stay in the order the window shows the fields.
using Json = nlohmann::ordered_json;

Json labelValue(const std::string &text, FieldKind kind)
{
    if (text.empty())
        return nullptr;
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

} // namespace

void writeJsonReport(const HeadlessAnalysis &analysis, std::ostream &out)
{
    Json report = Json::object();
    report["rule"] = analysis.logic.LuRdOption == 0 ? "free" : "strict";
    report[std::string(levelFrame.key)] = frameObject(analysis, levelFrame);
    Json solution = frameObject(analysis, solutionFrame);
    solution["text"] = textValue(analysis.text(Field::txtSolution));
    report[std::string(solutionFrame.key)] = std::move(solution);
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

    // Every text has been through validUtf8 on its way in; replacing rather than throwing keeps
    // the report whole should that ever not hold.
    out << report.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

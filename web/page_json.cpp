/*
 * Turns the view's tables of fields, controls, tab order and captions, a collection, the texts of
 * an opened file, and a browser's point into JSON texts for the page's script. Each public
 * function builds an ordered_json, so keys keep the order they are inserted in, and hands it to
 * dump for the text. Control places and sizes go through twipsToPixels, and fonts and settings
 * flags become plain values.
 */
#include "web/page_json.h"

#include "view/analysis_view.h"
#include "view/control_table.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

std::string dump(const Json &json)
{
    // Compact output with no indentation; non-ASCII stays as UTF-8 bytes, and invalid UTF-8 is
    // replaced with U+FFFD rather than throwing.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char *kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Frame:
        return "frame";
    case ControlKind::Label:
        return "label";
    case ControlKind::SwitchLabel:
        return "switchLabel";
    case ControlKind::TextArea:
        return "textArea";
    case ControlKind::WrappedArea:
        return "wrappedArea";
    case ControlKind::TextBox:
        return "textBox";
    case ControlKind::Button:
        return "button";
    }
    // Reached only for a value outside the listed kinds, which then shows as an empty string.
    return "";
}

Json fontJson(ControlFont font)
{
    // The system font is JSON null, with no families or size.
    if (font == ControlFont::System)
        return nullptr;
    const FontDescription &description = fontDescription(font);
    Json families = Json::array();
    for (const char *family : description.families)
        families.push_back(family);
    return {{"families", families},
            {"points", description.points},
            {"bold", description.isBold},
            {"fixedPitch", description.isFixedPitch}};
}

Json controlJson(const ControlDescription &control)
{
    // A null parent or tool tip becomes JSON null rather than a string, and each settings bit
    // becomes its own boolean.
    return {{"name", control.name},
            {"kind", kindName(control.kind)},
            {"parent", control.parent ? Json(control.parent) : Json(nullptr)},
            {"left", twipsToPixels(control.left)},
            {"top", twipsToPixels(control.top)},
            {"width", twipsToPixels(control.width)},
            {"height", twipsToPixels(control.height)},
            {"caption", control.caption},
            {"toolTip", control.toolTip ? Json(control.toolTip) : Json(nullptr)},
            {"font", fontJson(control.font)},
            {"rightAligned", (control.settings & RightAligned) != 0},
            {"startsHidden", (control.settings & StartsHidden) != 0},
            {"bordered", (control.settings & Bordered) != 0},
            {"threeCharacters", (control.settings & ThreeCharacters) != 0},
            {"pageOnly", (control.settings & PageOnly) != 0}};
}

} // namespace

std::string controlsJson()
{
    Json fields = Json::array();
    // Position i holds the name of field i, so a field's number indexes this array.
    for (int i = 0; i < fieldCount; ++i)
        fields.push_back(fieldName(static_cast<Field>(i)));
    Json controls = Json::array();
    for (const ControlDescription &control : controlTable())
        controls.push_back(controlJson(control));
    Json order = Json::array();
    for (const char *name : tabOrder())
        order.push_back(name);
    Json captions = Json::object();
    for (const ControlCaption &caption : controlCaptions()) {
        Json labels = Json::array();
        for (const char *label : caption.labels) {
            // A null entry is skipped, so the array may be shorter than caption.labels.
            if (label)
                labels.push_back(label);
        }
        // Keyed by control name: a second entry for the same control replaces the first.
        captions[caption.control] = labels;
    }
    return dump({{"fields", fields},
                 {"width", twipsToPixels(windowWidthTwips)},
                 {"height", twipsToPixels(windowHeightTwips)},
                 {"controls", controls},
                 {"tabOrder", order},
                 {"captions", captions}});
}

std::string collectionJson(const Collection &collection)
{
    Json puzzles = Json::array();
    for (const Puzzle &puzzle : collection.puzzles) {
        Json sections = Json::array();
        for (const MovesSection &section : puzzle.sections) {
            // Only forward sections can be chosen.
            sections.push_back({{"title", section.title},
                                {"note", sectionNote(section)},
                                {"choosable", section.kind == MovesKind::Forward}});
        }
        // A board of width 20 and 12 rows gives "20 x 12"; a puzzle with no board gives "-".
        puzzles.push_back({{"title", puzzle.title},
                           {"size", puzzle.hasBoard() ? std::to_string(puzzle.width) + " x "
                                                            + std::to_string(puzzle.rows)
                                                      : std::string("-")},
                           {"block", puzzleBlock(puzzle)},
                           {"sections", sections}});
    }
    return dump({{"title", collection.title}, {"puzzles", puzzles}});
}

std::string openedJson(const OpenedTexts &texts)
{
    Json json = Json::object();
    // An absent text leaves its key out, so with neither present the result is {}.
    if (texts.level)
        json["level"] = *texts.level;
    if (texts.solution)
        json["solution"] = *texts.solution;
    return dump(json);
}

std::string pointJson(const SolutionBrowser &browser)
{
    Json fields = Json::object();
    for (int i = 0; i < fieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        // Each field's text as the analysis has it at the browser's point, keyed by the field's
        // name.
        fields[std::string(fieldName(field))] = browser.analysis().text(field);
    }
    // Both neighbouring pushes are looked up from the current point.
    return dump({{"point", browser.point()},
                 {"lastPoint", browser.lastPoint()},
                 {"pointText", browser.pointText()},
                 {"previousPush", browser.previousPush(browser.point())},
                 {"nextPush", browser.nextPush(browser.point())},
                 {"fields", fields}});
}

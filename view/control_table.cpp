/*
 * Holds the window's layout as constant tables and hands each out as a span: the controls, their
 * fonts, the focus order and the labels that caption controls. Every table refers to a control by
 * its name string. A label names its frame by that frame's name, and tabOrder and controlCaptions
 * name controls the same way, so renaming a control means changing it in each table. Fonts are not
 * stored per row: a row carries a ControlFont, and fontDescription turns that into one of the four
 * fonts here. All tables live in static storage, so the spans stay valid for the program's whole
 * run.
 */
#include "view/control_table.h"

namespace {

using K = ControlKind;
using F = ControlFont;

// The frames' names as labels give them for their parent: a label's parent must spell its frame's
// name exactly, so map is "Level Data", sol "Solution Data" and used "Useful Level Data". A label
// inside a frame counts from that frame's corner. Label29, at left 120 in Frame1, which stands at
// 4800, is drawn 4920 twips from the window's edge, and twipsToPixels makes that (4920 + 7) / 15 =
// 328 pixels.
constexpr const char *map = "frmMapControl";
constexpr const char *sol = "Frame1";
constexpr const char *used = "Frame2";

// The tooltips and captions are the program's own texts, misspellings included: users and
// testers know them as they stand.
constexpr ControlDescription controls[] = {
    // Frames first, so that their labels have a parent to go into.
    {"Frame1", K::Frame, nullptr, 4800, 4560, 1935, 3975, "Solution Data",
     "Analysis of the given solution.", F::Caption, NoSetting},
    {"Frame2", K::Frame, nullptr, 9960, 5040, 1815, 2535, "Useful Level Data",
     "Characteristics of the usefull part of the given map.", F::Caption, NoSetting},
    {"frmMapControl", K::Frame, nullptr, 120, 5280, 1455, 2895, "Level Data",
     "Analysis of the given map.", F::Caption, NoSetting},

    // Outside the frames.
    {"Label1", K::Label, nullptr, 240, 0, 1455, 255, "Level",
     "Map of the sokoban level in xsb format, the lines must be separated bij LF, CR or both.",
     F::Caption, NoSetting},
    {"lblLuRdOption", K::SwitchLabel, nullptr, 3360, 0, 8535, 255,
     "Solution in LuRd format, with only lowercase letters for moves and only uppercase letters "
     "for pushes.",
     "Solution, shown w/split between 'done' and 'still to do' during run time. Click here to "
     "change the LuRd format type interpretation.",
     F::Caption, NoSetting},
    {"txtGivenMap", K::TextArea, nullptr, 120, 240, 3015, 3975, "", nullptr, F::Board, NoSetting},
    {"txtSolution", K::WrappedArea, nullptr, 3240, 240, 8535, 3975, "", nullptr, F::Board,
     NoSetting},
    {"Label9", K::Label, nullptr, 1800, 4320, 1335, 255, "Solution Control",
     "Animated solution shown in the map below.", F::Caption, NoSetting},
    {"Label13", K::Label, nullptr, 3240, 4320, 1695, 255,
     "w/ slow down factor =", "To slow down the animation.", F::Plain, NoSetting},
    {"txtSlowDown", K::TextBox, nullptr, 5040, 4320, 375, 285, "0", "0 to 100", F::System,
     RightAligned | ThreeCharacters},
    {"cmdSlowDown", K::Button, nullptr, 5520, 4320, 1095, 255, "Reset to 0",
     "Reset the slow down factor to 0 during run time.", F::Plain, StartsHidden},
    {"Label3", K::Label, nullptr, 6960, 4320, 1095, 255, "Useful Level",
     "Usefull part of the given map.", F::Caption, NoSetting},
    {"btnAnalyse", K::Button, nullptr, 120, 4440, 1335, 495, "Analyse", "Start analysis.",
     F::Caption, NoSetting},
    {"txtSolutionControl", K::TextArea, nullptr, 1680, 4560, 3015, 3975, "", nullptr, F::Board,
     NoSetting},
    {"txtUsedMap", K::TextArea, nullptr, 6840, 4560, 3015, 3975, "", nullptr, F::Board, NoSetting},
    {"Label28", K::Label, nullptr, 9960, 8280, 1815, 255, "About Pushtally",
     "Pushtally " PUSHTALLY_VERSION ", a Sokoban solution checker by the Pushtally authors",
     F::About, Bordered},
    {"cmdOpen", K::Button, nullptr, 120, 8280, 1455, 255, "Open...",
     "Open a level, a solution or a collection (Ctrl+O); a file dropped onto the page opens too.",
     F::Plain, PageOnly},

    // "Level Data": captions at left 120, values at left 960.
    {"Label8", K::Label, map, 120, 360, 615, 255, "Height:", "Height of the given map.", F::Caption,
     NoSetting},
    {"lblHeight", K::Label, map, 960, 360, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label7", K::Label, map, 120, 720, 615, 255, "Width:", "Width ofthe given map.", F::Caption,
     NoSetting},
    {"lblWidth", K::Label, map, 960, 720, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label4", K::Label, map, 120, 1080, 615, 255,
     "Boxes:", "Number of boxes must be equal to the number of goals.", F::Caption, NoSetting},
    {"lblBoxes", K::Label, map, 960, 1080, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label5", K::Label, map, 120, 1440, 615, 255,
     "Goals:", "Number of goals must be equal to the number of boxes.", F::Caption, NoSetting},
    {"lblGoals", K::Label, map, 960, 1440, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label6", K::Label, map, 120, 1800, 855, 255, "Sokobans:", "Number of sokobans must be 1.",
     F::Caption, NoSetting},
    {"lblMann", K::Label, map, 960, 1800, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label12", K::Label, map, 120, 2160, 615, 255, "Errors:",
     "Number of symbols, different from those of the xsb format.", F::Caption, NoSetting},
    {"lblErrors", K::Label, map, 960, 2160, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label10", K::Label, map, 120, 2520, 615, 255, "Valid:",
     "A map is considered valid, if no symbol differs from those of the xsb format, the number "
     "of goals = the number of boxes and the number of sokobans = 1.",
     F::Caption, NoSetting},
    {"lblValidMap", K::Label, map, 960, 2520, 375, 255, "", nullptr, F::Caption, RightAligned},

    // "Solution Data": captions at left 120, values at left 1440.
    {"Label29", K::Label, sol, 120, 360, 615, 255, "Errors:",
     "Symbol differens from those of the LuRd format or lcase instead of ucase or ucase instead "
     "of lcase letters.",
     F::Caption, NoSetting},
    {"lblSolErrors", K::Label, sol, 1440, 360, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label21", K::Label, sol, 120, 660, 1095, 255, "Corrections:",
     "Accepted corrections from lcase to ucase or ucase to lcase letters.", F::Caption, NoSetting},
    {"lblCorrections", K::Label, sol, 1440, 660, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label20", K::Label, sol, 120, 960, 1335, 255, "Unused moves:",
     "Part of the solution string left after the map is solved.", F::Caption, NoSetting},
    {"lblUnusedMoves", K::Label, sol, 1440, 960, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label11", K::Label, sol, 120, 1260, 615, 255,
     "Valid:", "A solution is considered valid if no errrors or corrections = errors.", F::Caption,
     NoSetting},
    {"lblValidSolution", K::Label, sol, 1440, 1260, 375, 255, "", nullptr, F::Caption,
     RightAligned},
    {"Label16", K::Label, sol, 120, 1560, 1215, 255, "Boxes at goal:", nullptr, F::Caption,
     NoSetting},
    {"lblBoxesOnGoal", K::Label, sol, 1440, 1560, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label19", K::Label, sol, 120, 1860, 1095, 255,
     "Map solved:", "A map is solved if all boxes are at a goal.", F::Caption, NoSetting},
    {"lblSolved", K::Label, sol, 1440, 1860, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label14", K::Label, sol, 120, 2160, 615, 255, "Moves:", nullptr, F::Caption, NoSetting},
    {"lblMoves", K::Label, sol, 1440, 2160, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label15", K::Label, sol, 120, 2460, 735, 255, "Pushes:", nullptr, F::Caption, NoSetting},
    {"lblPushes", K::Label, sol, 1440, 2460, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label18", K::Label, sol, 120, 2760, 1335, 255, "Linear Pushes:",
     "Number of times that Sokoban pushes a box on a straight line.", F::Caption, NoSetting},
    {"lblInLine", K::Label, sol, 1440, 2760, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label17", K::Label, sol, 120, 3060, 1215, 255, "Box Changes:",
     "Number of times that Sokoban changes the box to push, no matter if there are moves "
     "between the pushes or not.",
     F::Caption, NoSetting},
    {"lblChanges", K::Label, sol, 1440, 3060, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label2", K::Label, sol, 120, 3360, 855, 255, "Pushing", "Pushing sessions", F::Caption,
     NoSetting},
    {"lblSteps", K::Label, sol, 1440, 3480, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label30", K::Label, sol, 120, 3600, 855, 255, "Sessions:", "Shelving Steps", F::Caption,
     NoSetting},

    // "Useful Level Data": captions at left 120, values at left 1200.
    {"Label22", K::Label, used, 120, 360, 615, 255,
     "Height:", "Height of the usefull part of the given map.", F::Caption, NoSetting},
    {"lblUsedHeight", K::Label, used, 1200, 360, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label23", K::Label, used, 120, 720, 615, 255,
     "Width:", "Width of the usefull part of the given map.", F::Caption, NoSetting},
    {"lblUsedWidth", K::Label, used, 1200, 720, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label26", K::Label, used, 120, 1080, 615, 255, "Boxes:",
     "Number of boxes of the given map will be reduced if boxes at a goal in the given map "
     "never were moved.",
     F::Caption, NoSetting},
    {"lblUsedBoxes", K::Label, used, 1200, 1080, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label25", K::Label, used, 120, 1440, 615, 255, "Goals:",
     "Number of goals of the given map will be reduced if boxes on a goal in the given map "
     "never were moved.",
     F::Caption, NoSetting},
    {"lblUsedGoals", K::Label, used, 1200, 1440, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label24", K::Label, used, 120, 1800, 855, 255, "Sokobans:", "1", F::Caption, NoSetting},
    {"lblUsedMann", K::Label, used, 1200, 1800, 375, 255, "", nullptr, F::Caption, RightAligned},
    {"Label27", K::Label, used, 120, 2160, 1095, 255,
     "Used Fields:", "Number of usefull fields in the map.", F::Caption, NoSetting},
    {"lblUsedFields", K::Label, used, 1200, 2160, 375, 255, "", nullptr, F::Caption, RightAligned},
};

// Each list gives the family wanted first, then a metric-compatible one for machines that lack it.
// FontDescription takes a list as a span, so a list can grow without a count to keep.
constexpr const char *arial[] = {"Arial", "Liberation Sans"};
constexpr const char *courier[] = {"Courier", "Liberation Mono"};
constexpr const char *msSansSerif[] = {"MS Sans Serif", "Liberation Sans"};

// Four fonts serve the five ControlFont values: fontDescription hands captionFont to the System
// rows too, such as txtSlowDown. Every font but the board's is 8.25 points.
constexpr FontDescription captionFont{arial, 8.25, true, false};
constexpr FontDescription plainFont{arial, 8.25, false, false};
// The only fixed-pitch font, at 9.75 points, used by the four F::Board rows: the text areas that
// hold boards and solutions. Each character there takes the same width, so a board's columns line
// up.
constexpr FontDescription boardFont{courier, 9.75, true, true};
// Only Label28, the bordered about line, uses this font; its first family differs from the caption
// font's, but both fall back to Liberation Sans.
constexpr FontDescription aboutFont{msSansSerif, 8.25, true, false};

// The rule switch above the solution takes the focus too, so that the keyboard reaches it where
// it stands: before the area it captions.
constexpr const char *focusOrder[] = {
    "txtGivenMap", "lblLuRdOption",      "txtSolution", "txtUsedMap",
    "btnAnalyse",  "txtSolutionControl", "txtSlowDown", "cmdSlowDown",
};

// Each entry names a control and the labels that caption it, in reading order; where one label is
// given, aggregate initialisation leaves the second null. lblSteps takes two because its top,
// 3480, lies between Label2 at 3360 and Label30 at 3600, so the value sits beside both halves of
// "Pushing Sessions:". Every name here must match a row of controls.
constexpr ControlCaption captions[] = {
    // The inputs and outputs by the caption above them or before them.
    {"txtGivenMap", {"Label1"}},
    {"txtSolution", {"lblLuRdOption"}},
    {"txtSolutionControl", {"Label9"}},
    {"txtSlowDown", {"Label13"}},
    {"txtUsedMap", {"Label3"}},
    // The values by the caption on their line.
    {"lblHeight", {"Label8"}},
    {"lblWidth", {"Label7"}},
    {"lblBoxes", {"Label4"}},
    {"lblGoals", {"Label5"}},
    {"lblMann", {"Label6"}},
    {"lblErrors", {"Label12"}},
    {"lblValidMap", {"Label10"}},
    {"lblSolErrors", {"Label29"}},
    {"lblCorrections", {"Label21"}},
    {"lblUnusedMoves", {"Label20"}},
    {"lblValidSolution", {"Label11"}},
    {"lblBoxesOnGoal", {"Label16"}},
    {"lblSolved", {"Label19"}},
    {"lblMoves", {"Label14"}},
    {"lblPushes", {"Label15"}},
    {"lblInLine", {"Label18"}},
    {"lblChanges", {"Label17"}},
    {"lblSteps", {"Label2", "Label30"}},
    {"lblUsedHeight", {"Label22"}},
    {"lblUsedWidth", {"Label23"}},
    {"lblUsedBoxes", {"Label26"}},
    {"lblUsedGoals", {"Label25"}},
    {"lblUsedMann", {"Label24"}},
    {"lblUsedFields", {"Label27"}},
};

} // namespace

// Returns the array as a span whose size comes from the array itself, so adding a row to the table
// needs no count changed elsewhere.
std::span<const ControlDescription> controlTable()
{
    return controls;
}

const FontDescription &fontDescription(ControlFont font)
{
    // Caption and System fall through to captionFont below, and so would any value outside the
    // enumerators. The reference returned therefore always points at one of the four static fonts,
    // never at a temporary.
    switch (font) {
    case ControlFont::Plain:
        return plainFont;
    case ControlFont::Board:
        return boardFont;
    case ControlFont::About:
        return aboutFont;
    case ControlFont::Caption:
    case ControlFont::System:
        break;
    }
    return captionFont;
}

// Eight names, each of which must match a row of controls. cmdOpen, the frames and every label but
// lblLuRdOption are not in the order.
std::span<const char *const> tabOrder()
{
    return focusOrder;
}

// One entry for each control that labels caption: first the inputs and outputs, then the level's,
// the solution's and the useful level's values.
std::span<const ControlCaption> controlCaptions()
{
    return captions;
}

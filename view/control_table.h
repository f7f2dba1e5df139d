#pragma once

#include <span>

// How a control of the window looks and behaves. The window and the page build every control
// from one row, so that the two show the same captions, places, fonts and tooltips.
enum class ControlKind {
    Frame,       // a captioned group of labels
    Label,       // a caption or a value the analysis shows
    SwitchLabel, // a label that reports clicks
    TextArea,    // multi-line text with both scroll bars, no wrapping
    WrappedArea, // multi-line text that wraps long lines, vertical scroll bar only
    TextBox,     // one line of text
    Button,
};

enum class ControlFont {
    Caption, // labels, frames and buttons unless stated otherwise
    Plain,
    Board, // the text areas
    About,
    System, // the platform's default font
};

// A font by its families, the first one wanted and the others, metric-compatible, where a
// machine lacks it.
struct FontDescription
{
    std::span<const char *const> families;
    double points;
    bool isBold;
    bool isFixedPitch;
};

// The font of each ControlFont but System, which has none of its own.
const FontDescription &fontDescription(ControlFont font);

// Settings that only some controls carry; combined with |.
enum ControlSetting : unsigned {
    NoSetting = 0,
    RightAligned = 1u << 0,
    StartsHidden = 1u << 1,
    Bordered = 1u << 2,
    ThreeCharacters = 1u << 3,
    // Only in the page: the window offers the same in its menus and shortcuts, which a page
    // cannot add to the browser's.
    PageOnly = 1u << 4,
};

// Places and sizes are in twips (1/1440 inch); inside a frame they count from the frame's
// top-left corner. The parent is the frame's name, or null for the window itself.
struct ControlDescription
{
    const char *name;
    ControlKind kind;
    const char *parent;
    int left;
    int top;
    int width;
    int height;
    const char *caption;
    const char *toolTip;
    ControlFont font;
    unsigned settings;
};

// The window's inner area in twips.
inline constexpr int windowWidthTwips = 11880;
inline constexpr int windowHeightTwips = 8595;

// 15 twips make one logical pixel (a CSS pixel in the page); the toolkit scales logical pixels
// to the screen.
constexpr int twipsToPixels(int twips)
{
    return (twips + 7) / 15;
}

// Every control of the window, frames before the labels they hold.
std::span<const ControlDescription> controlTable();

// The controls that take the focus, in tab order; the window opens with the focus in the first.
std::span<const char *const> tabOrder();

// The labels that caption a control: a text area or the slow-down box by the caption above or
// before it, a value by the caption on its line, and the sessions by both lines of "Pushing" /
// "Sessions:". They name the control for those who do not see the layout, in that order.
struct ControlCaption
{
    const char *control;
    const char *labels[2]; // the second null where one label captions the control
};

// Every control that a caption names; the others show their own name or none is needed.
std::span<const ControlCaption> controlCaptions();

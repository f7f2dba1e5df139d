#pragma once

#include "files/collection.h"
#include "files/file_opening.h"
#include "headless/solution_browser.h"

#include <string>

// What the page's script reads from the module, as JSON texts.

// The fields' names in the order of their numbers, the window's size and every control of the
// control table with its place and size in CSS pixels, its font, its settings, and the tab
// order.
std::string controlsJson();

// What the collection chooser lists: the file's title and, for each puzzle, its title, size,
// why it cannot be chosen, and its sections with their titles, notes and whether they can be.
std::string collectionJson(const Collection &collection);

// {"level": text, "solution": text}, each only when it goes into its area.
std::string openedJson(const OpenedTexts &texts);

// The move browser's point: {"point", "lastPoint", "pointText", "previousPush", "nextPush",
// "fields": {every field's name: its text at the point}}.
std::string pointJson(const SolutionBrowser &browser);

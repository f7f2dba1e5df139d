#include "core/pushtally.h"

#include "core/saturating.h"
#include "core/unicode_text.h"
#include "view/analysis_view.h"

#include <algorithm>
#include <string_view>

// The level in its starting position with every square the solution never used turned into
// wall, cut down to the used squares and a border one square wide.
void Pushtally::ShowUsedMap()
{
    const int lastRow = storedRows();
    const int lastCol = std::min<int>(Width, gridSize - 1);
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c <= lastCol; ++c) {
            if (Visited(r, c) == 0)
                UsedBoard(r, c) = Square::wall;
        }
    }

    if (usedSquaresInsideBorder())
        scanUsedBounds();
    else
        enclosingUsedBounds();

    Rows = narrow16(UsedBottom - UsedTop + 1);
    showCount(Field::lblUsedHeight, Rows);
    Width = narrow16(UsedRight - UsedLeft + 1);
    showCount(Field::lblUsedWidth, Width);

    Boxes = 0;
    Goals = 0;
    Sokobans = 0;
    UsedFields = 0;
    Rows = 0;
    m_view.SetText(Field::txtUsedMap, std::string_view());

    // Each line is appended to the area's text; nothing can look at the area or change it before
    // the last line, so the text is kept here and written once, whole.
    std::string text;
    for (int r = UsedTop; r <= UsedBottom; ++r) {
        ++Rows;
        std::u32string &line = MapLines(Rows);
        line.clear();
        for (int c = UsedLeft; c <= UsedRight; ++c) {
            const std::int16_t code = UsedBoard(r, c);
            MapChar = Square::symbolOf(code);
            if (code != Square::wall)
                ++UsedFields;
            if (Square::holdsBox(code))
                ++Boxes;
            if (Square::isGoal(code))
                ++Goals;
            if (Square::holdsSokoban(code))
                ++Sokobans;
            line.push_back(MapChar.value());
        }
        // The counts as they stand after the row's last square: nothing can look at them between
        // two squares, so they are written once a row.
        if (UsedLeft <= UsedRight) {
            showCount(Field::lblUsedBoxes, Boxes);
            showCount(Field::lblUsedGoals, Goals);
            showCount(Field::lblUsedMann, Sokobans);
            showCount(Field::lblUsedFields, UsedFields);
        }
        for (char32_t c : line)
            appendUtf8(text, c);
        appendUtf8(text, CR.value());
        appendUtf8(text, LF.value());
    }
    if (!text.empty())
        m_view.SetText(Field::txtUsedMap, text);
}

bool Pushtally::usedSquaresInsideBorder() const
{
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const bool inside = r >= 2 && r <= Rows - 1 && c >= 2 && c <= Width - 1;
            if (Visited(r, c) != 0 && !inside)
                return false;
        }
    }
    return true;
}

// Each scan starts one row or column inside the level and records its bound one step outside
// the first line that holds an open square, which leaves a border one square wide. Only valid
// when every used square lies inside the level's outermost rows and columns.
void Pushtally::scanUsedBounds()
{
    const auto isOpen = [this](int r, int c) {
        return UsedBoard(r, c) != Square::wall;
    };
    const auto rowIsOpen = [&](int r) {
        for (int c = 1; c <= Width; ++c) {
            if (isOpen(r, c))
                return true;
        }
        return false;
    };
    const auto columnIsOpen = [&](int c) {
        for (int r = UsedTop; r <= UsedBottom; ++r) {
            if (isOpen(r, c))
                return true;
        }
        return false;
    };

    for (int r = 2; r <= Rows; ++r) {
        UsedTop = narrow16(r - 1);
        if (rowIsOpen(r))
            break;
    }
    for (int r = Rows - 1; r >= UsedTop; --r) {
        UsedBottom = narrow16(r + 1);
        if (rowIsOpen(r))
            break;
    }
    for (int c = 2; c <= Width; ++c) {
        UsedLeft = narrow16(c - 1);
        if (columnIsOpen(c))
            break;
    }
    for (int c = Width - 1; c >= UsedLeft; --c) {
        UsedRight = narrow16(c + 1);
        if (columnIsOpen(c))
            break;
    }
}

// For levels whose used squares reach the outermost rows or columns: the smallest rectangle
// around them, widened by one square and kept inside the level.
void Pushtally::enclosingUsedBounds()
{
    int top = gridSize;
    int bottom = 0;
    int left = gridSize;
    int right = 0;
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            if (Visited(r, c) == 0)
                continue;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    UsedTop = narrow16(std::max(top - 1, 1));
    UsedBottom = narrow16(std::min(bottom + 1, static_cast<int>(Rows)));
    UsedLeft = narrow16(std::max(left - 1, 1));
    UsedRight = narrow16(std::min(right + 1, static_cast<int>(Width)));
}

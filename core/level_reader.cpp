#include "core/pushtally.h"

#include "core/saturating.h"
#include "core/unicode_text.h"
#include "view/analysis_view.h"

#include <algorithm>
#include <limits>

void Pushtally::InitiateFieldValues()
{
    for (int r = 1; r < gridSize; ++r) {
        MapLines(r).clear();
        for (int c = 1; c < gridSize; ++c) {
            Board(r, c) = 0;
            Visited(r, c) = 0;
            UsedBoard(r, c) = 0;
        }
    }
}

// Any run of CR and LF ends a line once, so empty lines between lines vanish; breaks before the
// first character leave row 1 empty. The level model holds 50 rows of 50 squares: a character
// beyond them is kept out of the grids and counted as a symbol error, which makes such a level
// invalid, while Rows and Width go on counting what the text holds.
void Pushtally::ReadGivenMap()
{
    InitiateFieldValues();
    MapLines(0) = toUtf32(m_view.GetText(Field::txtGivenMap));
    LineBreakSeen = false;
    Rows = 1;
    MapLines(Rows).reserve(gridSize - 1);
    Width = 0;
    Goals = 0;
    Boxes = 0;
    BoxesOnGoal = 0;
    Sokobans = 0;
    MapErrors = 0;
    FirstMapError.reset();

    constexpr int lastSquare = gridSize - 1;
    int lineLength = 0; // also counts lines too long or too many for the line store
    const auto widenToLine = [&] {
        if (lineLength > Width)
            Width = narrow16(std::min<int>(lineLength, std::numeric_limits<std::int16_t>::max()));
    };

    for (char32_t character : MapLines(0)) {
        MapChar = character;
        if (MapChar == CR.value() || MapChar == LF.value()) {
            LineBreakSeen = true;
            widenToLine();
            continue;
        }
        if (LineBreakSeen) {
            LineBreakSeen = false;
            countUp(Rows);
            lineLength = 0;
            // One allocation for the stored part of a line, however long it is.
            if (Rows <= lastSquare)
                MapLines(Rows).reserve(lastSquare);
        }
        if (lineLength < std::numeric_limits<int>::max())
            ++lineLength;
        const int col = lineLength;
        // Every character of the 51st line or the 51st column is an error, so the first error
        // of a text always stands within them and its place needs no wider count.
        const auto countError = [&](MapError::Kind kind) {
            if (!FirstMapError)
                FirstMapError = MapError{Rows, col, character, kind};
            countUp(MapErrors);
        };
        if (Rows > lastSquare) {
            countError(MapError::Kind::BeyondLines);
            continue;
        }
        if (col > lastSquare) {
            countError(MapError::Kind::BeyondColumns);
            continue;
        }
        MapLines(Rows).push_back(character);

        const std::int16_t code = Square::codeOf(character);
        if (code < 0) {
            // Not an XSB symbol: it keeps its column, and its square stays floor.
            countError(MapError::Kind::NotASymbol);
            continue;
        }
        if (Square::holdsBox(code))
            countUp(Boxes);
        if (Square::isGoal(code))
            countUp(Goals);
        if (Square::holdsSokoban(code))
            countUp(Sokobans);
        if (code == Square::boxOnGoal)
            countUp(BoxesOnGoal);
        Board(Rows, col) = code;
        UsedBoard(Rows, col) = code;
        if (Square::holdsSokoban(code)) {
            MannRow = Rows;
            MannCol = narrow16(col);
            Visited(Rows, col) = 1;
        }
    }

    widenToLine();
    if (lineLength == 0)
        --Rows;
}

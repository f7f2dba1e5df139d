#pragma once

#include "view/board_picture.h"

#include <QRgb>
#include <QWidget>

#include <string>

// The board drawn as a picture from the animated board's text: walls, floor, goals, boxes and
// the pusher as vector shapes of the window's own, scaled to fit the widget and drawn at the
// screen's own density. Its text alternative is the text board itself.
class BoardPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BoardPictureWidget(QWidget *parent = nullptr);

    // Shows the board of a text as the animated board holds it; a text the widget already shows
    // costs nothing.
    void showBoard(const std::string &boardText);
    const std::string &boardText() const { return m_text; }

    // Where a square of the shown board is drawn, in the widget's coordinates; empty when the
    // board has no such square.
    QRectF squareRect(int row, int column) const;

    // The artwork's colours. Every tile's ground covers its square's corners, and its piece, if
    // any, its centre, so which tile stands where can be read back from those two places. The
    // pusher is round and boxes are square; the two differ in lightness too, for a picture seen in
    // grey.
    static constexpr QRgb floorColour = 0xffe9dfc4;
    static constexpr QRgb goalFloorColour = 0xffc9dcef;
    static constexpr QRgb goalMarkColour = 0xff2c5f9e;
    static constexpr QRgb wallColour = 0xff4f4a45;
    static constexpr QRgb boxColour = 0xffd9962b;
    static constexpr QRgb boxOnGoalColour = 0xff2f8a46;
    static constexpr QRgb pusherColour = 0xff1d1d6b;
    static constexpr QRgb unknownColour = 0xffd0204a;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The side of a square, a whole number of device pixels so that squares meet without seams,
    // and the board's top-left corner, which centres it in the widget.
    qreal squareSide() const;
    QPointF boardOrigin(qreal side) const;

    std::string m_text;
    BoardTiles m_tiles;
};

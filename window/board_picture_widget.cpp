/*
 * Draws a text board as a grid of vector squares. showBoard turns the text into tiles once and
 * keeps them, and paintEvent walks those tiles twice: first it lays each square's ground without
 * antialiasing, so that neighbouring squares meet on whole device pixels, then it draws goals,
 * boxes and the pusher with antialiasing on top. squareSide and boardOrigin together fix the grid:
 * the largest square of whole device pixels that fits inside the focus frame, with the board
 * centred in the widget. squareRect works out both afresh for each square. An accessibility
 * factory, installed the first time a widget is made, gives the widget a graphic role, and its
 * description is the board's own text.
 */
#include "window/board_picture_widget.h"

#include "window/area_text.h"
#include "window/focus_frame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A board's square is never drawn smaller than this, nor, when the widget is asked for its
// size, larger.
constexpr int smallestSquare = 8;
// The side per tile that sizeHint asks for, against smallestSquare for minimumSizeHint.
constexpr int preferredSquare = 32;

// Screen readers take a plain widget for a filler; the picture is a graphic, named and described.
QAccessibleInterface *pictureAccessible(const QString &className, QObject *object)
{
    // The factory is asked about objects of every class, so it answers only for this class's
    // widgets and returns null for the rest.
    if (className == QLatin1String("BoardPictureWidget") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

bool isOnGoal(Tile tile)
{
    return tile == Tile::Goal || tile == Tile::BoxOnGoal || tile == Tile::PusherOnGoal;
}

void drawGround(QPainter &painter, Tile tile, const QRectF &square)
{
    // Outside squares get no paint and show the window colour that paintEvent fills in first.
    if (tile == Tile::Outside)
        return;
    if (tile == Tile::Unknown) {
        painter.fillRect(square, QColor(BoardPictureWidget::unknownColour));
        return;
    }
    if (tile == Tile::Wall) {
        painter.fillRect(square, QColor(BoardPictureWidget::wallColour));
        // A lit top and left edge, so that walls stand out from each other and from the floor.
        const qreal edge = square.width() / 20;
        const QColor light = QColor(BoardPictureWidget::wallColour).lighter(160);
        painter.fillRect(QRectF(square.topLeft(), QSizeF(square.width(), edge)), light);
        painter.fillRect(QRectF(square.topLeft(), QSizeF(edge, square.height())), light);
        return;
    }
    // Every other ground tile is floor; a goal's floor takes its own colour, so a goal under a box
    // or the pusher still shows at the square's corners.
    painter.fillRect(square, QColor(isOnGoal(tile) ? BoardPictureWidget::goalFloorColour
                                                   : BoardPictureWidget::floorColour));
}

// A box is a crate: a rounded square with a plank frame inside it.
void drawBox(QPainter &painter, const QRectF &square, QRgb fill)
{
    const qreal side = square.width();
    // The crate is inset 15% of the side on each edge, so at a side of 32 it is 22.4 pixels square
    // and starts 4.8 pixels in; its outline is side/16 wide, but never under one pixel.
    const QRectF crate = square.adjusted(side * 0.15, side * 0.15, -side * 0.15, -side * 0.15);
    const QColor face(fill);
    painter.setPen(QPen(face.darker(170), std::max(1.0, side / 16)));
    painter.setBrush(face);
    painter.drawRoundedRect(crate, side * 0.1, side * 0.1);
    painter.setPen(QPen(face.darker(135), std::max(1.0, side / 20)));
    painter.setBrush(Qt::NoBrush);
    // The plank frame sits a further 10% of the side inside the crate.
    const qreal plank = side * 0.1;
    painter.drawRect(crate.adjusted(plank, plank, -plank, -plank));
}

// The pusher is round: a head and a light rim that keeps it apart from a dark wall beside it.
void drawPusher(QPainter &painter, const QRectF &square)
{
    const qreal side = square.width();
    painter.setPen(QPen(QColor(Qt::white), std::max(1.0, side / 16)));
    painter.setBrush(QColor(BoardPictureWidget::pusherColour));
    // The radius is 0.34 of the side, so the disc spans 68% of the square and leaves the ground's
    // corners showing.
    painter.drawEllipse(square.center(), side * 0.34, side * 0.34);
}

// A goal is a diamond, small enough to leave the floor's colour around it.
void drawGoalMark(QPainter &painter, const QRectF &square)
{
    // The diamond's points lie 0.22 of the side from the centre: about 14 pixels across on a
    // 32-pixel square.
    const qreal reach = square.width() * 0.22;
    const QPointF centre = square.center();
    QPainterPath diamond;
    diamond.moveTo(centre.x(), centre.y() - reach);
    diamond.lineTo(centre.x() + reach, centre.y());
    diamond.lineTo(centre.x(), centre.y() + reach);
    diamond.lineTo(centre.x() - reach, centre.y());
    diamond.closeSubpath();
    painter.fillPath(diamond, QColor(BoardPictureWidget::goalMarkColour));
}

void drawPiece(QPainter &painter, Tile tile, const QRectF &square)
{
    // A goal mark is drawn only for a bare goal; a box or the pusher on a goal hides the mark, and
    // the goal shows through the floor colour and, for a box, the box's own colour.
    switch (tile) {
    case Tile::Goal:
        drawGoalMark(painter, square);
        break;
    case Tile::Box:
        drawBox(painter, square, BoardPictureWidget::boxColour);
        break;
    case Tile::BoxOnGoal:
        drawBox(painter, square, BoardPictureWidget::boxOnGoalColour);
        break;
    case Tile::Pusher:
    case Tile::PusherOnGoal:
        drawPusher(painter, square);
        break;
    case Tile::Outside:
    case Tile::Floor:
    case Tile::Wall:
    case Tile::Unknown:
        break;
    }
}

} // namespace

BoardPictureWidget::BoardPictureWidget(QWidget *parent)
    : QWidget(parent)
{
    // A function-local static runs its initialiser once, so the factory is installed the first
    // time a widget is constructed, however many are made later.
    static const bool isInstalled = (QAccessible::installFactory(pictureAccessible), true);
    Q_UNUSED(isInstalled);
    setAccessibleName(QStringLiteral("Board picture"));
    // It takes the focus so that the keyboard reaches its text alternative.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BoardPictureWidget::showBoard(const std::string &boardText)
{
    // A text equal to the shown one returns at once, so repeated calls with an unchanged board
    // cost only a string comparison.
    if (boardText == m_text)
        return;
    m_text = boardText;
    m_tiles = boardTiles(m_text);
    // The description is the board text read by userText, decoded by the same rule the analysis
    // uses for a user's bytes.
    setAccessibleDescription(userText(m_text));
    update();
}

QSize BoardPictureWidget::sizeHint() const
{
    // The tile counts are raised to at least 10 columns by 8 rows, so an empty or small board
    // still asks for 320 by 256 pixels.
    return QSize(std::max(m_tiles.columns, 10), std::max(m_tiles.rows, 8)) * preferredSquare;
}

QSize BoardPictureWidget::minimumSizeHint() const
{
    return QSize(std::max(m_tiles.columns, 10), std::max(m_tiles.rows, 8)) * smallestSquare;
}

qreal BoardPictureWidget::squareSide() const
{
    // An empty board has side 0, and paintEvent's loops draw no square.
    if (m_tiles.rows == 0 || m_tiles.columns == 0)
        return 0;
    const qreal ratio = devicePixelRatioF();
    const QRectF room
        = QRectF(rect()).adjusted(focusLineWidth, focusLineWidth, -focusLineWidth, -focusLineWidth);
    const qreal fit = std::min(room.width() / m_tiles.columns, room.height() / m_tiles.rows);
    // The side is floored to whole device pixels, but kept at one or more. For example, a fit of
    // 33.4 at ratio 2 gives floor(66.8) = 66 device pixels, a side of 33.
    return std::max(std::floor(fit * ratio), 1.0) / ratio;
}

QPointF BoardPictureWidget::boardOrigin(qreal side) const
{
    const qreal ratio = devicePixelRatioF();
    // The origin is rounded to a device pixel, and every square edge is the origin plus a whole
    // number of sides, each a whole number of device pixels, so each edge lands on a device pixel.
    const auto onPixel = [ratio](qreal at) {
        return std::round(at * ratio) / ratio;
    };
    return {onPixel((width() - side * m_tiles.columns) / 2),
            onPixel((height() - side * m_tiles.rows) / 2)};
}

QRectF BoardPictureWidget::squareRect(int row, int column) const
{
    // Out-of-range squares give an empty rectangle.
    if (row < 0 || column < 0 || row >= m_tiles.rows || column >= m_tiles.columns)
        return {};
    // Side and origin are worked out again on every call; paintEvent asks twice for each square.
    const qreal side = squareSide();
    const QPointF origin = boardOrigin(side);
    return {origin.x() + column * side, origin.y() + row * side, side, side};
}

void BoardPictureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background goes down first because drawGround leaves Outside squares unpainted.
    painter.fillRect(rect(), palette().window());
    for (int row = 0; row < m_tiles.rows; ++row) {
        for (int column = 0; column < m_tiles.columns; ++column)
            drawGround(painter, m_tiles.at(row, column), squareRect(row, column));
    }
    // Antialiasing is switched on only after all the ground is laid, so square edges stay sharp
    // and meet without seams while the rounded pieces are smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < m_tiles.rows; ++row) {
        for (int column = 0; column < m_tiles.columns; ++column)
            drawPiece(painter, m_tiles.at(row, column), squareRect(row, column));
    }
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The pen is centred on the rectangle inset by half its width, so the whole line stays
        // inside the widget, in the margin that squareSide keeps clear.
        const qreal half = focusLineWidth / 2.0;
        painter.setPen(
            QPen(focusLineColor(palette(), QPalette::Window, QPalette::Window), focusLineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}

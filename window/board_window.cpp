/*
 * Pairs the board picture with the move browser in a top-level window. While no run is browsed,
 * the picture follows the live board passed to followBoard. While a run is browsed, the browser's
 * pointShown signal redraws the picture at the browser's point. A run given to offerRun waits in
 * m_offeredRun until the window is shown; showEvent then hands it to the browser once. dropRun
 * returns to the live board, which followBoard kept up to date all the while. Point keys that
 * reach the window unused are passed to the browser's slider.
 */
#include "window/board_window.h"

#include "window/board_picture_widget.h"
#include "window/move_browser.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// The keys that move the browser's point wherever the focus stands in the window, but in the
// split solution, whose own cursor they move.
bool isPointKey(const QKeyEvent &key)
{
    // The keypad modifier is ignored, so keypad arrows and Home or End count like the main keys.
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Left and Right also work with Ctrl; Home, End and the page keys only with no modifier.
        return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return modifiers == Qt::NoModifier;
    default:
        return false;
    }
}

} // namespace

BoardWindow::BoardWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Board"));
    m_picture = new BoardPictureWidget(this);
    m_picture->setObjectName(QStringLiteral("picBoard"));
    m_browser = new MoveBrowser(this);
    m_browser->setObjectName(QStringLiteral("moveBrowser"));
    // The label stands in the browser's place while nothing is browsed; showBrowsing shows exactly
    // one of the two.
    m_noRun = new QLabel(
        QStringLiteral("After an analysis of a playable level, its solution can be stepped "
                       "through here."),
        this);
    m_noRun->setWordWrap(true);
    m_noRun->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto *side = new QVBoxLayout;
    side->addWidget(m_noRun);
    side->addWidget(m_browser, 1);
    auto *row = new QHBoxLayout(this);
    // The picture and the side column share the width 3 to 2, and the browser takes the column's
    // spare height.
    row->addWidget(m_picture, 3);
    row->addLayout(side, 2);
    setTabOrder(m_picture, m_browser);

    // While a run is browsed, each point the browser shows redraws the picture with the browser's
    // board.
    connect(m_browser, &MoveBrowser::pointShown, this,
            [this] { m_picture->showBoard(m_browser->board()); });
    showBrowsing(false);
    resize(960, 600);
}

void BoardWindow::followBoard(const std::string &boardText)
{
    m_liveBoard = boardText;
    // The live board is stored even while a run is browsed, so dropRun can show the latest one.
    if (!m_browser->isBrowsing())
        m_picture->showBoard(m_liveBoard);
}

void BoardWindow::offerRun(RunInput run)
{
    m_offeredRun = std::move(run);
    // A hidden window keeps the offer until showEvent; a newer offer replaces one not yet browsed.
    if (isVisible())
        browseOfferedRun();
}

void BoardWindow::dropRun()
{
    m_offeredRun.reset();
    m_browser->drop();
    showBrowsing(false);
    m_picture->showBoard(m_liveBoard);
}

void BoardWindow::browseOfferedRun()
{
    if (!m_offeredRun)
        return;
    // std::exchange empties the offer before browsing, so a later show does not browse the same
    // run again.
    m_browser->browse(*std::exchange(m_offeredRun, std::nullopt));
    showBrowsing(true);
}

void BoardWindow::showBrowsing(bool isBrowsing)
{
    m_browser->setVisible(isBrowsing);
    m_noRun->setVisible(!isBrowsing);
}

void BoardWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The offered run is browsed before shownChanged is emitted, so a listener sees the browser
    // already set up.
    browseOfferedRun();
    emit shownChanged(true);
}

void BoardWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

// Keys that reach the window unused, from the picture or a count, move the point as they would
// on the slider; Escape closes the window.
void BoardWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes only without modifiers; with a modifier it goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (m_browser->isBrowsing() && isPointKey(*event)) {
        // The key goes to the browser's child named sldPoint, as if pressed on that slider, and is
        // not passed to the base class.
        QApplication::sendEvent(m_browser->findChild<QWidget *>(QStringLiteral("sldPoint")), event);
        return;
    }
    QWidget::keyPressEvent(event);
}

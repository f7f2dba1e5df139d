#pragma once

#include <QByteArray>
#include <QPoint>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <thread>

// Another program on the X display, as a file manager or a terminal is to this one: a client of
// its own that owns the drag's selection (XdndSelection) and the primary selection, each with a
// text of its own offered as UTF8_STRING only, and drops its drag on a window by the XDND
// protocol, answering every request for its texts while the drop goes on.
//
// The drop runs on a thread of its own, so that the program it drops on can ask for the text
// and wait for the answer. It waits for every answer of the target's, never for a time.
class X11DragSource
{
public:
    X11DragSource(QByteArray dragged, QByteArray selected);
    ~X11DragSource();
    X11DragSource(const X11DragSource &) = delete;
    X11DragSource &operator=(const X11DragSource &) = delete;

    // Whether it reached the display and owns both selections.
    bool isReady() const { return m_isReady; }
    // Drops the drag at a point of a window, in the window's own coordinates: enters it, moves
    // to the point, and drops once the window answers that it takes the drop.
    void dropOn(xcb_window_t window, QPoint point);
    // Whether the drop has ended: the target has done with it, refused it, or not answered in
    // the longest time that a drop may take.
    bool hasEnded() const { return m_hasEnded; }
    // Whether the target took the drop and said that it has done with it, once the drop ended.
    bool hasFinished() const { return m_hasEnded && m_isFinished; }

private:
    // The time of the drop: a moment after the drag moved, so that a request made with the time
    // of the move is told from one made with the drop's.
    xcb_timestamp_t dropTime() const { return m_time + 1; }
    xcb_atom_t atom(const char *name) const;
    void sendXdnd(xcb_window_t window, xcb_atom_t type, std::uint32_t second,
                  std::uint32_t third = 0, std::uint32_t fourth = 0, std::uint32_t fifth = 0);
    void answer(const xcb_selection_request_event_t &request);
    void run(xcb_window_t target, QPoint atRoot);
    void drop(xcb_window_t target, QPoint atRoot);

    QByteArray m_dragged;
    QByteArray m_selected;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_timestamp_t m_time = XCB_CURRENT_TIME; // when it took both selections and moved the drag
    bool m_isReady = false;
    std::atomic<bool> m_isStopping = false;
    std::atomic<bool> m_isFinished = false;
    std::atomic<bool> m_hasEnded = false;
    std::thread m_dropping;
};

#include "tests/window/x11_drag_source.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// The longest that a drop may take, answers of the target's and all; then the source gives up.
constexpr auto longestDrop = std::chrono::seconds(60);
// How often a source that waits for an event looks whether it is to stop.
constexpr int stopLookMilliseconds = 100;

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<class T>
using Reply = std::unique_ptr<T, FreeReply>;

std::uint8_t eventType(const xcb_generic_event_t &event)
{
    return event.response_type & 0x7F; // without the bit of an event that a program sent
}

} // namespace

X11DragSource::X11DragSource(QByteArray dragged, QByteArray selected)
    : m_dragged(std::move(dragged))
    , m_selected(std::move(selected))
    , m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // The selections are taken at a time of the server's, as a program takes them on a person's
    // action: the time of a change to a property of its window.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, atom("PUSHTALLY_TIME"),
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection);
    while (Reply<xcb_generic_event_t> event{xcb_wait_for_event(m_connection)}) {
        if (eventType(*event) == XCB_PROPERTY_NOTIFY) {
            m_time = reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
            break;
        }
    }
    m_isReady = m_time != XCB_CURRENT_TIME;
    for (const xcb_atom_t selection : {atom("XdndSelection"), xcb_atom_t(XCB_ATOM_PRIMARY)}) {
        xcb_set_selection_owner(m_connection, m_window, selection, m_time);
        const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
        m_isReady = m_isReady && owner && owner->owner == m_window;
    }
}

X11DragSource::~X11DragSource()
{
    m_isStopping = true;
    if (m_dropping.joinable())
        m_dropping.join();
    xcb_disconnect(m_connection);
}

xcb_atom_t X11DragSource::atom(const char *name) const
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void X11DragSource::dropOn(xcb_window_t window, QPoint point)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const Reply<xcb_translate_coordinates_reply_t> onRoot(xcb_translate_coordinates_reply(
        m_connection,
        xcb_translate_coordinates(m_connection, window, root, static_cast<std::int16_t>(point.x()),
                                  static_cast<std::int16_t>(point.y())),
        nullptr));
    if (!onRoot)
        return;
    m_dropping
        = std::thread(&X11DragSource::run, this, window, QPoint(onRoot->dst_x, onRoot->dst_y));
}

// A message of the XDND protocol, from this source's window.
void X11DragSource::sendXdnd(xcb_window_t window, xcb_atom_t type, std::uint32_t second,
                             std::uint32_t third, std::uint32_t fourth, std::uint32_t fifth)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = m_window;
    message.data.data32[1] = second;
    message.data.data32[2] = third;
    message.data.data32[3] = fourth;
    message.data.data32[4] = fifth;
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_connection);
}

// The text of the selection asked for, as UTF8_STRING, or the list of the targets it is offered
// as; nothing for a request made with a time before the source took the selections. The drag's
// text is given only to a request made with the time of the drop, as Qt's drags give it: they tell
// one drop from another by it.
void X11DragSource::answer(const xcb_selection_request_event_t &request)
{
    const xcb_atom_t utf8String = atom("UTF8_STRING");
    const xcb_atom_t targets = atom("TARGETS");
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = XCB_ATOM_NONE;
    const QByteArray *text = request.selection == atom("XdndSelection") ? &m_dragged
                             : request.selection == XCB_ATOM_PRIMARY    ? &m_selected
                                                                        : nullptr;
    const bool isInTime = text == &m_dragged
                              ? request.time == dropTime()
                              : request.time == XCB_CURRENT_TIME || request.time >= m_time;
    // A requestor that names no property has the target stand for it.
    const xcb_atom_t property
        = request.property != XCB_ATOM_NONE ? request.property : request.target;
    if (text && isInTime && request.target == utf8String) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            utf8String, 8, static_cast<std::uint32_t>(text->size()),
                            text->constData());
        notify.property = property;
    } else if (text && isInTime && request.target == targets) {
        const xcb_atom_t offered[] = {targets, utf8String};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_ATOM, 32, 2, offered);
        notify.property = property;
    }
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
    xcb_flush(m_connection);
}

void X11DragSource::run(xcb_window_t target, QPoint atRoot)
{
    drop(target, atRoot);
    m_hasEnded = true;
}

// Enters the target offering UTF8_STRING alone, moves to the point, and drops when the target
// takes the drop; answers every request for a text meanwhile, until the target has finished.
void X11DragSource::drop(xcb_window_t target, QPoint atRoot)
{
    const xcb_atom_t status = atom("XdndStatus");
    const xcb_atom_t finished = atom("XdndFinished");
    constexpr std::uint32_t xdndVersion = 5;
    sendXdnd(target, atom("XdndEnter"), xdndVersion << 24, atom("UTF8_STRING"));
    sendXdnd(target, atom("XdndPosition"), 0,
             static_cast<std::uint32_t>(atRoot.x()) << 16 | static_cast<std::uint32_t>(atRoot.y()),
             m_time, atom("XdndActionCopy"));
    bool hasDropped = false;
    const auto deadline = std::chrono::steady_clock::now() + longestDrop;
    while (!m_isStopping && std::chrono::steady_clock::now() < deadline
           && !xcb_connection_has_error(m_connection)) {
        Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)};
        if (!event) {
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&readable, 1, stopLookMilliseconds);
            continue;
        }
        if (eventType(*event) == XCB_SELECTION_REQUEST) {
            answer(*reinterpret_cast<const xcb_selection_request_event_t *>(event.get()));
            continue;
        }
        if (eventType(*event) != XCB_CLIENT_MESSAGE)
            continue;
        const auto &message = *reinterpret_cast<const xcb_client_message_event_t *>(event.get());
        if (message.type == status && !hasDropped) {
            const bool isTaken = message.data.data32[1] & 1;
            sendXdnd(target, atom(isTaken ? "XdndDrop" : "XdndLeave"), 0, dropTime());
            if (!isTaken)
                return;
            hasDropped = true;
        } else if (message.type == finished) {
            m_isFinished = hasDropped;
            return;
        }
    }
}

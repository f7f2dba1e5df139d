#include "window/x11_selection.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// How long the owner of the selection has to answer each request, as Qt waits for it.
constexpr int answerMilliseconds = 5000;

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<class T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

xcb_atom_t internAtom(xcb_connection_t *connection, std::string_view name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The next event that `wanted` accepts, or nothing once the owner has had its time.
template<class Wanted>
Reply<xcb_generic_event_t> nextEvent(xcb_connection_t *connection, Wanted wanted)
{
    const QDeadlineTimer deadline(answerMilliseconds);
    while (!xcb_connection_has_error(connection)) {
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            if (wanted(*event))
                return event;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left));
    }
    return nullptr;
}

std::uint8_t eventType(const xcb_generic_event_t &event)
{
    return event.response_type & 0x7F; // without the bit of an event that a program sent
}

// Reads the property off the window, deleting it, which tells the owner of a text sent in parts
// that the next part may come.
Reply<xcb_get_property_reply_t> takeProperty(xcb_connection_t *connection, xcb_window_t window,
                                             xcb_atom_t property)
{
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 1, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
}

QByteArray propertyBytes(xcb_get_property_reply_t *reply)
{
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

// Notes the time of the latest drop: the time that the drag's source put into its XdndDrop
// message, which the application's own connection receives.
class DropTimes : public QAbstractNativeEventFilter
{
public:
    explicit DropTimes(xcb_atom_t xdndDrop)
        : m_xdndDrop(xdndDrop)
    {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t"
            || eventType(*static_cast<const xcb_generic_event_t *>(message)) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->type == m_xdndDrop)
            m_lastDrop = client->data.data32[2];
        return false;
    }

    xcb_timestamp_t lastDrop() const { return m_lastDrop; }

private:
    xcb_atom_t m_xdndDrop;
    xcb_timestamp_t m_lastDrop = XCB_CURRENT_TIME;
};

std::unique_ptr<DropTimes> dropTimes;

} // namespace

void watchDrops()
{
    if (dropTimes || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const std::unique_ptr<xcb_connection_t, Disconnect> connected(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connected.get()))
        return;
    // Atoms are the display's: one interned here has the number the application's has.
    dropTimes = std::make_unique<DropTimes>(internAtom(connected.get(), "XdndDrop"));
    QCoreApplication::instance()->installNativeEventFilter(dropTimes.get());
}

// The owner puts the text into a property of a window of ours and tells so; a text too large for
// one request comes in parts (the INCR protocol), each put there once the one before is taken,
// until an empty part.
std::optional<QByteArray> otherProgramsUtf8String(XSelection selection)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || (selection == XSelection::Clipboard && clipboard->ownsClipboard())
        || (selection == XSelection::Primary && clipboard->ownsSelection())
        || (selection == XSelection::DragAndDrop && !dropTimes)) {
        return std::nullopt;
    }
    const std::unique_ptr<xcb_connection_t, Disconnect> connected(xcb_connect(nullptr, nullptr));
    xcb_connection_t *connection = connected.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;

    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window,
                      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    const xcb_atom_t selectionAtom
        = selection == XSelection::Clipboard ? internAtom(connection, "CLIPBOARD")
          : selection == XSelection::Primary ? xcb_atom_t(XCB_ATOM_PRIMARY)
                                             : internAtom(connection, "XdndSelection");
    const xcb_timestamp_t time
        = selection == XSelection::DragAndDrop ? dropTimes->lastDrop() : XCB_CURRENT_TIME;
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    const xcb_atom_t inParts = internAtom(connection, "INCR");
    const xcb_atom_t property = internAtom(connection, "PUSHTALLY_PASTE");
    xcb_convert_selection(connection, window, selectionAtom, utf8String, property, time);
    xcb_flush(connection);

    const Reply<xcb_generic_event_t> converted
        = nextEvent(connection, [](const xcb_generic_event_t &event) {
              return eventType(event) == XCB_SELECTION_NOTIFY;
          });
    if (!converted
        || reinterpret_cast<const xcb_selection_notify_event_t *>(converted.get())->property
               == XCB_ATOM_NONE) {
        return std::nullopt; // no answer, or no UTF8_STRING
    }
    Reply<xcb_get_property_reply_t> reply = takeProperty(connection, window, property);
    if (!reply || (reply->type != utf8String && reply->type != inParts))
        return std::nullopt;
    if (reply->type == utf8String)
        return propertyBytes(reply.get());

    QByteArray text;
    while (true) {
        const Reply<xcb_generic_event_t> part
            = nextEvent(connection, [&](const xcb_generic_event_t &event) {
                  const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
                  return eventType(event) == XCB_PROPERTY_NOTIFY && change.atom == property
                         && change.state == XCB_PROPERTY_NEW_VALUE;
              });
        if (!part)
            return std::nullopt;
        reply = takeProperty(connection, window, property);
        if (!reply)
            return std::nullopt;
        if (xcb_get_property_value_length(reply.get()) == 0)
            return text;
        text.append(propertyBytes(reply.get()));
    }
}

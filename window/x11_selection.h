#pragma once

#include <QByteArray>
#include <QClipboard>

#include <optional>

// The X selections through which another program hands a text over.
enum class XSelection { Clipboard, Primary, DragAndDrop };

// The bytes that another program offers on X11 as UTF8_STRING for the clipboard, the primary
// selection or the drag being dropped, exactly as it sends them.
//
// Qt lists a text offered only as UTF8_STRING (xclip's default, xsel, xterm) as "text/plain" and
// hands it over decoded, a byte order mark at the start dropped and an ill-formed sequence
// replaced its own way, so its bytes are asked for here, on a connection of our own to the
// display. Nothing when the program runs on another platform, owns the clipboard or the primary
// selection itself, or when the owner offers no UTF8_STRING or does not answer within a few
// seconds. A drag that this program started is for the caller to tell: asked here, it would
// wait for this program's own answer, which cannot come while it waits.
std::optional<QByteArray> otherProgramsUtf8String(XSelection selection);

// Starts noting the time of each drop, which the source of a drag may require of a request for
// its text (Qt's does). Call it before the first drop; calls after the first do nothing.
void watchDrops();

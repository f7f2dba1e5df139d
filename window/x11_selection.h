#pragma once

#include <QByteArray>
#include <QClipboard>

#include <optional>

// The bytes that another program offers on X11 as UTF8_STRING for the clipboard or the primary
// selection, exactly as it sends them.
//
// Qt lists a text offered only as UTF8_STRING (xclip's default, xsel, xterm) as "text/plain" and
// hands it over decoded, a byte order mark at the start dropped and an ill-formed sequence
// replaced its own way, so its bytes are asked for here, on a connection of our own to the
// display. Nothing when the program runs on another platform, owns the selection itself, or
// when the owner offers no UTF8_STRING or does not answer within a few seconds.
std::optional<QByteArray> otherProgramsUtf8String(QClipboard::Mode mode);

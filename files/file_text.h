#pragma once

#include <string>
#include <string_view>

// The text of a file, as the checker, the window and the page read it: a file that starts with a
// UTF-16 byte order mark (FF FE little-endian, as Windows Notepad saves "Unicode", or FE FF
// big-endian) is decoded to UTF-8 without its mark; any other file stands as its bytes are, for
// the readers to take as UTF-8 (a UTF-8 byte order mark, or FF FE further on, included).
// UTF-16 that cannot be decoded becomes U+FFFD, as ill-formed UTF-8 does: a surrogate without
// its partner, and the end of a file cut in the middle of a character (an odd last byte, or a
// pair cut within its second unit), which is one U+FFFD.
bool isUtf16File(std::string_view bytes);
// A view into the bytes, or into `decoded` when they were UTF-16; both must outlive it.
std::string_view fileText(std::string_view bytes, std::string &decoded);
// The same, reusing the bytes' own storage when they are not UTF-16, as most files are not.
std::string fileText(std::string &&bytes);

#include "files/binary_file.h"

#include "files/line_kind.h"

namespace {

bool isUsedInText(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    constexpr unsigned char bell = 0x07;
    constexpr unsigned char carriageReturn = 0x0D;
    constexpr unsigned char dosEndOfFile = 0x1A;
    constexpr unsigned char escape = 0x1B;
    return byte >= 0x20 || (byte >= bell && byte <= carriageReturn) || byte == dosEndOfFile
           || byte == escape;
}

} // namespace

bool isBinary(std::string_view bytes)
{
    // Line by line, as the reader will take them; a plain loop, as find_first_of with a set
    // searches the set for every byte.
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = start;
        bool holdsControl = false;
        for (; end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n'; ++end)
            holdsControl = holdsControl || !isUsedInText(bytes[end]);
        if (holdsControl && !isBlank(bytes.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

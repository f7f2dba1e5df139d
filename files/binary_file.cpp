#include "files/binary_file.h"

#include <algorithm>

namespace {

bool isUsedInText(unsigned char byte)
{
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
    return !std::all_of(bytes.begin(), bytes.end(),
                        [](char c) { return isUsedInText(static_cast<unsigned char>(c)); });
}

#include "files/input_file.h"

#include "files/file_error.h"
#include "files/file_text.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <utility>

namespace {

std::string failure(const std::string &path)
{
    // A stream sets errno from the failed system call; nothing else is known when it did not.
    const std::string reason = errno != 0 ? std::strerror(errno) : "read error";
    return "cannot read " + quotedInputName(path) + ": " + reason;
}

// Reading by blocks rather than through stream iterators: a failing read (a directory, an I/O
// error) then sets the stream's badbit instead of escaping as an exception.
std::string readAll(std::istream &in, const std::string &path)
{
    std::string text;
    std::array<char, 1 << 16> block;
    while (in.read(block.data(), block.size()) || in.gcount() > 0)
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw FileError(failure(path));
    return text;
}

// The file size as a text's size, where in_range said it fits. A template, so that where the two
// types are one no compiler takes the conversion for a useless cast.
template<typename Size>
Size textSize(std::uintmax_t fileSize)
{
    return static_cast<Size>(fileSize);
}

} // namespace

std::string inputName(const std::string &path)
{
    return path == "-" ? "standard input" : path;
}

std::string quotedInputName(const std::string &path)
{
    return path == "-" ? inputName(path) : "'" + path + "'";
}

std::string readInput(const std::string &path, std::istream &standardInput)
{
    errno = 0;
    if (path == "-")
        return fileText(readAll(standardInput, path));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw FileError(failure(path));
    // A regular file is read into one buffer of its size: a solution of megabytes would
    // otherwise be copied again at every growth of the text.
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    // A file size is 64 bits wide also where a text's size is 32 (WebAssembly).
    if (!error && std::filesystem::is_regular_file(path, error)
        && std::in_range<std::size_t>(fileSize)) {
        const auto size = textSize<std::size_t>(fileSize);
        std::string text(size, '\0');
        file.read(text.data(), static_cast<std::streamsize>(size));
        if (!file.bad() && static_cast<std::uintmax_t>(file.gcount()) == size
            && file.peek() == std::ifstream::traits_type::eof())
            return fileText(std::move(text));
        file.clear();
        file.seekg(0);
    }
    return fileText(readAll(file, path));
}

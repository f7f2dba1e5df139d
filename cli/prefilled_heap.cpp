#include "cli/prefilled_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace {

// glibc serves a request of this size or more with a mapping of its own, which it unmaps when
// freed; 32 MiB is the largest threshold it accepts.
constexpr std::size_t largestHeapRequest = 32 * 1024 * 1024;
constexpr std::size_t piece = largestHeapRequest / 2;
constexpr std::size_t mostPrefilled = std::size_t{1} << 30;
// A file's text is read once, copied once for the replay and may go into a report.
constexpr std::size_t allocationsPerInputByte = 4;

void populate(void *block, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
}

} // namespace

void prefillHeap(std::size_t bytes)
{
    bytes = std::min(bytes, mostPrefilled);
    if (bytes < piece / 1024)
        return; // a few pages: not worth a call
    // Long texts come from the heap too, and the heap keeps what is freed.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(largestHeapRequest));
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());

    // Pieces allocated one after the other lie side by side at the top of the heap; once freed
    // they are one free space that the next allocations take, however long. The list of them is
    // allocated first, below them: grown between two pieces, it would part them.
    std::vector<void *> blocks;
    blocks.reserve((bytes + piece - 1) / piece);
    for (std::size_t filled = 0; filled < bytes; filled += piece) {
        const std::size_t size = std::min(piece, bytes - filled);
        void *block = std::malloc(size);
        if (!block)
            break;
        populate(block, size);
        blocks.push_back(block);
    }
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        std::free(*block);
}

std::size_t checkAllocationEstimate(int argc, const char *const *argv)
{
    std::size_t bytes = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(argv[i], error);
        if (!error)
            bytes += static_cast<std::size_t>(std::min<std::uintmax_t>(size, mostPrefilled));
    }
    return std::min(bytes, mostPrefilled) * allocationsPerInputByte;
}

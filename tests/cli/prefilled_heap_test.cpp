#include "cli/prefilled_heap.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

namespace {

// The sanitizers' allocator keeps a heap of its own, which the filling does not reach.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool isGlibcHeap = false;
#else
constexpr bool isGlibcHeap = true;
#endif

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

// After the heap is filled, a long text is allocated and written without a fault per page.
TEST(PrefilledHeap, ALongTextThenTakesPagesWithoutFaulting)
{
    if (!isGlibcHeap)
        GTEST_SKIP() << "the sanitizers' allocator keeps a heap of its own";
    constexpr std::size_t megabytes = 1024 * 1024;
    prefillHeap(12 * megabytes);
    const long before = minorFaults();
    std::string text(8 * megabytes, 'l'); // 2,048 pages
    const long faults = minorFaults() - before;
    EXPECT_EQ(text.back(), 'l');
    EXPECT_LT(faults, 64);
}

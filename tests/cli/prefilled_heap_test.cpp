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

// After the heap is filled, a long text is allocated and written without a fault per page; once
// freed, its pages stay with the process, so the next long text takes them without faulting
// either. Each text is longer than one of the pieces the heap is filled in, so it needs them side
// by side; freeing it leaves the whole filled heap free at its top, which glibc gives back to the
// kernel once that passes the trimming threshold, and the filling sets the threshold out of reach.
TEST(PrefilledHeap, LongTextsTakeItsPagesWithoutFaultingAlsoAfterOneIsFreed)
{
    if (!isGlibcHeap)
        GTEST_SKIP() << "the sanitizers' allocator keeps a heap of its own";
    constexpr std::size_t megabytes = 1024 * 1024;
    constexpr std::size_t textBytes = 20 * megabytes; // 5,120 pages, served from the heap
    prefillHeap(48 * megabytes);

    long before = minorFaults();
    {
        const std::string first(textBytes, 'l');
        EXPECT_EQ(first.back(), 'l');
    }
    EXPECT_LT(minorFaults() - before, 64) << "taking the first text";

    before = minorFaults();
    const std::string second(textBytes, 'r');
    EXPECT_EQ(second.back(), 'r');
    EXPECT_LT(minorFaults() - before, 64) << "taking a second text after the first was freed";
}

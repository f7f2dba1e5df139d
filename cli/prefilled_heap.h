#pragma once

#include <cstddef>

// Has the kernel map, in one call, the heap pages that the next `bytes` of allocations will use,
// and keeps them for the rest of the process. A first touch of each fresh page is otherwise a
// page fault of its own, and on the virtual machines where checks often run a fault costs about
// 10 microseconds, as much as three thousand replayed steps: a check of a long solution spent
// more time faulting in the copies of its text than replaying it. Mapping the pages in one call
// saves about half of that cost; the rest is the machine's own first touch of each page.
// Linux and glibc only; elsewhere, or when the kernel refuses, the pages fault in as before.
void prefillHeap(std::size_t bytes);

// What a check of these command-line operands will allocate, as far as their files tell: the
// texts read, and the copies and reports made of them.
std::size_t checkAllocationEstimate(int argc, const char *const *argv);

/*
 * Prefills the heap for the operands' files, then runs the checker.
 */
#include "cli/checker.h"
#include "cli/prefilled_heap.h"

#include <iostream>

int main(int argc, char **argv)
{
    prefillHeap(checkAllocationEstimate(argc, argv));
    return runChecker(argc, argv, std::cin, std::cout, std::cerr);
}

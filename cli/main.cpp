#include "cli/checker.h"

#include <iostream>

int main(int argc, char **argv)
{
    return runChecker(argc, argv, std::cin, std::cout, std::cerr);
}

#include "bench/bench_input.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

bool writeFile(const char *path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out)
        std::cerr << "pushtally-bench-input: cannot write " << path << '\n';
    return static_cast<bool>(out);
}

} // namespace

// Writes the long benchmark input as the shared data keeps its pairs: the level with LF line
// ends, the solution on one line ended by LF.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: pushtally-bench-input LEVEL_FILE SOLUTION_FILE\n";
        return 2;
    }
    const BenchInput input = longBenchInput();
    const bool written
        = writeFile(argv[1], input.level) && writeFile(argv[2], input.solution + '\n');
    return written ? 0 : 1;
}

#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One row of the shared data's index: a level, its solution and what the solution holds.
struct SharedPair
{
    std::string name;
    std::filesystem::path level;
    std::filesystem::path solution;
    long letters = 0;
    long pushes = 0;
};

inline std::filesystem::path sharedDataFolder()
{
    return PUSHTALLY_SHARED_DATA;
}

// Every pair of the index; empty when the shared folder is not beside the project.
inline std::vector<SharedPair> sharedPairs()
{
    std::vector<SharedPair> pairs;
    std::ifstream index(sharedDataFolder() / "index.tsv");
    std::string row;
    std::getline(index, row); // the header
    while (std::getline(index, row)) {
        std::istringstream columns(row);
        std::string name, rows, cols, boxes, letters, pushes;
        std::getline(columns, name, '\t');
        std::getline(columns, rows, '\t');
        std::getline(columns, cols, '\t');
        std::getline(columns, boxes, '\t');
        std::getline(columns, letters, '\t');
        std::getline(columns, pushes, '\t');
        const auto stem = sharedDataFolder() / "pairs" / name;
        pairs.push_back({name, stem.string() + ".xsb", stem.string() + ".lurd", std::stol(letters),
                         std::stol(pushes)});
    }
    return pairs;
}

inline std::string readWholeFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

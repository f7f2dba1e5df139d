#pragma once

#include "files/collection.h"

#include <iosfwd>
#include <string>
#include <vector>

struct CheckOptions;

struct CollectionFile
{
    std::string path; // as the command line gave it, "-" for standard input
    Collection collection;
};

// Checks every moves section of the files with the window's analysis, on options.jobs threads,
// and writes the report in the files' order: a table per file and a summary line, or one JSON
// line per moves section (and per board without one). Returns the checker's exit status: passed
// when every section is a valid solution that solves its level, failed when one is not. A file
// that holds no board and no moves gets a line on err and the status of an unreadable file,
// after the others are checked; when no file holds any, nothing is written to out.
int checkCollections(const std::vector<CollectionFile> &files, const CheckOptions &options,
                     std::ostream &out, std::ostream &err);

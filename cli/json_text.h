#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>
#include <string_view>

// Keys stay in the order the window shows the fields.
using ReportJson = nlohmann::ordered_json;

// The checker's JSON text. The reports are built as values of the library, but written out here,
// byte for byte as the library's json.dump(indent, ' ', false, error_handler_t::replace) writes
// them: the library escapes a string one character at a time through a UTF-8 decoder, and a
// solution of millions of letters is one string of a report.
//
// A string is written with its runs of characters that need no escape copied as they stand; the
// quote, the backslash and the control characters below U+0020 are escaped as \" \\ \b \t \n \f
// \r or \u00xx (lower-case hex). Texts reach the reports as valid UTF-8; should one not be, each
// maximal subpart of an ill-formed sequence is written as U+FFFD, as validUtf8 replaces it (which
// is what the library's replacing comes to). An indent below 0 puts the whole value on one line.
std::string dumpJson(const ReportJson &json, int indent = -1);

// A string written in the place of a value of the tree, which holds that place, so that a text of
// millions of characters is written from where it is kept instead of being copied into the tree.
struct TextInPlace
{
    const ReportJson *place = nullptr;
    std::string_view text;
};

// As dumpJson, written to a stream as it goes, so that a long report's text is not built first;
// the value at text.place, when there is one, is written as the string text.text.
void writeJson(std::ostream &out, const ReportJson &json, int indent = -1, TextInPlace text = {});

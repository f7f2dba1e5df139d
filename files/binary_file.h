#pragma once

#include <string_view>

// Whether a file's bytes are no text at all, such as a program, a picture or an archive: a NUL
// byte or another control character that text does not use stands among the other characters
// of a line. Text in any encoding counts as text, so that a collection written in Latin-1 or
// Windows-1252, whose accented titles are not UTF-8, still reads. The control characters that
// text may hold are those of typed and printed text (tab, line feed, vertical tab, form feed,
// carriage return, backspace and bell), escape, and the end-of-file mark that old DOS editors
// wrote (Ctrl+Z). A line of nothing but control characters and blanks is text too: some games
// part the collections of one file by a line holding a NUL, which reads as a blank line.
bool isBinary(std::string_view bytes);

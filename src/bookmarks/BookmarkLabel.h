#pragma once
// The parts of a bookmark label "<title> #<target>": the last '#' separates
// them, so a title may hold '#' itself.

#include <string>
#include <string_view>

// A decimal integer read the way atoi reads one (leading white space, an
// optional sign, digits up to the first other character, 0 when there are
// none); values beyond an int are clamped to its range.
int ReadLeadingInt(std::string_view text);

// The page number: the text after the last '#' read as above; a label without
// '#' is read whole.
int LabelPageNumber(const std::string& label);
// The text before the last '#' less the one blank that separates it from the
// target; a label without '#' is all title.
std::string LabelTitle(const std::string& label);
// From the last '#' to the end; empty for a bare '#' or a label without '#'.
std::string LabelTarget(const std::string& label);

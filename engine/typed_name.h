// The file name as the user gave it: typed or pasted into the window's name
// box, or passed on the command line. Both take it through here.
#pragma once

#include <string>

namespace lm {

// Leaves out the blanks (spaces, tabs) around the name, and the double
// quotes around it, as Explorer's 「パスのコピー」 and "open with" give it:
// from a leading quote to the next one. Code page 932 never has a quote or
// a blank as the second byte of a character, so bytes are compared singly.
std::string TypedName(const std::string& text);

}  // namespace lm

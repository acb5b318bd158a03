// How the profile reads its texts and numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace kivbase {

bool IsProfileBlank(char c);
std::string_view TrimProfileBlanks(std::string_view text);
std::string_view TrimTrailingProfileBlanks(std::string_view text);
// A trimmed value; one pair of matching single or double quotes around it is
// removed.
std::string_view ProfileValueOf(std::string_view raw);
// The number of a value as the target system reads it: leading blanks, one
// sign, decimal digits up to the first other character; no digits gives 0;
// the digits wrap at 2^32.
std::int32_t ParseProfileNumber(std::string_view text);

} // namespace kivbase

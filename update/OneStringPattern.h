// A text of a language module with one "%s" for a value, such as the update
// details dialog's "Last check for updates: %s". The text is translated, so
// it is never handed to printf as a format: the first "%s" takes the value,
// "%%" stands for "%", and every other "%" stays as it is.
#pragma once

#include <string>

std::string FillOneStringPattern(const std::string& pattern, const std::string& value);

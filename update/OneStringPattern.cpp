/*
 * Fills a text's placeholder in one pass from left to right, so a "%" inside the inserted value is
 * never expanded.
 */
#include "OneStringPattern.h"

std::string FillOneStringPattern(const std::string& pattern, const std::string& value) {
    std::string out;
    out.reserve(pattern.size() + value.size());
    bool bFilled = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            // With the value "5", "%s of %s, 10%%" becomes "5 of %s, 10%".
            if (next == '%' || (next == 's' && !bFilled)) {
                out += next == '%' ? std::string("%") : value;
                bFilled = bFilled || next == 's';
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

// A helper process of the password coding tests: for every line on its input
// it prints the coded form of that line in hex, or "error N".
#include <base/kivBase.h>

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const DWORD code = basCodeStringPassword(line.data());
        if (code != 0) {
            std::cout << "error " << code << std::endl;
            continue;
        }
        std::string hex;
        for (const unsigned char c : line) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", c);
            hex += digits;
        }
        std::cout << hex << std::endl;
    }
    return 0;
}

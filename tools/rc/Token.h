// One token of a resource script, with the place it came from.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, Directive, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // identifier or punctuation; cooked text of a string; body of a directive
    std::string raw;  // a string's characters between the quotes, escapes not applied
    std::int64_t value = 0; // value of a number
    int file = 0;           // index into the preprocessor's file names
    int line = 0;           // physical line, for messages
    int logicalLine = 0;    // line after joining backslash continuations; statements end with it

    bool Is(TokenKind k, const char* t) const { return kind == k && text == t; }
    bool IsPunct(const char* t) const { return Is(TokenKind::Punct, t); }
};

} // namespace rc

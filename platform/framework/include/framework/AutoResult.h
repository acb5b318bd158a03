// The result of an automation step: success, or a failure with a text that
// says what was expected and what was found.
#pragma once

#include <string>
#include <utility>

struct CAutoResult {
    bool ok = true;
    std::string error;
    // A failure that waiting cannot mend (a control on a page that is not
    // shown): a step that waits for its condition gives up at once.
    bool never = false;

    static CAutoResult Ok() { return {}; }
    static CAutoResult Fail(std::string text) { return {false, std::move(text)}; }
    static CAutoResult Never(std::string text) { return {false, std::move(text), true}; }
    explicit operator bool() const { return ok; }
};

// A result that carries a value on success.
template <typename T> struct CAutoValue : CAutoResult {
    T value{};

    CAutoValue() = default;
    CAutoValue(T v) : value(std::move(v)) {}
    CAutoValue(const CAutoResult& r) : CAutoResult(r) {}
};

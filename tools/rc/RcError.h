// The error that ends a compilation: thrown inside the compiler and caught at its
// entry points, so that no exception leaves the library.
#pragma once

#include <rc/Diagnostic.h>

#include <exception>

namespace rc {

struct CRcError : std::exception {
    Diagnostic diagnostic;
    explicit CRcError(Diagnostic d) : diagnostic(std::move(d)) {}
    const char* what() const noexcept override { return diagnostic.message.c_str(); }
};

} // namespace rc

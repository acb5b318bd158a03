// Joining a page address to a base address by the rules of URI references
// (RFC 3986, section 5): a full address stays itself, "//host/x" keeps only the
// scheme, "/x" replaces the path, "x" replaces the last segment of the path,
// "?q" the query and "#f" the fragment; "." and ".." segments are resolved.
// Nothing is escaped or unescaped: the texts are kept as written.
#pragma once

#include <optional>
#include <string>

namespace kivbase {

// The reference resolved against base, or nothing when the reference is not
// a full address itself and base is not one (no scheme) to resolve it against.
std::optional<std::string> ResolveUrlReference(const std::string& base,
                                               const std::string& reference);

} // namespace kivbase

/*
 * Resolves a reference by cutting texts into five parts, choosing each part of the result, and
 * joining them again. ResolveUrlReference splits the reference first, and the base only when the
 * reference has no scheme. Merge and RemoveDotSegments form the path, and Compose writes the
 * result. An absent part stays distinct from an empty one throughout, so a reference "?" clears
 * the base's query while "" keeps it.
 */
#include "UrlReference.h"

#include <cctype>

namespace kivbase {

namespace {

// The five parts of a reference; a part that is absent differs from one that
// is empty ("http://h?" has an empty query, "http://h" none).
struct SUrlParts {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

bool IsScheme(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// The split of RFC 3986 appendix B. A first part before ":" that is not a
// valid scheme name belongs to the path.
SUrlParts Split(const std::string& text) {
    SUrlParts parts;
    std::string rest = text;
    // The order matters: a fragment may hold "?", and a query may hold ":" or "/", so both are cut
    // off before the scheme and authority are sought.
    if (std::size_t hash = rest.find('#'); hash != std::string::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest.erase(hash);
    }
    if (std::size_t question = rest.find('?'); question != std::string::npos) {
        parts.query = rest.substr(question + 1);
        rest.erase(question);
    }
    if (std::size_t colon = rest.find(':'); colon != std::string::npos) {
        const std::string candidate = rest.substr(0, colon);
        if (candidate.find('/') == std::string::npos && IsScheme(candidate)) {
            parts.scheme = candidate;
            rest.erase(0, colon + 1);
        }
    }
    if (rest.starts_with("//")) {
        const std::size_t end = rest.find('/', 2);
        parts.authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        // The slash that ends the authority stays as the start of the path: "//h/x" gives "h" and
        // "/x", "//h" an empty path.
        rest.erase(0, end == std::string::npos ? rest.size() : end);
    }
    parts.path = rest;
    return parts;
}

// RFC 3986, section 5.2.4.
std::string RemoveDotSegments(std::string input) {
    std::string output;
    // Every pass shortens input, so the loop ends. "/a/b/../c" builds "/a/b", drops "/b" at "/../"
    // and ends as "/a/c"; a ".." with nothing left to drop is ignored.
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.erase(0, 3);
        } else if (input.starts_with("./")) {
            input.erase(0, 2);
        } else if (input.starts_with("/./")) {
            input.erase(0, 2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            // Size 3 is exactly "/..", which leaves a slash, so "/a/.." ends as "/".
            input = input.size() == 3 ? "/" : input.substr(3);
            const std::size_t last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            const std::size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input.erase(0, next == std::string::npos ? input.size() : next);
        }
    }
    return output;
}

// RFC 3986, section 5.2.3.
std::string Merge(const SUrlParts& base, const std::string& path) {
    if (base.authority && base.path.empty())
        return "/" + path;
    const std::size_t last = base.path.rfind('/');
    return last == std::string::npos ? path : base.path.substr(0, last + 1) + path;
}

// RFC 3986, section 5.3.
std::string Compose(const SUrlParts& parts) {
    std::string text;
    if (parts.scheme)
        text += *parts.scheme + ":";
    if (parts.authority)
        text += "//" + *parts.authority;
    text += parts.path;
    if (parts.query)
        text += "?" + *parts.query;
    if (parts.fragment)
        text += "#" + *parts.fragment;
    return text;
}

} // namespace

std::optional<std::string> ResolveUrlReference(const std::string& base,
                                               const std::string& reference) {
    const SUrlParts r = Split(reference);
    SUrlParts t;
    if (r.scheme) {
        t = r;
        t.path = RemoveDotSegments(r.path);
        return Compose(t);
    }
    const SUrlParts b = Split(base);
    if (!b.scheme)
        return std::nullopt;
    if (r.authority) {
        t.authority = r.authority;
        t.path = RemoveDotSegments(r.path);
        t.query = r.query;
    } else {
        // For "#f" or "?q" the base's path is taken as it stands, dot segments included.
        if (r.path.empty()) {
            t.path = b.path;
            t.query = r.query ? r.query : b.query;
        } else {
            t.path = RemoveDotSegments(r.path[0] == '/' ? r.path : Merge(b, r.path));
            t.query = r.query;
        }
        t.authority = b.authority;
    }
    t.scheme = b.scheme;
    t.fragment = r.fragment;
    return Compose(t);
}

} // namespace kivbase

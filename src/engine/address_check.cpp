/*
 * Decides whether an address may be opened and puts its scheme in lower case. openableAddress
 * checks the length, picks the rules by scheme, and passes the rest on: web addresses are split
 * into authority and path, store pages must begin with a listed prefix. Everything works on views
 * of the caller's text, and the first failed check refuses the whole address.
 */
#include "engine/address_check.h"

namespace straddle {

namespace {

// Plain ASCII ranges, so the answer doesn't depend on the locale and bytes of non-ASCII text fail.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }
// '%', '?' and '#' are absent because validPathQueryFragment handles them itself.
bool isPathCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/'; }

/// path-abempty [ "?" query ] [ "#" fragment ], percent-escapes complete.
bool validPathQueryFragment(std::string_view s) {
    bool inFragment = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // The length test comes first so that s[i + 2] is never read past the end: "%4" as the
            // last two characters is refused.
            if (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2])) return false;
            i += 2;
        } else if (c == '#') {
            // A second '#' is refused, while '?' may appear anywhere, also inside the query or
            // fragment.
            if (inFragment) return false;
            inFragment = true;
        } else if (c != '?' && !isPathCharacter(c)) {
            return false;
        }
    }
    return true;
}

/// A DNS name of letter-digit-hyphen labels; the host is what the address will reach, so the
/// looser forms a bare URI allows there (sub-delimiters, percent-escapes) are not taken.
bool validHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    // `<=` gives a trailing dot its turn: for "a." start becomes 2, the label is empty and the
    // name is refused.
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!isAlpha(c) && !isDigit(c) && c != '-') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

bool validIpv6Literal(std::string_view host) {
    // The shortest text let through is "[::]", four characters.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    int colons = 0;
    for (char c : host.substr(1, host.size() - 2)) {
        if (c == ':') ++colons;
        else if (!isHex(c) && c != '.') return false;
    }
    return colons >= 2;
}

bool validPort(std::string_view port) {
    // Five digits at most keep the value below 100000, so the sum can't overflow. An empty port
    // fails, so "host:" is refused.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (!isDigit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

/// host [ ":" port ]. There is no room for user information: "https://bank.example@elsewhere"
/// hides where the address really goes, and an '@' is no host character.
bool validAuthority(std::string_view authority) {
    size_t colon = authority.rfind(':');
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        // Colons inside the brackets belong to the address, so only one right after ']' starts a
        // port: "[::1]" has none, "[::1]:80" has it at index 5.
        colon = close + 1 < authority.size() ? close + 1 : std::string_view::npos;
        if (colon != std::string_view::npos && authority[colon] != ':') return false;
    }
    std::string_view host = authority.substr(0, colon);
    if (colon != std::string_view::npos && !validPort(authority.substr(colon + 1))) return false;
    if (host.empty()) return false;
    return host.front() == '[' ? validIpv6Literal(host) : validHostName(host);
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

/// Schemes are case-insensitive ("HTTPS://" is "https://"); `scheme` is given in lower case.
bool startsWithScheme(std::string_view s, std::string_view scheme) {
    if (s.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    return true;
}

bool validWebAddress(std::string_view afterSlashes) {
    // The host ends at the first of these even without a slash: "example.com?q=1" splits into
    // "example.com" and "?q=1".
    size_t end = afterSlashes.find_first_of("/?#");
    std::string_view authority = afterSlashes.substr(0, end);
    if (authority.empty() || !validAuthority(authority)) return false;
    return end == std::string_view::npos || validPathQueryFragment(afterSlashes.substr(end));
}

bool validStorePage(std::string_view afterSlashes) {
    // The check resumes at the prefix's own '?', so "details?id=abc" has "?id=abc" examined. These
    // prefixes are case-sensitive, unlike the scheme.
    for (std::string_view page : {"details?id=", "search?q=", "dev?id="})
        if (startsWith(afterSlashes, page)) return validPathQueryFragment(afterSlashes.substr(page.find('?')));
    return false;
}

}  // namespace

bool openableAddress(std::string_view address) {
    if (address.size() > kMaxOpenedAddress) return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithScheme(address, scheme)) return validWebAddress(address.substr(scheme.size()));
    if (startsWithScheme(address, "market://")) return validStorePage(address.substr(9));
    return false;
}

std::string openedForm(std::string_view address) {
    std::string out(address);
    for (char& c : out) {
        if (c == ':') break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace straddle

#pragma once
// Which addresses the game hands to the desktop's opener: well-formed absolute http and https
// addresses with a host, and store pages (market://details?id=…, market://search?q=… and a
// developer's page, market://dev?id=…), the scheme in any case, made
// only of the characters an address may hold (anything else must be percent-encoded), at most
// 2,048 bytes. Links come from saved settings and remote answers, so they are not trusted.

#include <string>
#include <string_view>

namespace straddle {

constexpr size_t kMaxOpenedAddress = 2048;

/// True when `address` may be opened.
bool openableAddress(std::string_view address);

/// An openable address as the opener gets it: the scheme in lower case, the rest as it was
/// (some handlers know only "https:", not "HTTPS:").
std::string openedForm(std::string_view address);

}  // namespace straddle

#pragma once
// libcurl, opened only when the remote settings come over HTTP(S) (engine/shared_library.h):
// it and its TLS, compression and name libraries are a third of what a launch would load.
// Desktop only: the browser fetches through the page.

#include <curl/curl.h>

#include <string>

#include "engine/shared_library.h"

#define STRADDLE_CURL_FUNCTIONS(X)                                                          \
    X(global_init, curl_global_init) X(easy_init, curl_easy_init) X(easy_setopt, curl_easy_setopt) \
    X(easy_perform, curl_easy_perform) X(easy_getinfo, curl_easy_getinfo)                 \
    X(easy_cleanup, curl_easy_cleanup) X(easy_strerror, curl_easy_strerror)

namespace straddle {

struct CurlFunctions {
    STRADDLE_CURL_FUNCTIONS(STRADDLE_LIBRARY_FIELD)
};

/// libcurl, loaded and globally initialised on the first call (make it before any transfer
/// thread starts: the global set-up is not thread-safe); null with the reason when it cannot be.
const CurlFunctions* curlFunctions(std::string& why);

}  // namespace straddle

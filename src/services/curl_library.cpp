/*
 * Opens libcurl at run time, binds the listed functions into a table and runs the global set-up;
 * the load succeeds only when that set-up does.
 */
#include "services/curl_library.h"

namespace straddle {

namespace {
bool loadCurl(CurlFunctions& table, std::string& why) {
    void* library = openLibrary("libcurl.so.4", why);
    if (!library) return false;
    STRADDLE_CURL_FUNCTIONS(STRADDLE_LIBRARY_BIND)
    if (table.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) return true;
    why = "libcurl would not initialise";
    return false;
}
}  // namespace

const CurlFunctions* curlFunctions(std::string& why) { return loadedOnce<CurlFunctions, loadCurl>(why); }

}  // namespace straddle

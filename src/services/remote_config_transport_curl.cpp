// The desktop's transport: the fetch runs on a worker thread with libcurl, and the frame loop
// takes its outcome on the next frame pump after it finished.
#include <curl/curl.h>

#include "services/remote_config_client.h"
#include "services/remote_config_internal.h"

namespace straddle {

namespace {

// Passed to both callbacks as their user pointer. It lives on download()'s stack, which is enough
// because the transfer blocks there until it ends.
struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool tooBig = false;
    std::atomic<bool>* abort;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // With a cap of 65536 and 65000 bytes held, a chunk of 600 would make 65600, so it is refused
    // whole and the body stays at 65000.
    if (t->body->size() + n > t->maxBytes) {
        t->tooBig = true;
        return 0;  // ends the transfer with a write error
    }
    t->body->append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

}  // namespace

void RemoteConfigClient::fetch() {
    // running_ stays true until pump() has taken the outcome, not just until the thread ends, so
    // no second worker can overwrite an outcome still waiting.
    if (running_) return;
    // Assigning to a thread object that is still joinable would terminate the program.
    if (worker_.joinable()) worker_.join();  // finished already: its outcome was delivered
    running_ = true;
    worker_ = std::thread([this, types = declaredRemoteTypes()] {
        FetchOutcome outcome = work(types);
        // Locked only for the hand-over, so a slow transfer never holds up pump() on the frame
        // loop.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = std::move(outcome);
    });
}

void RemoteConfigClient::pump() {
    std::optional<FetchOutcome> outcome;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap leaves finished_ empty, so an outcome is delivered once, and the lock is
        // released before any subscriber runs.
        outcome.swap(finished_);
    }
    if (!outcome) return;
    // Cleared before delivery, so a subscriber may call fetch() again from its handler.
    running_ = false;
    deliverFetchOutcome(std::move(*outcome));
}

bool RemoteConfigClient::download(std::string& body, std::string& why) {
    // The static runs the global set-up once per process, at the first download.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)curlReady;
    CURL* curl = curl_easy_init();
    if (!curl) {
        why = "cannot start a transfer";
        return false;
    }
    Transfer transfer{&body, timeouts_.maxBytes, false, &abort_};
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, source_.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts_.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeouts_.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts_.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Turns a status of 400 or more into CURLE_HTTP_RETURNED_ERROR, which the reasons below report
    // by number.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(timeouts_.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Needed for onProgress() to be called at all.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "straddle/" STRADDLE_VERSION);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status belongs to the handle, so it is read before the cleanup frees it.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (rc == CURLE_OK) return true;
    // Covers both ways of exceeding the cap: bytes counted by onData() and a size announced by the
    // server.
    if (transfer.tooBig || rc == CURLE_FILESIZE_EXCEEDED)
        why = "answer larger than " + std::to_string(timeouts_.maxBytes) + " bytes";
    else if (rc == CURLE_HTTP_RETURNED_ERROR)
        why = "HTTP status " + std::to_string(status);
    else if (rc == CURLE_ABORTED_BY_CALLBACK)
        why = "fetch abandoned";
    else
        why = std::string(curl_easy_strerror(rc)) + (errors[0] ? std::string(": ") + errors : "");
    return false;
}

}  // namespace straddle

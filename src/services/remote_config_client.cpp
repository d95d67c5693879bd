/*
 * Fetches a settings answer, checks it and makes it the set of values the game reads. A fetch
 * copies the declared types and runs work(), which gets the text over HTTP(S) or from a file,
 * validates it and falls back to the cache when either step fails. The result waits in outcome_
 * until the answer gate calls deliver(), which swaps in the new values and then calls the
 * subscribers. The platform functions at the end touch only the shared ClientState, so values and
 * subscriptions do not depend on a client being alive. That state has no lock: the desktop's
 * worker thread gets its own copy of the types and must never call state().
 */
#include "services/remote_config_client.h"

#ifdef __EMSCRIPTEN__
#include "services/remote_config_transport_web.h"
#else
#include "services/curl_library.h"
#endif

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/file_replace.h"
#include "platform/engine.h"

namespace straddle {

using json = nlohmann::json;
using RemoteConfig::Origin;
using RemoteConfig::ValueType;
namespace fs = std::filesystem;

namespace {

// The client that RemoteConfig::fetch() uses: the one constructed last. Null before the first is
// made and after that one ends.
RemoteConfigClient* gCurrent = nullptr;

/// What the game sees; frame-loop thread only.
struct ClientState {
    // Ordered by id, so handlers run in the order they subscribed.
    std::map<int, RemoteConfig::FetchCompleted> subscribers;
    // Only ever counts up, so an id is not handed out again after its handler is removed.
    int nextSubscription = 1;
    TypeDeclarations types;
    // Replaced as a whole by each delivery, never merged. Empty until the first one, so every
    // reader gets its fallback.
    json values = json::object();
};
ClientState& state() {
    static ClientState s;
    return s;
}

// Completes the phrase "is not ..." in validateAnswer's messages.
const char* typeName(ValueType t) {
    switch (t) {
        case ValueType::Bool: return "a boolean";
        case ValueType::Int: return "a whole number";
        case ValueType::Float: return "a number";
        case ValueType::String: return "a text";
    }
    return "?";
}

// The unsigned case comes first because is_number_integer() is also true for unsigned values, and
// reading a huge one as int64 would wrap: 18446744073709551615 would turn into -1 and pass.
// 2147483647 is accepted, 2147483648 is not, and 3.0 is refused because it is stored as a
// floating-point number.
bool isInt32(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (!v.is_number_integer()) return false;
    auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

// A whole number satisfies Float, but 3.0 does not satisfy Int.
bool hasType(const json& v, ValueType t) {
    switch (t) {
        case ValueType::Bool: return v.is_boolean();
        case ValueType::Int: return isInt32(v);
        case ValueType::Float: return v.is_number();
        case ValueType::String: return v.is_string();
    }
    return false;
}

/// Deeper nesting than any settings answer needs is refused before parsing.
bool nestingWithin(const std::string& text, int limit) {
    // Counts open brackets without matching their kinds; malformed text is left for the parser to
    // refuse. With a limit of 16, the 17th bracket open at once fails.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets inside texts are not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') --depth;
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// What the libcurl callbacks need during one download. It owns nothing: the body is the caller's
// and the flag is the client's abort_.
struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool tooBig = false;
    std::atomic<bool>* abort;
};

// Refuses a chunk whole if it would pass the limit: with 60000 bytes held and a limit of 65536,
// another 6000 are not appended. This also covers answers whose length the server did not
// announce. tooBig lets download() tell this from other write errors.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body->size() + n > t->maxBytes) {
        t->tooBig = true;
        return 0;  // ends the transfer with a write error
    }
    t->body->append(data, n);
    return n;
}

// A nonzero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. The client's
// destructor sets the flag from the other thread.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}
#endif

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Size and nesting are checked before parsing, so an oversized text is never parsed. Only a fault
// of the whole answer returns nothing and sets `why`; a bad key is just removed. With "a" declared
// Int, {"a":1.5,"b":[1],"c":true} comes back as {"c":true}.
std::optional<json> validateAnswer(const std::string& text, const TypeDeclarations& types, size_t maxBytes,
                                   std::string& why, std::vector<std::string>* absentKeys) {
    if (text.size() > maxBytes) {
        why = "answer larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    if (!nestingWithin(text, 16)) {
        why = "answer nested too deeply";
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad text gives a discarded value instead.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "answer is not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "answer is not a JSON object";
        return std::nullopt;
    }
    // One key of the wrong type must not cost the rest of the answer: it reads as absent, so the
    // game takes that key's default, and says so.
    for (auto it = j.begin(); it != j.end();) {
        std::string problem;
        // An undeclared key is kept as long as its value is plain; null, arrays and objects are
        // dropped whether declared or not.
        auto declared = types.find(it.key());
        if (!it->is_boolean() && !it->is_number() && !it->is_string())
            problem = "is not a boolean, number or text";
        else if (declared != types.end() && !hasType(*it, declared->second))
            problem = std::string("is not ") + typeName(declared->second);
        if (problem.empty()) {
            ++it;
            continue;
        }
        // The key must be read before the erase below, which invalidates this iterator and returns
        // the next one.
        if (absentKeys) absentKeys->push_back("\"" + it.key() + "\" " + problem);
        it = j.erase(it);
    }
    return j;
}

RemoteConfigClient::RemoteConfigClient(std::string source, std::string dataDir, RemoteTimeouts timeouts,
                                       AnswerGate& gate)
    : source_(std::move(source)), dataDir_(std::move(dataDir)), timeouts_(timeouts), gate_(gate) {
#ifndef __EMSCRIPTEN__
    // Loaded here, on the frame-loop thread before any transfer thread, and only for HTTP(S):
    // a file or no source never pays for libcurl. A failure is reported by the fetch itself.
    std::string unused;
    if (startsWith(source_, "http://") || startsWith(source_, "https://")) curlFunctions(unused);
#endif
    gCurrent = this;
}

// The gate's callbacks and the job both hold `this`, so the ticket is withdrawn and the job waited
// for before the members go. The abort flag is set before the wait; otherwise the wait could last
// for the whole transfer timeout.
RemoteConfigClient::~RemoteConfigClient() {
    if (gCurrent == this) gCurrent = nullptr;
    abort_ = true;
    if (ticket_) gate_.withdraw(ticket_);
    if (job_) job_->wait();
}

RemoteConfigClient* RemoteConfigClient::current() { return gCurrent; }

// Empty without a data directory, which turns off both reading and writing the cache.
std::string RemoteConfigClient::cachePath() const {
    return dataDir_.empty() ? std::string() : (fs::path(dataDir_) / "remote-config.json").string();
}

#ifdef __EMSCRIPTEN__
// The browser: no thread. The page's fetch answers between frames; the gate hands the outcome
// over on the same frame as the desktop's, and work() makes it with the same checks and cache.
void RemoteConfigClient::fetch() {
    if (ticket_) return;
    bool http = startsWith(source_, "http://") || startsWith(source_, "https://");
    if (http) WebFetch::start(this, source_, timeouts_);
    // A file source or no source counts as ready at once. The types are copied now, so a
    // declaration made while the fetch is under way does not affect it.
    ticket_ = gate_.expect({[this, http] { return !http || WebFetch::landed(this); }, {},
                            [this, types = state().types] {
                                outcome_ = work(types);
                                deliver();
                            }});
}

bool RemoteConfigClient::download(std::string& body, std::string& why) {
    return WebFetch::take(this, timeouts_.maxBytes, body, why);
}
#else
void RemoteConfigClient::fetch() {
    if (ticket_) return;
    job_.reset();  // finished already: its outcome was delivered
    // The types are copied here, on the frame-loop thread, because the job may not touch state().
    // The job writes outcome_, and deliver() reads it only after the gate has seen the job done.
    job_ = std::make_shared<BackgroundJob>([this, types = state().types] { outcome_ = work(types); });
    ticket_ = gate_.expect(answerOf(job_, [this] { deliver(); }));
}
#endif

void RemoteConfigClient::deliver() {
    // Cleared before the handlers run, so that a handler may start the next fetch.
    ticket_ = 0;
    // Moved to a local for the same reason: a fetch started by a handler writes outcome_ again
    // while this one is still being handed out.
    FetchOutcome outcome = std::move(outcome_);
    if (!outcome.error.empty()) Log::error("remote-config: fetch failed: " + outcome.error);
    if (!outcome.cacheError.empty()) Log::error("remote-config: the answer is used but not kept: " + outcome.cacheError);
    for (auto& key : outcome.absentKeys) Log::error("remote-config: " + key + "; read as absent (its default)");
    // Set before the handlers are called, so they already read the new values. A failed fetch with
    // no usable cache puts an empty object here, and earlier values are gone.
    state().values = std::move(outcome.values);
    RemoteConfig::FetchResponse response{outcome.origin};
    auto subscribers = state().subscribers;  // a handler may unsubscribe
    for (auto& [id, handler] : subscribers)
        if (handler) handler(response);
}

// Touches no game state, since on the desktop it runs on the worker thread. The origin stays
// Default unless a fresh or cached answer passes validation.
FetchOutcome RemoteConfigClient::work(TypeDeclarations types) {
    FetchOutcome out;
    if (source_.empty()) return out;  // nothing configured: defaults, and no complaint
    std::string body, why;
    bool fetched = startsWith(source_, "http://") || startsWith(source_, "https://") ? download(body, why)
                   : source_.find("://") != std::string::npos && !startsWith(source_, "file://")
                       ? (why = "unsupported address " + source_, false)
                       : readFile(startsWith(source_, "file://") ? source_.substr(7) : source_, body, why);
    if (fetched) {
        if (auto values = validateAnswer(body, types, timeouts_.maxBytes, why, &out.absentKeys)) {
            // The bytes as they came, so that the cache passes the same checks the answer did
            // (written back from the parsed values, 1e5 would grow to 100000.0).
            writeCache(body, out.cacheError);
            out.origin = Origin::Remote;
            out.values = std::move(*values);
            return out;
        }
    }
    // Reached when nothing could be fetched and also when the fetched text was refused; `why`
    // holds the reason in both cases.
    out.error = why;
    std::string cacheWhy;
    out.absentKeys.clear();
    // A missing cache leaves cacheWhy empty, so the error line mentions the cache only when there
    // is one that cannot be used.
    if (auto cached = readCache(types, cacheWhy)) {
        out.origin = Origin::Cached;
        out.values = std::move(*cached);
    } else if (!cacheWhy.empty()) {
        out.error += "; cache unusable: " + cacheWhy;
    }
    return out;
}

#ifndef __EMSCRIPTEN__
bool RemoteConfigClient::download(std::string& body, std::string& why) {
    // The constructor has already made the first, initialising call on the frame-loop thread. This
    // one gets the functions, or the reason to report.
    const CurlFunctions* lib = curlFunctions(why);
    if (!lib) return false;
    CURL* curl = lib->easy_init();
    if (!curl) {
        why = "cannot start a transfer";
        return false;
    }
    // Lives on this stack frame, which is enough because easy_perform blocks until the transfer is
    // over.
    Transfer transfer{&body, timeouts_.maxBytes, false, &abort_};
    char errors[CURL_ERROR_SIZE] = {};
    lib->easy_setopt(curl, CURLOPT_URL, source_.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Limits redirects as well, so a server cannot send the fetch on to another scheme such as
    // file.
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Keeps libcurl from using signals for its timeouts, which does not work well with several
    // threads.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts_.connectSeconds);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT, timeouts_.totalSeconds);
    // Together with the next option: slower than 1 byte per second for stallSeconds ends the
    // transfer.
    lib->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts_.stallSeconds);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Turns a status of 400 or above into an error; without it the body of an error page would be
    // taken as the answer.
    lib->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(timeouts_.maxBytes));
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // The progress callback is off by default. Without this line the abort flag would never be
    // looked at.
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    lib->easy_setopt(curl, CURLOPT_USERAGENT, "straddle/" STRADDLE_VERSION);
    CURLcode rc = lib->easy_perform(curl);
    long status = 0;
    // Must come before the cleanup, which frees the handle.
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib->easy_cleanup(curl);
    if (rc == CURLE_OK) return true;
    // tooBig is tested first because onData's refusal reaches here as a plain write error.
    if (transfer.tooBig || rc == CURLE_FILESIZE_EXCEEDED)
        why = "answer larger than " + std::to_string(timeouts_.maxBytes) + " bytes";
    else if (rc == CURLE_HTTP_RETURNED_ERROR)
        why = "HTTP status " + std::to_string(status);
    else if (rc == CURLE_ABORTED_BY_CALLBACK)
        why = "fetch abandoned";
    else
        why = std::string(lib->easy_strerror(rc)) + (errors[0] ? std::string(": ") + errors : "");
    return false;
}
#endif

bool RemoteConfigClient::readFile(const std::string& path, std::string& body, std::string& why) {
    std::error_code ec;
    // Also fails for a missing file. Checking the size first avoids loading a file that would be
    // refused anyway.
    auto size = fs::file_size(path, ec);
    if (ec) {
        why = "cannot read " + path;
        return false;
    }
    if (size > timeouts_.maxBytes) {
        why = "answer larger than " + std::to_string(timeouts_.maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in && !in.eof()) {
        why = "cannot read " + path;
        return false;
    }
    body = s.str();
    return true;
}

// Having no data directory is not a failure: `why` stays empty and nothing is logged.
void RemoteConfigClient::writeCache(const std::string& body, std::string& why) {
    std::string path = cachePath();
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    replaceFile(path, body, why);  // a failure keeps the old cache; the answer is used all the same
}

std::optional<json> RemoteConfigClient::readCache(const TypeDeclarations& types, std::string& why) {
    std::string path = cachePath();
    std::error_code ec;
    // No cache yet is not an error, so `why` is left empty; work() relies on that. A cache that
    // exists is checked against the types declared now, not those in force when it was written.
    if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
    std::string body;
    if (!readFile(path, body, why)) return std::nullopt;
    // Keys of the wrong type were named when the answer came; here they only read as absent again.
    return validateAnswer(body, types, timeouts_.maxBytes, why);
}

// ------------------------------------------------------------------ platform side

namespace RemoteConfig {

int subscribeFetchCompleted(FetchCompleted handler) {
    int id = state().nextSubscription++;
    state().subscribers[id] = std::move(handler);
    return id;
}

// An unknown or already removed id is ignored. A handler removed during a delivery may still be
// called in that round, which walks a copy.
void unsubscribeFetchCompleted(int subscription) { state().subscribers.erase(subscription); }

// Declaring a key again replaces its type. It takes effect with the next fetch started; values
// already in use are not checked again.
void declare(std::string_view key, ValueType type) { state().types[std::string(key)] = type; }

// The attributes are not used. Without a client nothing happens, and the subscribers are not
// called.
void fetch(const Attributes&, const Attributes&) {
    if (auto* c = RemoteConfigClient::current()) c->fetch();
}

namespace AppConfig {
namespace {
// The pointer leads into the current values and is good only until the next delivery replaces
// them, so the getters copy the value out at once.
const json* find(std::string_view key) {
    auto& values = state().values;
    auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}
}  // namespace

// True for a value of any type, so a getter of another type may still return its fallback.
bool has(std::string_view key) { return find(key) != nullptr; }
// The getters check the type themselves, because an undeclared key can hold any plain value.
bool getBool(std::string_view key, bool fallback) {
    const json* v = find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}
// Never rounds or clamps: 3.0 and 2147483648 both give the fallback.
std::int32_t getInt(std::string_view key, std::int32_t fallback) {
    const json* v = find(key);
    return v && isInt32(*v) ? static_cast<std::int32_t>(v->get<std::int64_t>()) : fallback;
}
// Accepts whole numbers too, so 2 reads as 2.0.
float getFloat(std::string_view key, float fallback) {
    const json* v = find(key);
    return v && v->is_number() ? v->get<float>() : fallback;
}
std::string getString(std::string_view key, std::string_view fallback) {
    const json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}
}  // namespace AppConfig

}  // namespace RemoteConfig

}  // namespace straddle

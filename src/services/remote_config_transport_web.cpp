/*
 * Runs the browser's fetch for a client and holds the answer until it is collected. start() opens
 * an entry keyed by the client, the browser's callback fills it, landed() reports that, and take()
 * removes it and hands over the body or the reason.
 */
#include "services/remote_config_transport_web.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <map>

namespace straddle::WebFetch {

namespace {

struct Pending {
    bool landed = false, ok = false;
    std::string body, why;
};
std::map<const RemoteConfigClient*, Pending>& pending() {
    static std::map<const RemoteConfigClient*, Pending> p;
    return p;
}

void finished(emscripten_fetch_t* f, bool ok) {
    // Without an entry for the client the answer is dropped, but the fetch is closed either way.
    auto it = pending().find(static_cast<const RemoteConfigClient*>(f->userData));
    if (it != pending().end()) {
        Pending& p = it->second;
        p.landed = true;
        p.ok = ok;
        // Copied because closing the fetch below frees its data.
        if (ok) p.body.assign(f->data, static_cast<size_t>(f->numBytes));
        else if (f->status == 0) p.why = "no answer from the server (network error, timeout, or refused by the page's origin rules)";
        else p.why = "HTTP status " + std::to_string(f->status);
    }
    emscripten_fetch_close(f);
}

void onSuccess(emscripten_fetch_t* f) { finished(f, f->status >= 200 && f->status < 300); }
void onError(emscripten_fetch_t* f) { finished(f, false); }

}  // namespace

void start(const RemoteConfigClient* client, const std::string& address, const RemoteTimeouts& timeouts) {
    pending()[client] = Pending{};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds become milliseconds, so the default 10 gives 10000; the connect and stall limits are
    // not passed on.
    attr.timeoutMSecs = static_cast<unsigned long>(timeouts.totalSeconds * 1000);
    attr.userData = const_cast<RemoteConfigClient*>(client);
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    emscripten_fetch(&attr, address.c_str());
}

bool landed(const RemoteConfigClient* client) {
    auto it = pending().find(client);
    return it != pending().end() && it->second.landed;
}

bool take(const RemoteConfigClient* client, size_t maxBytes, std::string& body, std::string& why) {
    auto it = pending().find(client);
    if (it == pending().end()) {
        why = "no fetch under way";
        return false;
    }
    // Taken out before the checks, so a refused answer is forgotten too and a second call finds no
    // fetch.
    Pending p = std::move(it->second);
    pending().erase(it);
    if (!p.ok) {
        why = p.why;
        return false;
    }
    if (p.body.size() > maxBytes) {
        why = "answer larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    body = std::move(p.body);
    return true;
}

}  // namespace straddle::WebFetch

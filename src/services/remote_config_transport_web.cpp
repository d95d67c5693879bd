// The browser's transport: the fetch goes through emscripten's fetch API (the page's own
// fetch, so the browser checks certificates and the page's origin rules apply), answers land
// between frames, and the web gate decides on which frame the game hears of them.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

#include "engine/runtime.h"
#include "services/remote_config_client.h"
#include "services/remote_config_internal.h"
#include "services/web_gate.h"

namespace straddle {

namespace {

/// What the browser answered for a client's current fetch.
struct Pending {
    int ticket = 0;
    TypeDeclarations types;
    bool ok = false;
    std::string body, why;
};
std::map<const RemoteConfigClient*, Pending>& pending() {
    static std::map<const RemoteConfigClient*, Pending> p;
    return p;
}

bool isHttp(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

long long frameNow() { return Runtime::current() ? Runtime::current()->frameNumber() : 0; }

void landed(emscripten_fetch_t* f, bool ok) {
    auto* client = static_cast<const RemoteConfigClient*>(f->userData);
    auto it = pending().find(client);
    if (it != pending().end()) {
        Pending& p = it->second;
        p.ok = ok;
        if (ok) p.body.assign(f->data, static_cast<size_t>(f->numBytes));
        else if (f->status == 0) p.why = "no answer from the server (network error, timeout or refused by the page's origin rules)";
        else p.why = "HTTP status " + std::to_string(f->status);
        WebGate::arrived(p.ticket);
    }
    emscripten_fetch_close(f);
}

void onSuccess(emscripten_fetch_t* f) { landed(f, f->status >= 200 && f->status < 300); }
void onError(emscripten_fetch_t* f) { landed(f, false); }

}  // namespace

void RemoteConfigClient::fetch() {
    if (running_) return;
    running_ = true;
    Pending& p = pending()[this];
    p = Pending{};
    p.types = declaredRemoteTypes();
    p.ticket = WebGate::expect(frameNow());
    if (!isHttp(source_)) {
        WebGate::arrived(p.ticket);  // a file in the page's own file system, or nothing: read on delivery
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeouts_.totalSeconds * 1000);
    attr.userData = this;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    emscripten_fetch(&attr, source_.c_str());
}

void RemoteConfigClient::pump() {
    auto it = pending().find(this);
    if (!running_ || it == pending().end() || !WebGate::ready(it->second.ticket, frameNow())) return;
    WebGate::forget(it->second.ticket);
    FetchOutcome outcome = work(it->second.types);  // the same checks, cache and origins as the desktop
    pending().erase(it);
    running_ = false;
    deliverFetchOutcome(std::move(outcome));
}

bool RemoteConfigClient::download(std::string& body, std::string& why) {
    Pending& p = pending()[this];
    if (!p.ok) {
        why = p.why;
        return false;
    }
    if (p.body.size() > timeouts_.maxBytes) {
        why = "answer larger than " + std::to_string(timeouts_.maxBytes) + " bytes";
        return false;
    }
    body = std::move(p.body);
    return true;
}

}  // namespace straddle

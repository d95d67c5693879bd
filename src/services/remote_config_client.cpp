#include "services/remote_config_client.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/engine.h"
#include "services/remote_config_internal.h"

namespace straddle {

using json = nlohmann::json;
using RemoteConfig::Origin;
using RemoteConfig::ValueType;
namespace fs = std::filesystem;

namespace {

RemoteConfigClient* gCurrent = nullptr;

/// What the game sees; frame-loop thread only.
struct ClientState {
    std::map<int, RemoteConfig::FetchCompleted> subscribers;
    int nextSubscription = 1;
    TypeDeclarations types;
    json values = json::object();
};
ClientState& state() {
    static ClientState s;
    return s;
}

const char* typeName(ValueType t) {
    switch (t) {
        case ValueType::Bool: return "a boolean";
        case ValueType::Int: return "a whole number";
        case ValueType::Float: return "a number";
        case ValueType::String: return "a text";
    }
    return "?";
}

bool isInt32(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (!v.is_number_integer()) return false;
    auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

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
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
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

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<json> validateAnswer(const std::string& text, const TypeDeclarations& types, size_t maxBytes,
                                   std::string& why) {
    if (text.size() > maxBytes) {
        why = "answer larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    if (!nestingWithin(text, 16)) {
        why = "answer nested too deeply";
        return std::nullopt;
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "answer is not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "answer is not a JSON object";
        return std::nullopt;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
            why = "value of \"" + key + "\" is not a boolean, number or text";
            return std::nullopt;
        }
        auto it = types.find(key);
        if (it != types.end() && !hasType(value, it->second)) {
            why = "value of \"" + key + "\" is not " + typeName(it->second);
            return std::nullopt;
        }
    }
    return j;
}

RemoteConfigClient::RemoteConfigClient(std::string source, std::string dataDir, RemoteTimeouts timeouts)
    : source_(std::move(source)), dataDir_(std::move(dataDir)), timeouts_(timeouts) {
    gCurrent = this;
}

RemoteConfigClient::~RemoteConfigClient() {
    if (gCurrent == this) gCurrent = nullptr;
    abort_ = true;
    if (worker_.joinable()) worker_.join();
}

RemoteConfigClient* RemoteConfigClient::current() { return gCurrent; }

std::string RemoteConfigClient::cachePath() const {
    return dataDir_.empty() ? std::string() : (fs::path(dataDir_) / "remote-config.json").string();
}

TypeDeclarations declaredRemoteTypes() { return state().types; }

void deliverFetchOutcome(FetchOutcome outcome) {
    if (!outcome.error.empty()) Log::error("remote-config: fetch failed: " + outcome.error);
    state().values = std::move(outcome.values);
    RemoteConfig::FetchResponse response{outcome.origin};
    auto subscribers = state().subscribers;  // a handler may unsubscribe
    for (auto& [id, handler] : subscribers)
        if (handler) handler(response);
}

FetchOutcome RemoteConfigClient::work(TypeDeclarations types) {
    FetchOutcome out;
    if (source_.empty()) return out;  // nothing configured: defaults, and no complaint
    std::string body, why;
    bool fetched = startsWith(source_, "http://") || startsWith(source_, "https://") ? download(body, why)
                   : source_.find("://") != std::string::npos && !startsWith(source_, "file://")
                       ? (why = "unsupported address " + source_, false)
                       : readFile(startsWith(source_, "file://") ? source_.substr(7) : source_, body, why);
    if (fetched) {
        if (auto values = validateAnswer(body, types, timeouts_.maxBytes, why)) {
            writeCache(*values);
            out.origin = Origin::Remote;
            out.values = std::move(*values);
            return out;
        }
    }
    out.error = why;
    std::string cacheWhy;
    if (auto cached = readCache(types, cacheWhy)) {
        out.origin = Origin::Cached;
        out.values = std::move(*cached);
    } else if (!cacheWhy.empty()) {
        out.error += "; cache unusable: " + cacheWhy;
    }
    return out;
}

bool RemoteConfigClient::readFile(const std::string& path, std::string& body, std::string& why) {
    std::error_code ec;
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

void RemoteConfigClient::writeCache(const json& values) {
    std::string path = cachePath();
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << values.dump();
        if (!out) return;  // the old cache stays as it was
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

std::optional<json> RemoteConfigClient::readCache(const TypeDeclarations& types, std::string& why) {
    std::string path = cachePath();
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
    std::string body;
    if (!readFile(path, body, why)) return std::nullopt;
    return validateAnswer(body, types, timeouts_.maxBytes, why);
}

// ------------------------------------------------------------------ platform side

namespace RemoteConfig {

int subscribeFetchCompleted(FetchCompleted handler) {
    int id = state().nextSubscription++;
    state().subscribers[id] = std::move(handler);
    return id;
}

void unsubscribeFetchCompleted(int subscription) { state().subscribers.erase(subscription); }

void declare(std::string_view key, ValueType type) { state().types[std::string(key)] = type; }

void fetch(const Attributes&, const Attributes&) {
    if (auto* c = RemoteConfigClient::current()) c->fetch();
}

namespace AppConfig {
namespace {
const json* find(std::string_view key) {
    auto& values = state().values;
    auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}
}  // namespace

bool has(std::string_view key) { return find(key) != nullptr; }
bool getBool(std::string_view key, bool fallback) {
    const json* v = find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}
std::int32_t getInt(std::string_view key, std::int32_t fallback) {
    const json* v = find(key);
    return v && isInt32(*v) ? static_cast<std::int32_t>(v->get<std::int64_t>()) : fallback;
}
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

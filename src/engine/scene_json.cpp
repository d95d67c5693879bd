/*
 * Turns the text of scene and prefab files into JSON, and JSON keys into typed engine values. A
 * full read goes from the size check through a block-wise read to parseJsonText; a header read
 * streams the file into a watcher that can end the parse early. These free functions return false
 * with a reason that lacks the file name, which the caller adds. CheckedReader works on the parsed
 * tree instead and appends complete messages to the caller's error list.
 */
#include "engine/scene_json.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace straddle {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Asks for the size with an error code, so a missing file becomes a message instead of an
// exception. A file of exactly kMaxSceneFileBytes still passes.
bool checkSize(const std::string& path, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) { error = "cannot read the file"; return false; }
    if (size > kMaxSceneFileBytes) { error = "file too large (" + std::to_string(size) + " bytes)"; return false; }
    return true;
}

std::string wantedWhole(int min, int max) {
    return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

/// Watches the top level of a scene file for "name" and "buildIndex" and stops the parse as soon
/// as both are known, so the objects that follow are never read.
class HeaderWatcher {
public:
    // Which top-level key was read last and still waits for its value; found() and integer() set
    // it back to None once the value arrives.
    enum class Want { None, Name, Index };
    SceneHeader header;
    bool haveName = false, haveIndex = false;
    std::string nameProblem, indexProblem;  ///< set when the key holds the wrong kind
    bool notAnObject = false, stopped = false, broken = false;
    std::string parseError;

    // A key is settled by a good value or by one of the wrong kind, so a file with a numeric name
    // and a valid index also ends the parse.
    bool done() const { return (haveName || !nameProblem.empty()) && (haveIndex || !indexProblem.empty()); }

    bool null() { return scalar("null", nullptr); }
    bool boolean(bool) { return scalar("true or false", nullptr); }
    bool number_integer(json::number_integer_t v) { return integer(static_cast<long double>(v), std::to_string(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return integer(static_cast<long double>(v), std::to_string(v)); }
    // The token's own text is passed on, so a build index of 1.0 is refused as "found 1.0"
    // although its value is whole.
    bool number_float(json::number_float_t, const std::string& s) { return scalar(s, nullptr); }
    bool string(std::string& s) { return scalar("a string", &s); }
    bool binary(json::binary_t&) { return scalar("binary", nullptr); }
    bool start_object(std::size_t) { return open("an object"); }
    bool start_array(std::size_t) { return open("an array"); }
    bool end_object() { --depth_; return true; }
    bool end_array() { --depth_; return true; }
    // Depth 1 is inside the outermost object. Keys of nested objects, such as a game object's own
    // name, arrive at depth 2 or more and leave want_ alone.
    bool key(std::string& k) {
        if (depth_ == 1) want_ = k == "name" ? Want::Name : k == "buildIndex" ? Want::Index : Want::None;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        broken = true;
        parseError = e.what();
        return false;
    }

private:
    bool open(const char* kind) {
        if (depth_ == 0 && std::string_view(kind) != "an object") {
            notAnObject = true;
            return stop();
        }
        // Recorded before depth_ goes up, because the container is itself the value of a depth 1
        // key: for "name": [] nameProblem becomes "found an array".
        if (depth_ == 1) found(kind, nullptr);
        ++depth_;
        return done() ? stop() : true;
    }
    bool scalar(const std::string& kind, std::string* text) {
        if (depth_ == 0) {
            notAnObject = true;
            return stop();
        }
        if (depth_ == 1) found(kind, text);
        return done() ? stop() : true;
    }
    // An integer is accepted as the value of buildIndex only; anywhere else it counts as a plain
    // scalar. 2147483647 is stored, while 2147483648 and -1 become indexProblem.
    bool integer(long double v, const std::string& shown) {
        if (depth_ == 1 && want_ == Want::Index) {
            if (v >= 0 && v <= std::numeric_limits<int>::max()) {
                header.buildIndex = static_cast<int>(v);
                haveIndex = true;
            } else {
                indexProblem = "found " + shown;
            }
            want_ = Want::None;
            return done() ? stop() : true;
        }
        return scalar("a number", nullptr);
    }
    // Strings are the one kind that comes with text, so a null text under name means a wrong kind.
    // For buildIndex any value that gets here is wrong, since integers were handled in integer().
    void found(const std::string& kind, std::string* text) {
        if (want_ == Want::Name) {
            if (text) { header.name = *text; haveName = true; }
            else nameProblem = "found " + kind;
        } else if (want_ == Want::Index) {
            indexProblem = "found " + kind;
        }
        want_ = Want::None;
    }
    bool stop() {
        stopped = true;
        return false;
    }
    int depth_ = 0;
    Want want_ = Want::None;
};

}  // namespace

std::string kindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true or false";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "the number " + j.dump();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "the number " + j.dump();
        default: return "binary data";
    }
}

// The size is checked here too because the text may come straight from a caller rather than from a
// file. On failure out keeps its earlier value, since the assignment follows a successful parse.
bool parseJsonText(const std::string& text, json& out, std::string& error) {
    if (text.size() > kMaxSceneFileBytes) { error = "file too large (" + std::to_string(text.size()) + " bytes)"; return false; }
    if (text.empty()) { error = "empty file"; return false; }
    try {
        out = json::parse(text);
    } catch (const json::exception& e) {  // parse errors, and numbers out of range
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, json& out, std::string& error) {
    if (!checkSize(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) { error = "cannot read the file"; return false; }
    // In blocks: a character at a time costs more than the parse in the browser's first frames.
    std::string text;
    char block[16384];
    // A short last block sets the stream's fail state, yet its bytes count, so gcount decides. A
    // file of 20000 bytes arrives as 16384, then 3616, then 0, which ends the loop.
    while (in.read(block, sizeof block), in.gcount() > 0) {
        text.append(block, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxSceneFileBytes) break;  // grew since checked: parseJsonText says so
    }
    return parseJsonText(text, out, error);
}

bool readSceneHeader(const std::string& path, SceneHeader& out, std::string& error) {
    if (!checkSize(path, error)) return false;
    std::error_code ec;
    if (fs::file_size(path, ec) == 0) { error = "empty file"; return false; }
    std::ifstream in(path, std::ios::binary);
    if (!in) { error = "cannot read the file"; return false; }
    HeaderWatcher w;
    // The result is ignored because a deliberate stop also makes sax_parse return false; the
    // watcher's flags tell the cases apart.
    json::sax_parse(in, &w);
    if (w.notAnObject) { error = "expected a JSON object with name, buildIndex and objects"; return false; }
    // A syntax error counts when it comes before both keys are settled. Text after that point is
    // not parsed, so a successful header read does not prove that the whole file is valid.
    if (w.broken && !w.done()) { error = "not valid JSON: " + w.parseError; return false; }
    if (!w.indexProblem.empty()) {
        error = "field buildIndex: " + wantedWhole(0, std::numeric_limits<int>::max()) + ", " + w.indexProblem;
        return false;
    }
    if (!w.nameProblem.empty()) { error = "field name: expected a string, " + w.nameProblem; return false; }
    if (!w.haveIndex) { error = "missing build index"; return false; }
    if (!w.haveName || w.header.name.empty()) { error = "missing scene name"; return false; }
    out = w.header;
    return true;
}

void CheckedReader::error(ValueSite at, const std::string& what) {
    std::string line(at.file);
    line += ": ";
    if (!at.object.empty()) line += "object " + std::string(at.object) + ": ";
    errors_.push_back(line + what);
}

// Absent and wrong kind both return false and leave out untouched, so a caller that must tell them
// apart has to test for the key first, as buildScene does for the name.
bool CheckedReader::text(const json& owner, const char* key, ValueSite at, std::string& out) {
    auto it = owner.find(key);
    if (it == owner.end()) return false;
    if (!it->is_string()) {
        error(at, std::string("field ") + key + ": expected a string, found " + kindOf(*it));
        return false;
    }
    out = it->get_ref<const std::string&>();
    return true;
}

bool CheckedReader::flag(const json& owner, const char* key, ValueSite at, bool& out) {
    auto it = owner.find(key);
    if (it == owner.end()) return false;
    if (!it->is_boolean()) {
        error(at, std::string("field ") + key + ": expected true or false, found " + kindOf(*it));
        return false;
    }
    out = it->get<bool>();
    return true;
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed, so each
// gets its own comparison. A number written with a fraction is a float and fails, even 3.0. max
// must not be negative, as the cast would turn it into a huge limit.
bool CheckedReader::wholeNumber(const json& owner, const char* key, ValueSite at, int min, int max, int& out) {
    auto it = owner.find(key);
    if (it == owner.end()) return false;
    bool fits = false;
    if (it->is_number_unsigned()) {
        std::uint64_t v = it->get<std::uint64_t>();
        fits = v <= static_cast<std::uint64_t>(max) && (min <= 0 || v >= static_cast<std::uint64_t>(min));
    } else if (it->is_number_integer()) fits = it->get<std::int64_t>() >= min && it->get<std::int64_t>() <= max;
    if (!fits) {
        error(at, std::string("field ") + key + ": " + wantedWhole(min, max) + ", found " + kindOf(*it));
        return false;
    }
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
}

bool CheckedReader::vec3(const json& owner, const char* key, ValueSite at, Vec3& out) {
    auto it = owner.find(key);
    if (it == owner.end()) return false;
    // The type test comes first because get<double> throws on a non-number. The limit stops values
    // such as 1e39, a valid double, from overflowing in the cast to float.
    auto finiteFloat = [](const json& x) {
        return x.is_number() && std::abs(x.get<double>()) <= std::numeric_limits<float>::max();
    };
    if (!it->is_array() || it->size() != 3 || !finiteFloat((*it)[0]) || !finiteFloat((*it)[1]) ||
        !finiteFloat((*it)[2])) {
        error(at, std::string("field ") + key + ": expected [x, y, z] of numbers, found " +
                      (it->is_array() ? "an array of " + std::to_string(it->size()) + " that is not" : kindOf(*it)));
        return false;
    }
    out = {static_cast<float>((*it)[0].get<double>()), static_cast<float>((*it)[1].get<double>()),
           static_cast<float>((*it)[2].get<double>())};
    return true;
}

// Nesting depth is the one reason convert fails, which is why the message can be fixed. After
// false, out may hold part of an object and is to be discarded.
bool CheckedReader::fieldValue(const json& value, ValueSite at, const std::string& field, FieldValue& out) {
    if (convert(value, 0, out)) return true;
    error(at, "field " + field + ": the value nests deeper than " + std::to_string(kMaxValueDepth) + " levels");
    return false;
}

bool CheckedReader::convert(const json& j, int depth, FieldValue& out) {
    switch (j.type()) {
        case json::value_t::boolean: out = FieldValue::of(j.get<bool>()); return true;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        // Whole numbers also go through double, so those beyond 2^53 may be rounded.
        case json::value_t::number_float: out = FieldValue::of(j.get<double>()); return true;
        case json::value_t::string: out = FieldValue::of(j.get<std::string>()); return true;
        case json::value_t::array:
        case json::value_t::object: break;
        default: out = FieldValue::null(); return true;
    }
    // Scalars have returned by now, so the limit counts containers: 32 nested arrays sit at depths
    // 0 to 31 and pass, a 33rd at depth 32 fails, while a number inside the 32nd is still
    // accepted.
    if (depth >= kMaxValueDepth) return false;
    if (j.is_array()) {
        std::vector<FieldValue> items(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!convert(j[i], depth + 1, items[i])) return false;
        out = FieldValue::array(std::move(items));
        return true;
    }
    out = FieldValue::null();
    out.kind = FieldValue::Kind::Object;
    // Members come in the order json stores them, sorted by key rather than as written in the
    // file.
    for (auto& [k, x] : j.items()) {
        FieldValue member;
        if (!convert(x, depth + 1, member)) return false;
        out.members.push_back({k, std::move(member)});
    }
    return true;
}

}  // namespace straddle

#pragma once
// Reading scene and prefab files: the size cap before any byte is parsed, the build-table header
// read without the rest of the file, and one checked path for every value the loader takes from
// the JSON. A value of the wrong type, out of range or nested too deep becomes an error that
// names the file, the object, the field and what was wanted; nothing here throws.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/field.h"
#include "platform/math.h"

namespace straddle {

constexpr size_t kMaxSceneFileBytes = 64u << 20;  ///< larger files are refused unread
constexpr int kMaxValueDepth = 32;                ///< arrays and objects inside one field value

/// Reads and parses a whole file; false with `error` (no file name) when it cannot.
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& error);

/// A scene's name and build index, read from the top of its file without parsing the objects.
struct SceneHeader {
    std::string name;
    int buildIndex = -1;
};
/// False with `error` (no file name) when the file is unreadable, too large, not JSON up to the
/// header, or its name or build index is missing or of the wrong kind.
bool readSceneHeader(const std::string& path, SceneHeader& out, std::string& error);

/// Where a value sits: the file and the object ("" for the file's own keys).
struct ValueSite {
    std::string_view file;
    std::string_view object;
};

/// Typed reads of keys of a JSON object. An absent key reads as false with no error; a key of
/// the wrong kind reads as false with an error naming the site, the key and the kind wanted.
class CheckedReader {
public:
    explicit CheckedReader(std::vector<std::string>& errors) : errors_(errors) {}

    bool text(const nlohmann::json& owner, const char* key, ValueSite at, std::string& out);
    bool flag(const nlohmann::json& owner, const char* key, ValueSite at, bool& out);
    bool wholeNumber(const nlohmann::json& owner, const char* key, ValueSite at, int min, int max, int& out);
    bool vec3(const nlohmann::json& owner, const char* key, ValueSite at, Vec3& out);
    /// A component field's value; refused past kMaxValueDepth levels of nesting.
    bool fieldValue(const nlohmann::json& value, ValueSite at, const std::string& field, FieldValue& out);

    void error(ValueSite at, const std::string& what);
    std::vector<std::string>& errors() { return errors_; }

private:
    bool convert(const nlohmann::json& j, int depth, FieldValue& out);
    std::vector<std::string>& errors_;
};

/// "a string", "a number", ... for error messages.
std::string kindOf(const nlohmann::json& j);

}  // namespace straddle

#pragma once
// The saved settings on SQLite (settings.db under the data dir). Every value is cached in
// memory; each write is its own committed transaction with full sync, so it is on disk when
// the call returns. A damaged database, or one whose settings table is not laid out as ours, is
// moved aside, never deleted, and the game goes on with defaults. One that is sound but cannot be
// written (a full disk, say) is left alone: its values are read, and progress made this session
// is kept in memory only. A row that cannot be read is skipped with an error line and left in
// the file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace straddle {

class SettingsStore {
public:
    /// Opens (or creates) DIR/settings.db; with an empty dir the store lives in memory only.
    explicit SettingsStore(const std::string& dataDir);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the Settings functions use; null when none is open.
    static SettingsStore* current();

    using Value = std::variant<std::int32_t, float, std::string>;
    const Value* find(std::string_view key) const;
    void write(const std::string& key, Value value);
    void remove(const std::string& key);
    bool persistent() const { return db_ != nullptr; }
    /// From here on writes change only what is read, never the file (a run watched again wins
    /// nothing); `restore` gives back the values held when it was called.
    void setAside();
    void restore();
    bool setAsideNow() const { return aside_; }
    /// Every value held, in no particular order.
    const auto& values() const { return values_; }

private:
    /// The SQLite result code of the step that failed (kNotOurs: a layout we did not write, with
    /// `problem` saying how), or SQLITE_OK.
    static constexpr int kNotOurs = 1000;
    int start(const std::string& path, std::string& problem);
    int inspect(std::string& problem);
    int schemaProblem(std::string& problem);
    int prepareWrites();
    int loadAll();
    /// Takes one saved row into memory; otherwise says why it cannot be read.
    std::string readRow(sqlite3_stmt* row);
    bool readWithoutWriting(const std::string& path);
    void moveAside(const std::string& path, const std::string& why);
    void closeDb();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    /// Looked up by the caller's view of the key, without making a string of it first (some
    /// behaviours read a setting every frame); the same hash as std::hash<std::string>.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    bool writeFailureLogged_ = false;
    bool aside_ = false;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> kept_;
};

}  // namespace straddle

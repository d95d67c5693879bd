#pragma once
// The saved settings on SQLite (settings.db under the data dir). Every value is cached in
// memory; each write is its own committed transaction with full sync, so it is on disk when
// the call returns. A write reads the stored value again inside its transaction, because another
// game or program may have written the file since it was opened: a change ("keep the better
// time") is decided on what is stored, never on the copy read at the start. A write never waits
// for a lock inside the frame loop: when another program holds the file, the change waits in
// memory and is tried again every few frames; what is still unsaved at the end is named in one
// error line. A damaged database, or one whose settings table is not laid out as ours, is
// moved aside, never deleted, and the game goes on with defaults. One that is sound but cannot be
// written (a full disk, say) is left alone: its values are read, and progress made this session
// is kept in memory only. A row that cannot be read is skipped with an error line and left in
// the file.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace straddle {

class SettingsStore {
public:
    /// ReadOnly: the file is read (afresh for every change, too) and never written; progress
    /// made with it is kept in memory only (a second game on one data dir plays that way).
    enum class Access { ReadWrite, ReadOnly };
    /// Opens (or creates) DIR/settings.db; with an empty dir the store lives in memory only.
    explicit SettingsStore(const std::string& dataDir, Access access = Access::ReadWrite);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the Settings functions use; null when none is open.
    static SettingsStore* current();
    /// Makes this the store the Settings functions use (the newest one opened is).
    void makeCurrent();

    using Value = std::variant<std::int32_t, float, std::string>;
    /// What a write makes of the value stored when it is made (null: none); nullopt removes the
    /// key. It may be called again, with a newer stored value, while the write waits.
    using Change = std::function<std::optional<Value>(const Value* stored)>;

    const Value* find(std::string_view key) const;
    /// Applies `change` to the value stored now and returns the value it was applied to.
    std::optional<Value> change(const std::string& key, const Change& change);
    void write(const std::string& key, Value value);
    void remove(const std::string& key);
    /// Tries the waiting writes again, every few calls; the runtime calls it every frame.
    void retryWaiting();
    /// Keys whose value in memory has not reached the file yet, in key order.
    std::vector<std::string> unsavedKeys() const;
    bool persistent() const { return db_ != nullptr; }
    /// True when the saved file could not be used (damaged, or not laid out as ours) and was
    /// moved aside: this launch began with defaults, which the player should hear of once.
    bool startedAfresh() const { return startedAfresh_; }

    /// Where a damaged PATH is moved: PATH.damaged-<seconds since 1970 at `now`>.
    static std::string asideName(const std::string& path, std::chrono::system_clock::time_point now);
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
    int prepareReads();
    int loadAll();
    /// Takes one saved row into memory; otherwise says why it cannot be read.
    std::string readRow(sqlite3_stmt* row);
    /// The same for any row: its key and value, or why it cannot be read.
    static std::string rowValue(sqlite3_stmt* row, std::string& key, Value& value);
    int selectValue(const std::string& key, std::optional<Value>& out);
    bool readWithoutWriting(const std::string& path);
    bool openReadOnly(const std::string& path);
    /// The value in the file now (nullopt: none); the cached one when the file cannot be read.
    std::optional<Value> stored(const std::string& key);
    /// One transaction for every waiting change; false, and they go on waiting, when the file
    /// cannot take it now. `seen` hears each key's stored value as the transaction found it.
    bool flushWaiting(const std::function<void(const std::string&, const Value*)>& seen = {});
    int writeWaiting(const std::function<void(const std::string&, const Value*)>& seen,
                     std::map<std::string, std::optional<Value>>& results);
    std::optional<Value> put(const std::string& key, const Change& change, bool onTopOfWaiting);
    void setCached(const std::string& key, const std::optional<Value>& value);
    void reportUnsaved();
    void moveAside(const std::string& path, const std::string& why);
    void closeDb();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    bool writable_ = false;
    /// Changes not yet in the file, by key (several changes of one key made into one).
    std::map<std::string, Change> waiting_;
    int retryTick_ = 0;
    std::string lastFailure_;  ///< why the last write could not be made
    /// Looked up by the caller's view of the key, without making a string of it first (some
    /// behaviours read a setting every frame); the same hash as std::hash<std::string>.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    bool writeFailureLogged_ = false;
    bool startedAfresh_ = false;
    bool aside_ = false;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> kept_;
};

}  // namespace straddle

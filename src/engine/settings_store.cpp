#include "engine/settings_store.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include <sqlite3.h>

#include "platform/engine.h"
#include "platform/settings.h"

namespace straddle {

namespace {
SettingsStore* g_store = nullptr;
std::uint64_t g_generation = 1;  // readers start at 0, so their first read looks the key up
constexpr int kInt = 0, kFloat = 1, kString = 2;
constexpr int kSkippedRowsLogged = 10;  // a file full of strange rows gets a count, not a line each
constexpr int kOpeningWaitMs = 2000;   // for another program's lock, before the game starts
constexpr int kClosingWaitMs = 250;    // for the same, when the game ends with writes waiting
constexpr int kRetryEveryFrames = 30;  // a waiting write is tried again twice a second
}  // namespace

SettingsStore* SettingsStore::current() { return g_store; }

SettingsStore::SettingsStore(const std::string& dataDir, Access access) {
    g_store = this;
    ++g_generation;
    if (dataDir.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string path = (fs::path(dataDir) / "settings.db").string();
    if (access == Access::ReadOnly) {
        if (!openReadOnly(path) && fs::exists(path, ec) && !readWithoutWriting(path))
            Log::error("settings: cannot read " + path + "; starting with defaults");
        return;
    }
    fs::create_directories(dataDir, ec);
    std::string problem;
    int rc = start(path, problem);
    if (rc == SQLITE_OK) return;
    closeDb();
    values_.clear();
    if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == kNotOurs) {
        // Damaged, or a layout we did not write (and could not save into): keep the file for
        // whoever wants to look at it, start afresh beside it.
        moveAside(path, rc == kNotOurs ? "is not laid out as ours (" + problem + ")"
                                       : std::string("is unreadable (") + sqlite3_errstr(rc) + ")");
        startedAfresh_ = true;
        if (start(path, problem) == SQLITE_OK) return;
        closeDb();
        values_.clear();
    } else if (readWithoutWriting(path)) {
        // Sound but not writable (a full disk, a read-only medium): moving it aside would lose it.
        Log::error("settings: cannot write " + path + " (" + sqlite3_errstr(rc) +
                   "); saved progress is read, new progress is kept in memory only");
        return;
    }
    Log::error("settings: cannot open " + path + "; progress is kept in memory only");
}

int SettingsStore::start(const std::string& path, std::string& problem) {
    if (int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr))
        return rc & 0xff;
    // Opening may wait a little for another program's lock; the frame loop never does (below).
    sqlite3_busy_timeout(db_, kOpeningWaitMs);
    // Looked at before anything is written, so that a file that is not ours stays as it was.
    if (int rc = inspect(problem)) return rc;
    if (int rc = prepareWrites()) return rc;
    if (int rc = loadAll()) return rc;
    sqlite3_busy_timeout(db_, 0);
    writable_ = true;
    return SQLITE_OK;
}

bool SettingsStore::openReadOnly(const std::string& path) {
    std::string problem;
    bool ok = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              inspect(problem) == SQLITE_OK && prepareReads() == SQLITE_OK && loadAll() == SQLITE_OK;
    if (ok) return true;
    closeDb();
    values_.clear();
    return false;
}

bool SettingsStore::readWithoutWriting(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    // Read-only still needs the WAL's index file; immutable needs nothing written at all.
    std::string uri = "file:";
    // These three characters have a meaning of their own in a URI, so they are percent-encoded: a
    // directory "a#b" becomes "a%23b". Unescaped, the path would be cut short at a '#' or '?'.
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    // The plain read-only open comes first, as immutable tells SQLite that nothing changes the
    // file, so it takes no locks. Both attempts pass the same inspection and loading as a normal
    // start.
    for (auto [name, flags] : {std::pair{path, SQLITE_OPEN_READONLY},
                               std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
        std::string problem;
        bool ok = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK && inspect(problem) == SQLITE_OK &&
                  loadAll() == SQLITE_OK;
        // Closed on success as well: the values are in the map by now, and a null db_ keeps later
        // writes from trying this file.
        closeDb();
        if (ok) return true;
        values_.clear();
    }
    return false;
}

SettingsStore::~SettingsStore() {
    if (writable_ && !waiting_.empty()) {
        // The game is ending, so a short wait for the other program costs no frame.
        sqlite3_busy_timeout(db_, kClosingWaitMs);
        flushWaiting();
        reportUnsaved();
    }
    closeDb();
    if (g_store == this) g_store = nullptr;
    ++g_generation;
}

int SettingsStore::prepareWrites() {
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "PRAGMA cache_size=-256;"  // a few hundred small rows: no need for the 2 MB default
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " ivalue INTEGER, fvalue REAL, svalue TEXT);";
    if (int rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) return rc & 0xff;
    if (int rc = prepareReads()) return rc;
    if (int rc = sqlite3_prepare_v2(db_,
                                    "INSERT INTO settings(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)"
                                    " ON CONFLICT(key) DO UPDATE SET kind=?2, ivalue=?3, fvalue=?4, svalue=?5",
                                    -1, &upsert_, nullptr))
        return rc & 0xff;
    if (int rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key=?1", -1, &delete_, nullptr)) return rc & 0xff;
    return SQLITE_OK;
}

int SettingsStore::prepareReads() {
    return sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, fvalue, svalue FROM settings WHERE key=?1", -1, &select_,
                              nullptr) & 0xff;
}

int SettingsStore::inspect(std::string& problem) {
    sqlite3_stmt* q = nullptr;
    if (int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &q, nullptr)) return rc & 0xff;
    int rc = sqlite3_step(q);
    auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(q, 0)) : nullptr;
    // Compared before the finalize below, which frees the text that verdict points to.
    bool ok = verdict && std::string(verdict) == "ok";
    sqlite3_finalize(q);
    // A first row other than "ok", or no row, counts as corruption; a failed step keeps its own
    // code, such as SQLITE_NOTADB.
    if (!ok) return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc & 0xff;
    return schemaProblem(problem);
}

int SettingsStore::schemaProblem(std::string& problem) {
    // Every build of the game has made the table with exactly this statement, and nothing else
    // under that name: any other layout, index or trigger is another program's, and could let in
    // rows we cannot read or refuse every write.
    static const std::string kOurs =
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL,"
        " svalue TEXT)";
    sqlite3_stmt* q = nullptr;
    // SQLite matches table names without regard to case, so a table "Settings" would make our
    // CREATE TABLE IF NOT EXISTS do nothing. Hence NOCASE here and the exact comparison in the
    // loop. A new database yields no rows and passes.
    if (int rc = sqlite3_prepare_v2(db_,
                                    "SELECT type, name, sql FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE"
                                    " OR tbl_name = 'settings' COLLATE NOCASE",
                                    -1, &q, nullptr))
        return rc & 0xff;
    int rc;
    problem.clear();
    while ((rc = sqlite3_step(q)) == SQLITE_ROW && problem.empty()) {
        auto text = [&](int column) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
            return std::string(t ? t : "");
        };
        std::string type = text(0), name = text(1), sql = text(2);
        if (type == "table" && name == "settings" && sql == kOurs) continue;
        if (type == "index" && name == "sqlite_autoindex_settings_1" && sql.empty()) continue;  // our key's
        if (type == "table" && name == "settings") problem = "its settings table has another layout";
        else if (type == "table" || type == "view") problem = "it has a " + type + " named " + name;
        else problem = "it has the " + type + " " + name + " on the settings table";
    }
    sqlite3_finalize(q);
    // SQLITE_ROW is no error here: the loop also ends at the first problem, with rows possibly
    // left.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc & 0xff;
    return problem.empty() ? SQLITE_OK : kNotOurs;
}

int SettingsStore::loadAll() {
    sqlite3_stmt* q = nullptr;
    if (int prc = sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, fvalue, svalue FROM settings", -1, &q, nullptr))
        return prc & 0xff;
    int rc, skipped = 0;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        std::string why = readRow(q);
        if (why.empty()) continue;
        // Left in the file: a newer build may know what to do with it.
        if (++skipped <= kSkippedRowsLogged) Log::error("settings: skipped a saved value: " + why);
    }
    // With 13 unreadable rows, ten get their own line and this one reports 3 more.
    if (skipped > kSkippedRowsLogged)
        Log::error("settings: skipped " + std::to_string(skipped - kSkippedRowsLogged) + " more saved values");
    sqlite3_finalize(q);
    // On a failed step the map holds part of the rows; both callers' failure paths clear it.
    return rc == SQLITE_DONE ? SQLITE_OK : rc & 0xff;
}

std::string SettingsStore::readRow(sqlite3_stmt* q) {
    std::string key;
    Value value;
    std::string why = rowValue(q, key, value);
    if (why.empty()) values_[key] = std::move(value);
    return why;
}

std::string SettingsStore::rowValue(sqlite3_stmt* q, std::string& key, Value& value) {
    // Text is taken by its length: a NUL inside a saved string is part of it.
    auto text = [&](int column) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
        return std::string(t ? t : "", t ? static_cast<size_t>(sqlite3_column_bytes(q, column)) : 0);
    };
    if (sqlite3_column_type(q, 0) != SQLITE_TEXT) return "a row whose key is not a text";
    key = text(0);
    std::string named = "\"" + key + "\" ";
    if (sqlite3_column_type(q, 1) != SQLITE_INTEGER) return named + "has no kind";
    sqlite3_int64 kind = sqlite3_column_int64(q, 1);
    int valueType = sqlite3_column_type(q, kind == kInt ? 2 : kind == kFloat ? 3 : 4);
    switch (kind) {
        case kInt: {
            sqlite3_int64 v = sqlite3_column_int64(q, 2);
            if (valueType != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) return named + "is not a 32-bit whole number";
            value = static_cast<std::int32_t>(v);
            return {};
        }
        case kFloat:
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return named + "is not a number";
            value = static_cast<float>(sqlite3_column_double(q, 3));
            return {};
        case kString:
            if (valueType != SQLITE_TEXT) return named + "is not a text";
            value = text(4);
            return {};
        default: return named + "is of kind " + std::to_string(kind) + ", unknown to this version";
    }
}

std::string SettingsStore::asideName(const std::string& path, std::chrono::system_clock::time_point now) {
    // A clock set before 1970 names the file as if it were 1970, rather than "damaged--157766399".
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return path + ".damaged-" + std::to_string(std::max<long long>(0, seconds));
}

void SettingsStore::moveAside(const std::string& path, const std::string& why) {
    namespace fs = std::filesystem;
    const std::string stamped = asideName(path, std::chrono::system_clock::now());
    std::string aside = stamped;
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    // A second damaged file within the same second must not replace the first.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = stamped + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    if (ec)
        Log::error("settings: " + path + " " + why + " and could not be moved aside: " + ec.message());
    else
        Log::error("settings: " + path + " " + why + "; moved to " + aside + ", starting with defaults");
}

void SettingsStore::closeDb() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (delete_) sqlite3_finalize(delete_);
    if (select_) sqlite3_finalize(select_);
    upsert_ = delete_ = select_ = nullptr;
    writable_ = false;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// The pointer leads into the map itself: it ends with the key's removal or the store, and a later
// write() to the key changes what it shows.
const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SettingsStore::makeCurrent() {
    g_store = this;
    ++g_generation;
}

int SettingsStore::selectValue(const std::string& key, std::optional<Value>& out) {
    out.reset();
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        std::string rowKey;
        Value v;
        // A row this version cannot read counts as none: the change writes over it, as a plain
        // write always has.
        if (rowValue(select_, rowKey, v).empty()) out = std::move(v);
    }
    sqlite3_reset(select_);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<SettingsStore::Value> SettingsStore::stored(const std::string& key) {
    std::optional<Value> out;
    if (select_ && selectValue(key, out) == SQLITE_OK) return out;
    const Value* v = find(key);  // memory only, or locked past reading: our copy
    return v ? std::optional<Value>(*v) : std::nullopt;
}

void SettingsStore::setCached(const std::string& key, const std::optional<Value>& value) {
    if (value) values_[key] = *value;
    else values_.erase(key);
    ++g_generation;
}

std::optional<SettingsStore::Value> SettingsStore::change(const std::string& key, const Change& change) {
    return put(key, change, true);
}

void SettingsStore::write(const std::string& key, Value value) {
    put(key, [value = std::move(value)](const Value*) { return std::optional<Value>(value); }, false);
}

void SettingsStore::setAside() {
    if (aside_) return;
    kept_ = values_;
    aside_ = true;
}

void SettingsStore::restore() {
    if (!aside_) return;
    values_ = std::move(kept_);
    kept_.clear();
    aside_ = false;
    ++g_generation;
}

void SettingsStore::remove(const std::string& key) {
    put(key, [](const Value*) { return std::optional<Value>(); }, false);
}

std::optional<SettingsStore::Value> SettingsStore::put(const std::string& key, const Change& change,
                                                       bool onTopOfWaiting) {
    auto pointer = [](const std::optional<Value>& v) { return v ? &*v : nullptr; };
    if (!db_ || aside_) {  // memory only (or a run watched again): our copy is all there is
        std::optional<Value> before = stored(key);
        setCached(key, change(pointer(before)));
        return before;
    }
    // A change of a key whose earlier change still waits applies on top of that one, whatever
    // the file holds by then; a plain write replaces it.
    Change earlier = [](const Value* v) { return v ? std::optional<Value>(*v) : std::nullopt; };
    auto waiting = waiting_.find(key);
    if (onTopOfWaiting && waiting != waiting_.end()) earlier = waiting->second;
    waiting_[key] = [earlier, change](const Value* v) {
        std::optional<Value> mid = earlier(v);
        return change(mid ? &*mid : nullptr);
    };
    std::optional<Value> before;
    bool saved = writable_ && flushWaiting([&](const std::string& k, const Value* v) {
        if (k == key) before = earlier(v);
    });
    if (saved) return before;
    // Not in the file yet: play on with what the write will make of the value stored now.
    std::optional<Value> now = stored(key);
    before = earlier(pointer(now));
    setCached(key, waiting_[key](pointer(now)));
    return before;
}

bool SettingsStore::flushWaiting(const std::function<void(const std::string&, const Value*)>& seen) {
    if (waiting_.empty()) return true;
    std::map<std::string, std::optional<Value>> results;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = writeWaiting(seen, results);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        lastFailure_ = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!writeFailureLogged_) {
            writeFailureLogged_ = true;  // once: a full disk would otherwise fill the log as well
            Log::error("settings: cannot save " + waiting_.begin()->first + " now: " + lastFailure_ +
                       "; kept, and saved when the store allows");
        }
        return false;
    }
    bool hadWaited = !lastFailure_.empty();
    std::string keys;
    for (auto& [key, value] : results) {
        setCached(key, value);
        keys += (keys.empty() ? "" : ", ") + key;
    }
    waiting_.clear();
    lastFailure_.clear();
    if (hadWaited) Log::info("settings: saved " + keys + ", which had waited");
    return true;
}

int SettingsStore::writeWaiting(const std::function<void(const std::string&, const Value*)>& seen,
                                std::map<std::string, std::optional<Value>>& results) {
    for (auto& [key, change] : waiting_) {
        std::optional<Value> before;
        if (int rc = selectValue(key, before)) return rc;
        if (seen) seen(key, before ? &*before : nullptr);
        std::optional<Value> after = change(before ? &*before : nullptr);
        results[key] = after;
        if (after == before) continue;  // nothing to write
        sqlite3_stmt* q = after ? upsert_ : delete_;
        sqlite3_reset(q);
        sqlite3_bind_text(q, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (after) {
            sqlite3_bind_int(q, 2, static_cast<int>(after->index()));
            sqlite3_bind_null(q, 3);
            sqlite3_bind_null(q, 4);
            sqlite3_bind_null(q, 5);
            if (auto* i = std::get_if<std::int32_t>(&*after)) sqlite3_bind_int(q, 3, *i);
            if (auto* f = std::get_if<float>(&*after)) sqlite3_bind_double(q, 4, *f);
            if (auto* s = std::get_if<std::string>(&*after))
                sqlite3_bind_text(q, 5, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        }
        int rc = sqlite3_step(q);
        sqlite3_reset(q);
        if (rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
}

void SettingsStore::retryWaiting() {
    if (!writable_ || waiting_.empty() || ++retryTick_ % kRetryEveryFrames) return;
    flushWaiting();
}

std::vector<std::string> SettingsStore::unsavedKeys() const {
    std::vector<std::string> keys;
    for (auto& [key, change] : waiting_) keys.push_back(key);
    return keys;
}

void SettingsStore::reportUnsaved() {
    if (waiting_.empty()) return;
    std::string keys;
    for (auto& key : unsavedKeys()) keys += (keys.empty() ? "" : ", ") + key;
    Log::error("settings: progress was not saved (" + lastFailure_ + "): " + keys);
}

namespace Settings {
namespace {
// T has to be exactly the stored alternative, with no conversion between numbers: an int 3 read
// through getFloat() gives the fallback, not 3.0.
template <class T> T read(std::string_view key, T fallback) {
    SettingsStore* s = SettingsStore::current();
    if (!s) return fallback;
    const SettingsStore::Value* v = s->find(key);
    if (!v) return fallback;
    const T* t = std::get_if<T>(v);
    return t ? *t : fallback;  // stored as another kind: the caller's default
}
void store(std::string_view key, SettingsStore::Value v) {
    if (SettingsStore* s = SettingsStore::current()) s->write(std::string(key), std::move(v));
}
}  // namespace

std::int32_t getInt(std::string_view key, std::int32_t fallback) { return read<std::int32_t>(key, fallback); }
float getFloat(std::string_view key, float fallback) { return read<float>(key, fallback); }
std::string getString(std::string_view key, std::string_view fallback) {
    return read<std::string>(key, std::string(fallback));
}
void setInt(std::string_view key, std::int32_t value) { store(key, value); }
void setFloat(std::string_view key, float value) { store(key, value); }
void setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }
std::int32_t changeInt(std::string_view key, std::int32_t fallback,
                       const std::function<std::int32_t(std::int32_t)>& change) {
    auto intOf = [fallback](const SettingsStore::Value* v) {
        const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
        return i ? *i : fallback;  // none, or another kind: the caller's default
    };
    SettingsStore* s = SettingsStore::current();
    if (!s) return fallback;
    std::optional<SettingsStore::Value> before =
        s->change(std::string(key), [change, intOf](const SettingsStore::Value* stored) {
            return std::optional<SettingsStore::Value>(change(intOf(stored)));
        });
    return intOf(before ? &*before : nullptr);
}
void remove(std::string_view key) {
    if (SettingsStore* s = SettingsStore::current()) s->remove(std::string(key));
}
std::uint64_t generation() { return g_generation; }
bool has(std::string_view key) {
    SettingsStore* s = SettingsStore::current();
    return s && s->find(key);
}
}  // namespace Settings

}  // namespace straddle

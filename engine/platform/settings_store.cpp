#include "engine/platform/settings_store.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

namespace cr {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out a checkpoint of another connection, short enough not to freeze a frame
// for long when something else holds the file.
constexpr int kBusyTimeoutMs = 250;

// The type column says what a value is; the checks keep a foreign writer from storing something
// the mirror could not represent. A float NaN is stored as NULL because SQLite turns NaN into NULL.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value,"
    " CHECK ((type = 0 AND typeof(value) = 'integer')"
    "     OR (type = 1 AND typeof(value) IN ('real', 'null'))"
    "     OR (type = 2 AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM settings";
constexpr const char* kLoad = "SELECT key, type, value FROM settings";

std::string errorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Damage SQLite itself reports; every other failure (full, read-only, locked, I/O, permissions)
// passes with its cause and must never cost the player the file.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

int errorCode(sqlite3* db) { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (error) *error = errorText(db);
    return false;
}

// Runs a one-row statement without parameters and returns its first column, or sets `error`.
std::string firstRow(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = errorText(db);
        return result;
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text) result.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    } else if (rc != SQLITE_DONE) {
        error = errorText(db);
    }
    sqlite3_finalize(stmt);
    return result;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.native() + suffix);
}

// UTC, so names sort by time and mean the same on every device.
std::string timeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// Moves the settings file and its WAL companions out of the way, under one fresh name so an earlier
// damaged file is never overwritten. Returns what failed, or "".
std::string moveAside(const fs::path& file, fs::path& movedTo) {
    const std::string stamp = timeStamp();
    fs::path target;
    for (int n = 1;; ++n) {
        target = file.native() + ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (!pathExists(target) && !pathExists(withSuffix(target, "-wal")) && !pathExists(withSuffix(target, "-shm"))) break;
        if (n == 1000) return "no free name to move it to";
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return ec.message();
    movedTo = target;
    // A WAL left behind would be replayed into the fresh file, so its companions must go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = withSuffix(file, suffix);
        if (!pathExists(from)) continue;
        fs::rename(from, withSuffix(target, suffix), ec);
        if (ec) return "moved the file but not its " + std::string(suffix + 1) + " file: " + ec.message();
    }
    return "";
}

// A private copy of a settings file and its write-ahead log in a scratch folder of the system's,
// removed when it goes. A reader that finds a log but no -shm beside it makes one, and makes it
// with the file's own permissions: read-only when the file is, which would keep every later writer
// out; in a read-only folder it cannot make one and reads nothing at all. The copy has a folder of
// its own, so reading it touches nothing of the player's and still replays the log.
class ScratchCopy {
public:
    explicit ScratchCopy(const fs::path& file) {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec) return;
        std::string dir = (base / "cr-settings-read-XXXXXX").string();
        if (!::mkdtemp(dir.data())) return;
        dir_ = dir;
        const fs::path copy = dir_ / file.filename();
        // The log before the file: a checkpoint in between would only leave log frames the file
        // already holds, never a file newer than its log.
        fs::copy_file(withSuffix(file, "-wal"), withSuffix(copy, "-wal"), ec);
        if (!ec) fs::copy_file(file, copy, ec);
        if (ec) return;
        for (const fs::path& p : {copy, withSuffix(copy, "-wal")})
            fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (!ec) file_ = copy;
    }
    ~ScratchCopy() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    /// The copy, or empty when it could not be made.
    const fs::path& file() const { return file_; }

private:
    fs::path dir_;
    fs::path file_;
};

// How to read a file without writing to it or beside it, best first. With no write-ahead log to
// replay the main file is read as it lies, creating nothing. The last commits may still be in a
// log: with its -shm beside it (a reader's or a killed writer's) SQLite reads it as any reader
// would; without one, a scratch copy is read. As a last resort the main file alone is read, which
// misses only the commits still in the log and leaves the log for the next writer.
std::vector<std::string> readOnlyUris(const fs::path& file, std::unique_ptr<ScratchCopy>& copy) {
    std::error_code ec;
    const fs::path wal = withSuffix(file, "-wal");
    const bool walHoldsData = pathExists(wal) && fs::file_size(wal, ec) > 0;
    const std::string asItLies = "file:" + file.string() + "?immutable=1";
    if (!walHoldsData) return {asItLies};
    if (pathExists(withSuffix(file, "-shm"))) return {"file:" + file.string() + "?mode=ro", asItLies};
    copy = std::make_unique<ScratchCopy>(file);
    if (copy->file().empty()) return {asItLies};
    return {"file:" + copy->file().string() + "?mode=ro", asItLies};
}

// Whether a file that cannot be opened for writing is damaged, found without touching it.
bool readOnlyFileIsDamaged(const fs::path& file) {
    std::unique_ptr<ScratchCopy> copy;
    const std::string uri = readOnlyUris(file, copy).front();
    sqlite3* ro = nullptr;
    bool damaged = false;
    if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_db_config(ro, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string error;
        const std::string check = firstRow(ro, "PRAGMA quick_check", error);
        damaged = error.empty() ? check != "ok" : isDamage(errorCode(ro));
    } else {
        damaged = isDamage(errorCode(ro));
    }
    sqlite3_close_v2(ro);
    return damaged;
}

// A -shm file that is ours but read-only (an earlier build's read-only start made one with the
// file's permissions) lets a writer open the file and then refuses every write. When the file
// itself may be written the -shm is given back the owner's write permission.
void mendReadOnlyShm(const fs::path& file) {
    const fs::path shm = withSuffix(file, "-shm");
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(shm, ec))) return;
    if (::access(shm.c_str(), W_OK) == 0 || ::access(file.c_str(), W_OK) != 0) return;
    struct stat st{};
    if (::stat(shm.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return;
    fs::permissions(shm, fs::perms::owner_write, fs::perm_options::add, ec);
    if (!ec) spdlog::info("settings store: '{}' was read-only; made it writable again", shm.string());
}

bool bindValue(sqlite3_stmt* stmt, const Settings::Value& value) {
    int rc = SQLITE_OK;
    if (const int* i = std::get_if<int>(&value)) {
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(Settings::Type::Int));
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(Settings::Type::Float));
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(Settings::Type::String));
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return rc == SQLITE_OK;
}

bool bindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

// Reads one stored row into the mirror's form; false for a row this build cannot represent.
bool decodeRow(sqlite3_stmt* stmt, std::string& key, Settings::Value& value) {
    const unsigned char* k = sqlite3_column_text(stmt, 0);
    if (!k) return false;
    key.assign(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const int valueType = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int(stmt, 1)) {
        case static_cast<int>(Settings::Type::Int): {
            if (valueType != SQLITE_INTEGER) return false;
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < INT_MIN || v > INT_MAX) return false;
            value = static_cast<int>(v);
            return true;
        }
        case static_cast<int>(Settings::Type::Float):
            if (valueType == SQLITE_NULL) value = std::nanf("");
            else if (valueType == SQLITE_FLOAT) value = static_cast<float>(sqlite3_column_double(stmt, 2));
            else return false;
            return true;
        case static_cast<int>(Settings::Type::String): {
            if (valueType != SQLITE_TEXT) return false;
            const unsigned char* s = sqlite3_column_text(stmt, 2);
            value = std::string(reinterpret_cast<const char*>(s), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

Settings::Settings(fs::path file) : file_(std::move(file)) {}

Settings::~Settings() {
    // Last chance to get values set while the file failed onto disk.
    if (pending()) sync();
    detach();
}

std::unique_ptr<Settings> Settings::open(const fs::path& dataDir) {
    std::unique_ptr<Settings> store;
    try {
        store.reset(new Settings(dataDir / kFileName));
        const std::string file = store->file_.string();

        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (ec) {
            spdlog::error("settings store: cannot create the data directory '{}' ({}); settings are kept in memory only this run",
                          dataDir.string(), ec.message());
            return store;
        }

        const bool existed = pathExists(store->file_);
        const Problem problem = store->attach();
        if (problem.empty()) return store;
        if (!existed) {
            spdlog::error("settings store: cannot create '{}' ({}); settings are kept in memory only this run", file, problem.what);
            return store;
        }
        if (!problem.damaged) {
            // A sound file that cannot be used now is the player's: it stays as it is, and the run
            // goes on from what can be read of it.
            store->detachedFile_ = true;
            store->failing_ = true;
            const bool read = store->readOnly();
            spdlog::error("settings store: '{}' {}; the file is left as it is, {} and changes are kept in memory until it can be written again",
                          file, problem.what, read ? "its values are used" : "it cannot be read now, so defaults are used");
            return store;
        }

        fs::path movedTo;
        const std::string moveProblem = moveAside(store->file_, movedTo);
        if (!moveProblem.empty()) {
            spdlog::error("settings store: '{}' {}, and it cannot be moved aside ({}); starting with defaults, kept in memory only this run",
                          file, problem.what, moveProblem);
            return store;
        }
        const Problem fresh = store->attach();
        if (!fresh.empty()) {
            spdlog::error("settings store: '{}' {}; moved it to '{}', but a fresh file cannot be made ({}); starting with defaults, kept in memory only this run",
                          file, problem.what, movedTo.string(), fresh.what);
            return store;
        }
        spdlog::error("settings store: '{}' {}; moved it to '{}' and started with defaults", file, problem.what, movedTo.string());
        return store;
    } catch (const std::exception& e) {
        // Only allocation or formatting can throw here; the game must still get a working store.
        if (store) store->detach();
        else store.reset(new (std::nothrow) Settings(dataDir / kFileName));
        spdlog::error("settings store: cannot open settings in '{}' ({}); settings are kept in memory only this run",
                      dataDir.string(), e.what());
        return store;
    }
}

Settings::Problem Settings::attach() {
    detach();
    values_.clear();

    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (fs::is_directory(status)) return {"is a directory, not a settings file", true};
    if (fs::exists(status) && !fs::is_regular_file(status)) return {"is not a regular file", true};

    Problem problem;
    auto fail = [this, &problem](std::string what, bool damaged) {
        problem = {std::move(what), damaged};
        detach();
        values_.clear();
        return problem;
    };
    // A failure SQLite reports: damage only when it says so.
    auto failed = [this, &fail](const std::string& what) {
        const int code = errorCode(db_);
        return fail(what + " (" + errorText(db_) + ")", isDamage(code));
    };

    mendReadOnlyShm(file_);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return failed("cannot be opened");
    // Until the file has passed its checks nothing may change it, so a damaged file is set aside
    // as it was found: closing must not checkpoint (and so delete) a WAL that came with it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly falls back to read-only when the OS refuses write access.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        detach();
        return fail("cannot be opened for writing", readOnlyFileIsDamaged(file_));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::string error;
    const std::string check = firstRow(db_, "PRAGMA quick_check", error);
    if (!error.empty()) return failed("cannot be read as a settings file");
    if (check != "ok") return fail("fails its integrity check (" + check + ")", true);
    const std::string tables = firstRow(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", error);
    if (!error.empty()) return failed("cannot be read as a settings file");
    if (tables != "0") {
        for (const char* sql : {kLoad, kUpsert}) {
            sqlite3_stmt* probe = nullptr;
            const bool fits = sqlite3_prepare_v2(db_, sql, -1, &probe, nullptr) == SQLITE_OK;
            const int code = errorCode(db_);
            const std::string why = fits ? "" : errorText(db_);
            sqlite3_finalize(probe);
            if (!fits) {
                // A statement that does not fit our table is damage; a locked schema is not.
                const int primary = code & 0xff;
                const bool passing = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
                                     primary == SQLITE_NOMEM || primary == SQLITE_CANTOPEN;
                return fail((passing ? "cannot be read now (" : "holds a settings table of another layout (") + why + ")",
                            !passing);
            }
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    const std::string mode = firstRow(db_, "PRAGMA journal_mode=WAL", error);
    if (!error.empty()) return failed("cannot be written");
    if (mode != "wal") spdlog::warn("settings store: '{}' runs in journal mode '{}' (no write-ahead log here)", file_.string(), mode);
    // With the write-ahead log, NORMAL still keeps every commit through an app crash.
    if (!exec(db_, "PRAGMA synchronous=NORMAL")) return failed("cannot be configured");
    if (!exec(db_, kCreateTable)) return failed("cannot be written");

    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kEraseAll, -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_, nullptr) != SQLITE_OK)
        return failed("cannot be prepared for writing");

    sqlite3_stmt* load = nullptr;
    if (sqlite3_prepare_v2(db_, kLoad, -1, &load, nullptr) != SQLITE_OK) return failed("cannot be read as a settings file");
    int rc;
    std::string key;
    Value value;
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        if (decodeRow(load, key, value)) values_.insert_or_assign(key, value);
    }
    sqlite3_finalize(load);
    if (rc != SQLITE_DONE) return failed("cannot be read as a settings file");
    fileRead_ = true;
    return {};
}

bool Settings::readOnly() {
    values_.clear();
    fileRead_ = false;
    std::unique_ptr<ScratchCopy> copy;
    for (const std::string& uri : readOnlyUris(file_, copy)) {
        sqlite3* ro = nullptr;
        bool ok = sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
        sqlite3_stmt* load = nullptr;
        if (ok) {
            sqlite3_db_config(ro, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(ro, kBusyTimeoutMs);
            ok = sqlite3_prepare_v2(ro, kLoad, -1, &load, nullptr) == SQLITE_OK;
        }
        std::map<std::string, Value, std::less<>> read;
        int rc = SQLITE_ERROR;
        if (ok) {
            std::string key;
            Value value;
            while ((rc = sqlite3_step(load)) == SQLITE_ROW)
                if (decodeRow(load, key, value)) read.insert_or_assign(key, value);
        }
        sqlite3_finalize(load);
        sqlite3_close_v2(ro);
        if (ok && rc == SQLITE_DONE) {
            values_ = std::move(read);
            fileRead_ = true;
            return true;
        }
    }
    return false;
}

bool Settings::reattach() {
    std::map<std::string, Value, std::less<>> memory = std::move(values_);
    const bool knewFile = fileRead_;
    if (!attach().empty()) {
        values_ = std::move(memory);
        fileRead_ = knewFile;
        return false;
    }
    detachedFile_ = false;
    // values_ now holds the file. What was changed in memory is newer than it when the file had
    // been read; when it could not be read, those changes were made from defaults, so the file's
    // own values stand and only keys it lacks are taken from memory.
    if (knewFile) {
        if (clearedAll_) {
            for (auto it = values_.begin(); it != values_.end();) {
                if (!dirty_.count(it->first)) it = values_.erase(it);
                else ++it;
            }
        }
        for (const std::string& key : dirty_) {
            auto m = memory.find(key);
            if (m == memory.end()) values_.erase(key);
            else values_.insert_or_assign(key, m->second);
        }
    } else {
        std::set<std::string, std::less<>> stillNew;
        for (const std::string& key : dirty_) {
            auto m = memory.find(key);
            if (m != memory.end() && !values_.count(key)) {
                values_.insert_or_assign(key, m->second);
                stillNew.insert(key);
            }
        }
        dirty_ = std::move(stillNew);
        clearedAll_ = false;
    }
    return true;
}

void Settings::detach() {
    for (sqlite3_stmt** stmt : {&upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Settings::retry() {
    if (pending()) sync();
}

int Settings::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Settings::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Settings::getString(const std::string& key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    if (v) return *v;
    return def;
}

void Settings::setInt(const std::string& key, int value) { put(key, value); }
void Settings::setFloat(const std::string& key, float value) { put(key, value); }
void Settings::setString(const std::string& key, const std::string& value) { put(key, value); }

bool Settings::hasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

void Settings::put(const std::string& key, Value value) {
    values_.insert_or_assign(key, std::move(value));
    changed(key);
}

void Settings::deleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed(key);
}

void Settings::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearedAll_ = true;
    sync();
}

void Settings::changed(const std::string& key) {
    dirty_.insert(key);
    sync();
}

std::vector<Settings::Entry> Settings::all() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, static_cast<Type>(value.index()), value});
    return out;
}

void Settings::sync() {
    if (detachedFile_ && !reattach()) return;
    if (!db_) return;
    if (dirty_.empty() && !clearedAll_) return;
    if (!flush()) {
        if (!failing_)
            spdlog::error("settings store: cannot write '{}' ({}); settings are kept in memory until it can be written again",
                          file_.string(), lastError_);
        failing_ = true;
        return;
    }
    if (failing_) spdlog::info("settings store: '{}' can be written again", file_.string());
    failing_ = false;
}

// Writes what changed, all or nothing: one change on its own, more in one transaction.
bool Settings::flush() {
    auto writeKey = [this](const std::string& key) {
        auto it = values_.find(key);
        if (it != values_.end()) return upsert(it->first, it->second);
        return bindKey(erase_, key) && stepOnce(erase_);
    };
    if (!clearedAll_ && dirty_.size() == 1) {
        if (!writeKey(*dirty_.begin())) return false;
        dirty_.clear();
        return true;
    }
    if (!exec(db_, "BEGIN IMMEDIATE", &lastError_)) return false;
    bool ok = !clearedAll_ || stepOnce(eraseAll_);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) ok = writeKey(*it);
    if (ok && exec(db_, "COMMIT", &lastError_)) {
        dirty_.clear();
        clearedAll_ = false;
        return true;
    }
    exec(db_, "ROLLBACK");
    return false;
}

bool Settings::upsert(const std::string& key, const Value& value) {
    return bindKey(upsert_, key) && bindValue(upsert_, value) && stepOnce(upsert_);
}

bool Settings::stepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) lastError_ = errorText(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace cr

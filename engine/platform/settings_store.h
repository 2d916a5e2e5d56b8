#pragma once
// The settings store: the small typed values the game keeps between runs (coins, volumes, the
// chosen animal). One SQLite file in the data directory holds them; every set is committed before
// it returns, so an app killed at any moment loses nothing it was told was saved. Reads come from an
// in-memory mirror, which is also what carries the game on when the file cannot be written.
//
// Use it from one thread (the game thread).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cr {

class Settings {
public:
    /// Name of the file inside the data directory.
    static constexpr const char* kFileName = "settings.sqlite";

    /// A value's type is part of the value: it is stored with it and checked on every read.
    enum class Type { Int = 0, Float = 1, String = 2 };
    using Value = std::variant<int, float, std::string>;

    /// One stored value, as the run report lists them.
    struct Entry {
        std::string key;
        Type type;
        Value value;
    };

    /// Opens (or creates) `settings.sqlite` in `dataDir`, creating the directory if it is missing.
    /// Never throws and never returns null; exactly one error is logged when anything is wrong.
    /// - A damaged file (SQLite finds no database, a corrupt one or a table of another layout; a
    ///   folder in its place) is moved aside to `settings.sqlite.corrupt-<time>` (with its
    ///   -wal/-shm) and the store starts empty.
    /// - A sound file that cannot be used now (disk full, read-only file, folder or mount, locked by
    ///   another program, an I/O error) is left exactly as it is: the store reads what it can of it
    ///   and runs on the in-memory mirror, and retry() (each set does it too) takes the file up
    ///   again once the cause is gone.
    /// - When no file can be made at all the store keeps its values in memory for this run.
    static std::unique_ptr<Settings> open(const std::filesystem::path& dataDir);

    /// Tries again to reach a file that could not be opened or written: takes it up once it can be
    /// used and writes what changed in memory meanwhile. Cheap when nothing is pending; the game
    /// calls it at each scene load.
    void retry();

    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The stored int under `key`, or `def` when the key is missing or holds another type.
    int getInt(const std::string& key, int def) const;
    /// The stored float under `key`, or `def` when the key is missing or holds another type.
    float getFloat(const std::string& key, float def) const;
    /// The stored string under `key`, or `def` when the key is missing or holds another type.
    std::string getString(const std::string& key, std::string def) const;

    /// Stores `value` under `key` (replacing any value of any type); committed when this returns.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    /// True when `key` holds a value of any type.
    bool hasKey(const std::string& key) const;
    /// Removes `key`; nothing happens when it is missing.
    void deleteKey(const std::string& key);
    /// Removes every key.
    void deleteAll();

    /// Every stored value, ordered by key.
    std::vector<Entry> all() const;

    /// True while values go to the file; false while they are kept in memory only.
    bool persistent() const { return db_ != nullptr; }
    /// True while changes wait in memory for the file (it could not be opened or written).
    bool pending() const { return detachedFile_ || !dirty_.empty() || clearedAll_; }
    /// The settings file this store uses (or would use).
    const std::filesystem::path& file() const { return file_; }

private:
    explicit Settings(std::filesystem::path file);

    /// What kept a file from being used: `damaged` files are set aside, the rest wait.
    struct Problem {
        std::string what;
        bool damaged = false;
        bool empty() const { return what.empty(); }
    };

    /// Opens `file_`, checks it and loads it into the mirror. Returns what was wrong, if anything.
    Problem attach();
    void detach();
    /// Reads the values of a file that cannot be opened for writing, touching nothing.
    bool readOnly();
    /// Takes up a file that could not be used before; false while it still cannot be.
    bool reattach();
    void put(const std::string& key, Value value);
    /// Marks `key` changed and writes what changed.
    void changed(const std::string& key);
    /// Writes every change not yet in the file, in one transaction; logs the first failure of a run
    /// of failures and the recovery after it.
    void sync();
    bool flush();
    bool upsert(const std::string& key, const Value& value);
    bool stepOnce(sqlite3_stmt* stmt);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    /// Keys set or deleted in memory and not yet in the file; a deleteAll() not yet in the file.
    std::set<std::string, std::less<>> dirty_;
    bool clearedAll_ = false;
    /// The file exists and is sound but could not be used; reattach() keeps trying.
    bool detachedFile_ = false;
    /// The mirror holds what the file held when it was last read (false when it could not be read).
    bool fileRead_ = false;
    /// A run of failures is logged once.
    bool failing_ = false;
    std::string lastError_;
    int lastCode_ = 0;
};

}  // namespace cr

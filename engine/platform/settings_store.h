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
    /// Never throws and never returns null. A damaged or unusable file is moved aside to
    /// `settings.sqlite.corrupt-<time>` (with its -wal/-shm) and the store starts empty; if no file
    /// can be used at all the store keeps its values in memory for this run. Either way exactly one
    /// error is logged.
    static std::unique_ptr<Settings> open(const std::filesystem::path& dataDir);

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

    /// True while values go to the file; false when this run keeps them in memory only.
    bool persistent() const { return db_ != nullptr; }
    /// The settings file this store uses (or would use).
    const std::filesystem::path& file() const { return file_; }

private:
    explicit Settings(std::filesystem::path file);

    /// Opens `file_`, checks it and loads it into the mirror. Returns what was wrong, or "" on success.
    std::string attach();
    void detach();
    void put(const std::string& key, Value value);
    /// Runs one write against the file. On a failure the file is rewritten from the mirror on the
    /// next write, so nothing set while it failed is lost once it works again.
    void write(const std::function<bool()>& op);
    bool upsert(const std::string& key, const Value& value);
    bool resync();
    bool stepOnce(sqlite3_stmt* stmt);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    bool writeFailing_ = false;
    std::string lastError_;
};

}  // namespace cr

#pragma once
// Shared by the settings store tests: scratch directories, raw file access, an independent look
// into the SQLite file, and a way to run a check as an ordinary user when the tests run as root.
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cr::test {

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
/// `count` bytes that are no database, the same for the same seed.
std::string garbage(std::size_t count, unsigned seed);

/// The damaged copies set aside in `dir` (settings.sqlite.corrupt-<time>, without -wal/-shm), sorted.
std::vector<std::filesystem::path> corruptCopies(const std::filesystem::path& dir);

/// `PRAGMA quick_check` of `file` through a connection of our own ("ok" when sound).
std::string quickCheck(const std::filesystem::path& file);
/// Runs one statement through a connection of our own and returns the first column of its first row.
std::optional<std::string> rawQuery(const std::filesystem::path& file, const std::string& sql);

/// What a check run in a child process said: "" passed, otherwise the failure; `skipped` carries
/// the reason the check could not be made here.
struct ChildOutcome {
    bool skipped = false;
    std::string message;
};

/// Runs `check` in a forked child. When this process is root the child first becomes the
/// unprivileged user 65534, so permission checks bite. `check` returns "" when it passed,
/// "SKIP: reason" when the OS does not let the case happen, or what failed.
ChildOutcome runAsOrdinaryUser(const std::function<std::string()>& check);

}  // namespace cr::test

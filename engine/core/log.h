#pragma once
// The one debug log. Everything goes through spdlog's default logger, which `installLog` sets up
// with the console sink and the capture sink below, so plain spdlog::info/warn/error calls anywhere
// in the project are counted and can be read back by tests and by the run report.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace cr {

/// Keeps the last lines of the log and counts errors. Thread-safe: the ads stand-in logs from its
/// worker thread.
class LogCapture {
public:
    /// Lines kept for the report and for tests (oldest dropped first).
    static constexpr std::size_t kKeep = 200;

    void add(spdlog::level::level_enum level, std::string line);
    std::vector<std::string> lines() const;
    std::vector<std::string> lastLines(std::size_t n) const;
    int errorCount() const;
    int warningCount() const;
    /// True when some kept line contains `needle`.
    bool contains(const std::string& needle) const;
    /// How many kept lines contain `needle`.
    int count(const std::string& needle) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    int errors_ = 0;
    int warnings_ = 0;
};

/// Sets up the default logger once (idempotent). `quiet` keeps the console sink at warnings and
/// above; the capture always sees every level from debug up.
void installLog(bool quiet = false);
/// The process-wide capture behind the default logger.
LogCapture& logCapture();

}  // namespace cr

/*
 * Sends spdlog's default logger to two places: a coloured stderr sink and a capture kept in
 * memory. installLog builds both once; from then on a message of debug level or above passes
 * through CaptureSink into the capture's add, which counts it and stores its text. The readers
 * take the same mutex as add and hand back copies, so a caller can go through the lines while
 * other threads keep logging.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace cr {

void LogCapture::add(spdlog::level::level_enum level, std::string line) {
    std::lock_guard lock(mutex_);
    // Critical ranks above err, so it counts as an error too. The counters are not lowered when
    // old lines are dropped: they cover everything since the last clear, while contains and count
    // search just the kept lines.
    if (level >= spdlog::level::err) ++errors_;
    else if (level == spdlog::level::warn) ++warnings_;
    lines_.push_back(std::move(line));
    while (lines_.size() > kKeep) lines_.pop_front();
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::vector<std::string> LogCapture::lastLines(std::size_t n) const {
    std::lock_guard lock(mutex_);
    // With 200 lines and n = 5 this starts at 195; when n is at least the size it starts at 0, as
    // the unsigned subtraction would wrap round.
    std::size_t from = lines_.size() > n ? lines_.size() - n : 0;
    return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

int LogCapture::errorCount() const { std::lock_guard lock(mutex_); return errors_; }
int LogCapture::warningCount() const { std::lock_guard lock(mutex_); return warnings_; }

// Takes no lock itself: count locks the mutex, which is not recursive.
bool LogCapture::contains(const std::string& needle) const { return count(needle) > 0; }

int LogCapture::count(const std::string& needle) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) if (l.find(needle) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    errors_ = warnings_ = 0;
}

namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string text(msg.payload.data(), msg.payload.size());
        // The level name becomes part of the stored line, as in "error: text", so a search can
        // match on it.
        std::string line = std::string(spdlog::level::to_string_view(msg.level).data()) + ": " + text;
        logCapture().add(msg.level, std::move(line));
    }
    void flush_() override {}
};

}  // namespace

LogCapture& logCapture() {
    static LogCapture capture;
    return capture;
}

void installLog(bool quiet) {
    static std::once_flag once;
    // Later calls do nothing, so the first caller's `quiet` stays in force.
    std::call_once(once, [quiet] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
        console->set_pattern("[%l] %v");
        auto capture = std::make_shared<CaptureSink>();
        capture->set_level(spdlog::level::debug);
        auto logger = std::make_shared<spdlog::logger>("critter", spdlog::sinks_init_list{console, capture});
        // A new spdlog logger starts at info and would drop debug messages before either sink saw
        // them.
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    });
}

}  // namespace cr

/*
 * Makes damaged files, reads the results back without going through the settings store, and runs
 * checks under an unprivileged user. The database helpers open their own SQLite connection, so
 * they see only what has reached the file. A check for an ordinary user runs in a forked child,
 * which sends its verdict back through a pipe as text; the parent reads it to the end, then waits
 * for the child and turns the text into an outcome.
 */
#include "tests/platform/settings_test_support.h"

#include <grp.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace cr::test {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string garbage(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    // With an error code, a missing directory yields an empty list and no exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("settings.sqlite.corrupt-") && !companion) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> rawQuery(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::optional<std::string> result;
    // Without the CREATE flag a missing file is an error and is not created by the query.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // An SQL NULL becomes the text "NULL", while a failed query or one without rows leaves
            // the result empty.
            result = text ? std::string(reinterpret_cast<const char*>(text)) : std::string("NULL");
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return result;
}

std::string quickCheck(const fs::path& file) {
    return rawQuery(file, "PRAGMA quick_check").value_or("cannot be checked");
}

ChildOutcome runAsOrdinaryUser(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return {false, "pipe failed"};
    const pid_t pid = fork();
    if (pid < 0) return {false, "fork failed"};
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // Groups must go before the user: after setuid the process no longer has the right to
            // change them.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                out = "SKIP: this system does not let the tests drop root privileges";
        }
        if (out.empty()) {
            try {
                out = check();
            } catch (const std::exception& e) {
                out = std::string("exception: ") + e.what();
            }
        }
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // Leaves without running the exit handlers and destructors copied from the parent, which
        // could remove its temporary directories.
        _exit(0);
    }
    // While the parent kept a write end open, its read loop would never see the end of the pipe.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Comes after the read loop, since a child with a long message could block on a full pipe and
    // never exit.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {false, "the child process died: status " + std::to_string(status)};
    if (out.starts_with("SKIP: ")) return {true, out.substr(6)};
    return {false, out};
}

}  // namespace cr::test

// The store's promise: once a set returns, the value survives the app being killed, and a kill at
// any moment never leaves a file that has to be thrown away.
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "tests/platform/settings_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <random>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace cr {
namespace {

using test::TempDir;

constexpr int kRounds = 200;
constexpr int kMaxKillDelayUs = 30000;
constexpr const char* kKey = "counter";

// Child: counts up from the stored value, reporting each value on `fd` only after its set returned.
[[noreturn]] void countForever(const std::filesystem::path& dir, int fd) {
    auto store = Settings::open(dir);
    if (!store->persistent()) _exit(3);
    std::int32_t value = store->getInt(kKey, 0);
    for (;;) {
        ++value;
        store->setInt(kKey, value);
        if (::write(fd, &value, sizeof value) != sizeof value) _exit(4);
    }
}

void sleepMicros(int us) {
    timespec ts{us / 1000000, (us % 1000000) * 1000L};
    while (nanosleep(&ts, &ts) != 0) {}
}

TEST(SettingsDurability, KilledWriterNeverLosesACommittedValueNorDamagesTheFile) {
    installLog(true);
    logCapture().clear();
    TempDir dir;
    std::mt19937 rng(20240917);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayUs);

    int expected = 0;            // what the store held before this round
    int cutOffCommits = 0;       // rounds whose last commit was made but not yet reported
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            countForever(dir.path(), fds[1]);
        }
        close(fds[1]);
        sleepMicros(delay(rng));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer stopped on its own, status " << status;

        int lastReported = expected;
        std::int32_t value;
        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            ASSERT_EQ(value, lastReported + 1) << "round " << round;
            lastReported = value;
        }
        close(fds[0]);

        auto store = Settings::open(dir.path());
        ASSERT_TRUE(store->persistent()) << "round " << round;
        const int readBack = store->getInt(kKey, 0);
        ASSERT_TRUE(readBack == lastReported || readBack == lastReported + 1)
            << "round " << round << ": read back " << readBack << ", last reported commit " << lastReported;
        if (readBack == lastReported + 1) ++cutOffCommits;
        store.reset();
        ASSERT_EQ(logCapture().errorCount(), 0) << "round " << round;
        ASSERT_TRUE(test::corruptCopies(dir.path()).empty()) << "round " << round;
        ASSERT_EQ(test::quickCheck(dir.path() / Settings::kFileName), "ok") << "round " << round;
        expected = readBack;
    }
    // The kills must have landed while the writer was busy, or the test proved nothing.
    EXPECT_GT(expected, kRounds);
    RecordProperty("commits", expected);
    RecordProperty("cutOffCommits", cutOffCommits);
}

}  // namespace
}  // namespace cr

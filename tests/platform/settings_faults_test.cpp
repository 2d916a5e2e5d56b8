// A sound settings file that cannot be used for a passing cause (full disk, read-only file or folder,
// another program's lock, an I/O error) is the player's: it is never set aside, what can be read of it
// is used, and once the cause is gone the store takes it up again without writing older values over
// newer ones.
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "tests/platform/settings_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace cr {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// ---------------------------------------------------------------------------------------------
// A pass-through VFS over the default one whose reads and writes fail while `failing` is set: the
// shape a worn flash chip or a yanked card takes.

std::atomic<bool> failing{false};
sqlite3_vfs* baseVfs = nullptr;

struct ShimFile {
    sqlite3_file base;      // our methods
    sqlite3_file* real;     // the default VFS's file, right after this struct
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int shimClose(sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; }
int shimRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    if (failing) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int shimWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (failing) return SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (failing) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    if (failing) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int shimLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int shimUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int shimCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int shimControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int shimDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void shimShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shimShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int shimFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    // No memory-mapped pages: every read goes through shimRead.
    *out = nullptr;
    (void)f, (void)off, (void)n;
    return SQLITE_OK;
}
int shimUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kShimMethods = {
    3,           shimClose,  shimRead,   shimWrite,       shimTruncate,  shimSync,      shimFileSize,
    shimLock,    shimUnlock, shimCheckReserved, shimControl, shimSectorSize, shimDevice, shimShmMap,
    shimShmLock, shimShmBarrier, shimShmUnmap, shimFetch, shimUnfetch,
};

int shimOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    int rc = baseVfs->xOpen(baseVfs, name, shim->real, flags, outFlags);
    if (shim->real->pMethods) shim->base.pMethods = &kShimMethods;
    (void)vfs;
    return rc;
}

sqlite3_vfs shimVfs;

/// Makes the failing VFS the default for every connection opened from now on in this process.
void installFailingVfs() {
    if (baseVfs) return;
    baseVfs = sqlite3_vfs_find(nullptr);
    shimVfs = *baseVfs;
    shimVfs.zName = "cr-failing";
    shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + baseVfs->szOsFile;
    shimVfs.xOpen = shimOpen;
    shimVfs.pAppData = nullptr;
    sqlite3_vfs_register(&shimVfs, 1);
}

// ---------------------------------------------------------------------------------------------

struct Fault {
    const char* name;
    /// Where the store lives, under the (world-writable) test folder.
    const char* folder;
    std::function<std::string(const fs::path& dir)> apply;
    std::function<void(const fs::path& dir)> remove;
    /// Whether the values can still be read while the cause lasts.
    bool readable;
    /// Part of the one error line.
    const char* says;
};

sqlite3* lockHolder = nullptr;

fs::path fileIn(const fs::path& dir) { return dir / Settings::kFileName; }
fs::path companion(const fs::path& p, const char* suffix) { return fs::path(p.native() + suffix); }

const Fault kFaults[] = {
    {"DiskFull", "data",
     [](const fs::path& dir) -> std::string {
         // Nothing may grow past what is there now: the write-ahead log and its index cannot be
         // made, as on a full disk.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = static_cast<rlim_t>(fs::file_size(fileIn(dir)));
         return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
     },
     [](const fs::path&) {
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     true, "cannot"},
    {"ReadOnlyFile", "data",
     [](const fs::path& dir) -> std::string {
         fs::permissions(fileIn(dir), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return ::access(fileIn(dir).c_str(), W_OK) == 0 ? "SKIP: this user may write a read-only file" : "";
     },
     [](const fs::path& dir) {
         fs::permissions(fileIn(dir), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::others_read);
     },
     true, "cannot be opened for writing"},
    {"ReadOnlyFolder", "data",
     [](const fs::path& dir) -> std::string {
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return ::access(dir.c_str(), W_OK) == 0 ? "SKIP: this user may write into a read-only folder" : "";
     },
     [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read); },
     true, "cannot"},
    {"LockedByAnotherProgram", "data",
     [](const fs::path& dir) -> std::string {
         // Another program that keeps the file to itself for writing (readers still get through
         // the write-ahead log).
         if (sqlite3_open(fileIn(dir).c_str(), &lockHolder) != SQLITE_OK) return "cannot open the lock holder";
         const char* sql = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value WHERE key = 'allCoins';";
         if (sqlite3_exec(lockHolder, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(lockHolder);
         return "";
     },
     [](const fs::path&) {
         sqlite3_exec(lockHolder, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(lockHolder);
         lockHolder = nullptr;
     },
     true, "locked"},
    {"IoError", "data",
     [](const fs::path&) -> std::string {
         installFailingVfs();
         failing = true;
         return "";
     },
     [](const fs::path&) { failing = false; },
     false, "disk I/O error"},
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class SettingsPassingFault : public ::testing::TestWithParam<Fault> {};

// The scenario runs as an ordinary user (the permission faults do not bite root): a player's store,
// a start under the fault, a start under it again that sees the cause go, and a normal start.
TEST_P(SettingsPassingFault, KeepsEveryStoredValueOnceTheCauseIsGone) {
    installLog(true);
    TempDir root;
    fs::permissions(root.path(), fs::perms::all);
    const Fault& fault = GetParam();
    const fs::path dir = root.path() / fault.folder;

    auto outcome = test::runAsOrdinaryUser([&]() -> std::string {
        fs::create_directories(dir);
        {
            auto store = Settings::open(dir);
            store->setInt("allCoins", 1519);
            store->setFloat("Music_Value", 0.4f);
            store->setInt("AnimalNum", 3);
        }
        const std::string original = test::readBytes(fileIn(dir));
        logCapture().clear();
        if (std::string why = fault.apply(dir); !why.empty()) return why;

        const int expectCoins = fault.readable ? 1519 : 0;
        {
            auto store = Settings::open(dir);
            if (store->persistent()) return "the store claims the file under the fault";
            if (logCapture().errorCount() != 1) return "errors at the start: " + std::to_string(logCapture().errorCount());
            if (!logCapture().contains(fault.says)) return "the error does not say why: " + logCapture().lines().back();
            if (!logCapture().contains("left as it is")) return "the error does not say the file is kept";
            if (store->getInt("allCoins", 0) != expectCoins) return "coins read: " + std::to_string(store->getInt("allCoins", 0));
            store->setInt("allCoins", store->getInt("allCoins", 0) + 1);
            store->setString("lost", "only in memory");
            if (store->getString("lost", "") != "only in memory") return "the mirror lost a value";
            if (logCapture().errorCount() != 1) return "sets logged errors";
        }
        if (!test::corruptCopies(dir).empty()) return "the file was set aside";
        if (test::readBytes(fileIn(dir)) != original) return "the file was changed under the fault";

        {
            auto store = Settings::open(dir);
            store->setInt("allCoins", store->getInt("allCoins", 0) + 1);
            fault.remove(dir);
            store->retry();
            if (!store->persistent()) return "the store did not take the file up again";
            const int coins = store->getInt("allCoins", 0);
            // Read under the fault: the +1 is newer than the file. Not read: the +1 was made from the
            // default, and the file's own total stands.
            if (coins != (fault.readable ? 1520 : 1519)) return "coins after the cause went: " + std::to_string(coins);
            store->setString("later", "written");
        }
        auto store = Settings::open(dir);
        if (!store->persistent()) return "the normal start is not persistent";
        if (store->getInt("allCoins", 0) != (fault.readable ? 1520 : 1519))
            return "coins at the normal start: " + std::to_string(store->getInt("allCoins", 0));
        if (store->getFloat("Music_Value", 0) != 0.4f) return "Music_Value lost";
        if (store->getInt("AnimalNum", 0) != 3) return "AnimalNum lost";
        if (store->getString("later", "") != "written") return "a value set after the cause went is lost";
        if (store->hasKey("lost")) return "a value from a run that never reached the file came back";
        if (!test::corruptCopies(dir).empty()) return "a file was set aside";
        if (logCapture().errorCount() != 2) return "errors in all: " + std::to_string(logCapture().errorCount());
        return "";
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.message;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(test::quickCheck(fileIn(dir)), "ok");
}

INSTANTIATE_TEST_SUITE_P(Causes, SettingsPassingFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails in the middle of a run (the disk fills up) keeps the change in memory, and the
// next commit writes it and every change made meanwhile.
TEST(SettingsPassingFault, AWriteThatFailsMidRunIsWrittenAtTheNextCommit) {
    installLog(true);
    logCapture().clear();
    TempDir dir;
    installFailingVfs();
    auto store = Settings::open(dir.path());
    store->setInt("allCoins", 1519);
    failing = true;
    store->setInt("allCoins", 1520);
    store->setInt("AnimalNum", 2);
    store->deleteKey("nothing");
    EXPECT_EQ(logCapture().errorCount(), 1);
    EXPECT_TRUE(store->pending());
    failing = false;
    store->setFloat("Music_Value", 0.5f);
    EXPECT_FALSE(store->pending());
    EXPECT_EQ(test::rawQuery(fileIn(dir.path()), "SELECT value FROM settings WHERE key = 'allCoins'"), "1520");
    EXPECT_EQ(test::rawQuery(fileIn(dir.path()), "SELECT value FROM settings WHERE key = 'AnimalNum'"), "2");
    EXPECT_TRUE(logCapture().contains("can be written again"));
}


// ---------------------------------------------------------------------------------------------
// A writer killed before it checkpointed leaves its last commits in the write-ahead log. When the
// file (and perhaps its folder and logs) is then made read-only, the start reads every committed
// value, log included, and leaves the folder exactly as it found it: no -shm made beside the file
// (one made there takes the file's read-only permissions and keeps every later writer out), nothing
// set aside. Once the permissions are back, a normal start writes again.

struct KilledWriterCase {
    const char* name;
    bool keepShm;    // the killed writer's -shm is still there
    bool folderRo;   // the folder is read-only too
    bool logsRo;     // and so are the -wal and -shm
};

void PrintTo(const KilledWriterCase& c, std::ostream* os) { *os << c.name; }

const KilledWriterCase kKilledWriterCases[] = {
    {"ShmKeptFileAndFolderReadOnly", true, true, false},
    {"ShmKeptEverythingReadOnly", true, true, true},
    {"NoShmFileReadOnly", false, false, false},
    {"NoShmFileAndFolderReadOnly", false, true, false},
    {"NoShmEverythingReadOnly", false, true, true},
};

// The folder's entries with their permission bits, to see that nothing was made or changed.
std::string listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string() + " " + std::to_string(static_cast<int>(e.status().permissions())));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + "; ";
    return out;
}

// Opens a store in `dir`, sets the player's values and dies without closing anything.
std::string killedWriter(const fs::path& dir) {
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        auto store = Settings::open(dir);
        store->setInt("allCoins", 1519);
        store->setFloat("Music_Value", 0.4f);
        store->setInt("AnimalNum", 3);
        ::kill(::getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) return "the writer was not killed";
    std::error_code ec;
    if (fs::file_size(companion(fileIn(dir), "-wal"), ec) == 0) return "the writer left no log";
    return "";
}

class SettingsKilledWriter : public ::testing::TestWithParam<KilledWriterCase> {};

TEST_P(SettingsKilledWriter, AReadOnlyStartReadsTheLogAndLeavesNothingBehind) {
    installLog(true);
    TempDir root;
    fs::permissions(root.path(), fs::perms::all);
    const KilledWriterCase& c = GetParam();
    const fs::path dir = root.path() / "data";
    const fs::path file = fileIn(dir);
    const fs::path wal = companion(file, "-wal"), shm = companion(file, "-shm");
    constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr auto kReadOnlyDir = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

    auto outcome = test::runAsOrdinaryUser([&]() -> std::string {
        fs::create_directories(dir);
        if (std::string why = killedWriter(dir); !why.empty()) return why;
        if (!c.keepShm) fs::remove(shm);
        fs::permissions(file, kReadOnly);
        if (c.logsRo) {
            fs::permissions(wal, kReadOnly);
            if (c.keepShm) fs::permissions(shm, kReadOnly);
        }
        if (c.folderRo) fs::permissions(dir, kReadOnlyDir);
        if (::access(file.c_str(), W_OK) == 0) return "SKIP: this user may write a read-only file";
        const std::string fileBytes = test::readBytes(file), walBytes = test::readBytes(wal);
        const std::string before = listing(dir);
        logCapture().clear();
        {
            auto store = Settings::open(dir);
            if (store->persistent()) return "the store claims a read-only file";
            if (logCapture().errorCount() != 1) return "errors at the start: " + std::to_string(logCapture().errorCount());
            if (!logCapture().contains("left as it is")) return "the error does not say the file is kept";
            if (store->getInt("allCoins", 0) != 1519) return "coins read: " + std::to_string(store->getInt("allCoins", 0));
            if (store->getFloat("Music_Value", 0) != 0.4f) return "Music_Value lost";
            if (store->getInt("AnimalNum", 0) != 3) return "AnimalNum lost";
        }
        if (listing(dir) != before) return "the folder changed: " + before + " became " + listing(dir);
        if (test::readBytes(file) != fileBytes || test::readBytes(wal) != walBytes) return "the file or its log changed";

        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        for (const fs::path& p : {file, wal, shm})
            if (fs::exists(p)) fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
        {
            auto store = Settings::open(dir);
            if (!store->persistent()) return "the normal start is not persistent";
            if (store->getInt("allCoins", 0) != 1519) return "coins at the normal start: " + std::to_string(store->getInt("allCoins", 0));
            store->setInt("allCoins", 1520);
        }
        if (test::rawQuery(file, "SELECT value FROM settings WHERE key = 'allCoins'") != "1520")
            return "the normal start's write did not reach the file";
        if (!test::corruptCopies(dir).empty()) return "a file was set aside";
        if (logCapture().errorCount() != 1) return "errors in all: " + std::to_string(logCapture().errorCount());
        return "";
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.message;
    EXPECT_EQ(outcome.message, "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsKilledWriter, ::testing::ValuesIn(kKilledWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A read-only -shm left beside a writable file (an earlier build's read-only start made one) let the
// store open the file and then refused every write: it is made writable again at the start.
TEST(SettingsKilledWriter, AReadOnlyShmBesideAWritableFileDoesNotKeepWritersOut) {
    installLog(true);
    TempDir root;
    fs::permissions(root.path(), fs::perms::all);
    const fs::path dir = root.path() / "data";
    const fs::path file = fileIn(dir);
    auto outcome = test::runAsOrdinaryUser([&]() -> std::string {
        fs::create_directories(dir);
        if (std::string why = killedWriter(dir); !why.empty()) return why;
        const fs::path shm = companion(file, "-shm");
        fs::permissions(shm, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (::access(shm.c_str(), W_OK) == 0) return "SKIP: this user may write a read-only file";
        logCapture().clear();
        {
            auto store = Settings::open(dir);
            if (!store->persistent()) return "the store is not persistent";
            if (store->getInt("allCoins", 0) != 1519) return "coins read: " + std::to_string(store->getInt("allCoins", 0));
            store->setInt("allCoins", 1520);
            if (store->pending()) return "the write did not reach the file";
        }
        if (logCapture().errorCount() != 0) return "errors: " + logCapture().lines().back();
        if (test::rawQuery(file, "SELECT value FROM settings WHERE key = 'allCoins'") != "1520") return "the file lacks the write";
        return "";
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.message;
    EXPECT_EQ(outcome.message, "");
}

}  // namespace
}  // namespace cr

// A damaged or unusable settings file never stops the game: it is set aside, the store starts with
// defaults, and exactly one error says what happened.
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "tests/platform/settings_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cr {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Goes through the store's own file name constant, so the tests damage and inspect the very path
// that the store opens.
fs::path fileIn(const fs::path& dir) { return dir / Settings::kFileName; }

// A real settings file with enough rows to span many pages, fully checkpointed.
void makeRealFile(const fs::path& dir) {
    // The store is destroyed when this function returns, so the file is closed before a caller
    // cuts it short.
    auto store = Settings::open(dir);
    // 400 values of 200 bytes make 80,000 bytes of content. For i = 1 the value is 200 times 'b',
    // so a later read of "key1" tells a surviving row from a default.
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

// Returns void because the ASSERT macros need it; a failed one leaves this helper but not the
// calling test. Opening a path that does not exist creates the database.
void rawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// `make` is given an empty directory and leaves the settings path in the state to be tested. The
// remaining fields say what opening a store there must lead to.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    bool damaged;           // false: a valid file that must simply work
    // Left empty for the valid files, where it is not looked at.
    const char* reason;     // part of the one error line
    // True when -wal and -shm files lie beside the damaged file and must be set aside together
    // with it.
    bool companions = false;
};

// The seeds differ from case to case, so no two garbage files hold the same bytes. The last two
// entries are the counterpart: SQLite takes a zero-length file for an empty database, and a
// foreign table with another name does not stand in the way.
const DamageCase kCases[] = {
    {"Garbage", [](const fs::path& d) { test::writeBytes(fileIn(d), test::garbage(8192, 1)); },
     true, "file is not a database"},
    {"GarbageWithWalAndShm",
     [](const fs::path& d) {
         test::writeBytes(fileIn(d), test::garbage(8192, 2));
         test::writeBytes(d / "settings.sqlite-wal", test::garbage(4000, 3));
         test::writeBytes(d / "settings.sqlite-shm", test::garbage(32768, 4));
     },
     true, "file is not a database", true},
    {"TruncatedToHalf",
     [](const fs::path& d) {
         makeRealFile(d);
         // The start of the file stays intact, so SQLite still recognises a database and reports
         // it as malformed, unlike the garbage cases, which fail as no database at all.
         fs::resize_file(fileIn(d), fs::file_size(fileIn(d)) / 2);
     },
     true, "malformed"},
    {"TruncatedInsideFirstPage",
     [](const fs::path& d) {
         makeRealFile(d);
         // 1000 bytes keep SQLite's 100-byte header but lose nearly all of the rows.
         fs::resize_file(fileIn(d), 1000);
     },
     true, "malformed"},
    {"DirectoryInPlace",
     [](const fs::path& d) {
         fs::create_directory(fileIn(d));
         // Gives the directory some content, so the test can show that it was moved whole and not
         // deleted or replaced.
         test::writeBytes(fileIn(d) / "inside.txt", "kept");
     },
     true, "is a directory"},
    {"ForeignTableLayout", [](const fs::path& d) { rawExec(fileIn(d), "CREATE TABLE settings (name TEXT, amount INTEGER)"); },
     true, "another layout"},
    {"ZeroLength", [](const fs::path& d) { test::writeBytes(fileIn(d), ""); }, false, ""},
    {"DatabaseWithoutOurTable", [](const fs::path& d) { rawExec(fileIn(d), "CREATE TABLE other (x)"); }, false, ""},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each case, so every case starts with its own temporary
// directory.
class SettingsRecovery : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        installLog(true);
        // The tests compare absolute counts, so messages left by an earlier test must be gone.
        logCapture().clear();
    }
    TempDir dir;
};

// Records the damaged state, opens the store, compares what was set aside with the record, then
// writes and reopens to show that the replacement is a lasting file.
TEST_P(SettingsRecovery, OpensWithDefaultsSetsTheOriginalAsideAndLogsOnce) {
    const DamageCase& c = GetParam();
    c.make(dir.path());
    const fs::path file = fileIn(dir.path());
    // Must be asked before the open, which moves the damaged item away. It is false only for the
    // directory case, which has no bytes of its own to compare.
    const bool wasFile = fs::is_regular_file(file);
    const std::string original = wasFile ? test::readBytes(file) : "";
    const std::string originalWal = c.companions ? test::readBytes(dir.path() / "settings.sqlite-wal") : "";
    // Some cases run a real store to make their file; whatever that logged must not count as an
    // error of the open below.
    logCapture().clear();

    auto store = Settings::open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->persistent());
    // The truncated files were written with a "key1", so getting the default shows that no old row
    // was carried over.
    EXPECT_EQ(store->getString("key1", "default"), "default");
    EXPECT_TRUE(store->all().empty());

    const auto copies = test::corruptCopies(dir.path());
    if (c.damaged) {
        EXPECT_EQ(logCapture().errorCount(), 1);
        // The copy's path begins with the file's path, so this text is also found wherever the
        // copy is named.
        EXPECT_EQ(logCapture().count(file.string()), 1);
        EXPECT_EQ(logCapture().count(c.reason), 1) << "expected '" << c.reason << "' in the error";
        // Has to be an ASSERT, because copies[0] is used next.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(copies[0].filename().string().starts_with("settings.sqlite.corrupt-"));
        EXPECT_EQ(logCapture().count(copies[0].string()), 1);
        // Compared inside EXPECT_TRUE so that a failure prints one sentence and not kilobytes of
        // binary data.
        if (wasFile) EXPECT_TRUE(test::readBytes(copies[0]) == original) << "the copy differs from the damaged file";
        else EXPECT_EQ(test::readBytes(copies[0] / "inside.txt"), "kept");
        if (c.companions) {
            // The suffix is added to the native string; the path operator / would look for a child
            // named "-wal" instead.
            EXPECT_TRUE(test::readBytes(copies[0].native() + "-wal") == originalWal) << "the -wal copy differs";
            EXPECT_TRUE(fs::exists(copies[0].native() + "-shm"));
        }
    } else {
        EXPECT_EQ(logCapture().errorCount(), 0);
        EXPECT_TRUE(copies.empty());
    }

    // Persistent must mean more than a flag: these values have to come back from a second store on
    // the same directory.
    store->setInt("after", 42);
    store->setString("animal", "Hare");
    EXPECT_EQ(store->getInt("after", 0), 42);
    // Closes the first store before the next one opens, so the values can only come from the file.
    store.reset();
    store = Settings::open(dir.path());
    EXPECT_EQ(store->getInt("after", 0), 42);
    EXPECT_EQ(store->getString("animal", ""), "Hare");
    // The counter was not cleared since the first open, so a damaged case stays at 1 in total: the
    // reopen finds a sound file, logs nothing and sets nothing aside.
    EXPECT_EQ(logCapture().errorCount(), c.damaged ? 1 : 0);
    EXPECT_EQ(test::corruptCopies(dir.path()).size(), copies.size());
    EXPECT_EQ(test::quickCheck(file), "ok");
}

// The case name becomes the last part of the test name. GoogleTest accepts only unique names made
// of letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsRecovery, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two damaged files in quick succession must not share a name, or the second copy would replace
// the first.
TEST(SettingsRecoveryRepeat, EachDamagedFileGetsItsOwnCopy) {
    installLog(true);
    logCapture().clear();
    TempDir dir;
    const std::string first = test::garbage(5000, 10), second = test::garbage(6000, 11);
    test::writeBytes(fileIn(dir.path()), first);
    // Opens and closes in one statement: the first garbage is set aside and the file is free again
    // before the next line overwrites it.
    Settings::open(dir.path()).reset();
    test::writeBytes(fileIn(dir.path()), second);
    auto store = Settings::open(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(logCapture().errorCount(), 2);
    const auto copies = test::corruptCopies(dir.path());
    ASSERT_EQ(copies.size(), 2u);
    // The order of the copies' names need not be the order in which the damage was done, so both
    // lists are sorted by content before they are compared.
    std::vector<std::string> contents = {test::readBytes(copies[0]), test::readBytes(copies[1])};
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(contents == expected);
}

// `dataDir` prepares the given root and returns the path to open, which can be neither used as a
// directory nor created as one.
struct NoFileCase {
    const char* name;
    std::function<fs::path(const fs::path& root)> dataDir;
};

// In the first case the path itself is a regular file; in the second its parent is one, so
// creating the missing directory fails as well.
const NoFileCase kNoFileCases[] = {
    {"DataDirIsAFile", [](const fs::path& root) { test::writeBytes(root / "data", "x"); return root / "data"; }},
    {"DataDirUnderAFile", [](const fs::path& root) { test::writeBytes(root / "blocker", "x"); return root / "blocker" / "data"; }},
};

void PrintTo(const NoFileCase& c, std::ostream* os) { *os << c.name; }

class SettingsInMemory : public ::testing::TestWithParam<NoFileCase> {};

// When no file can be made at all the game still gets a working store, and one error, not one per set.
TEST_P(SettingsInMemory, RunsFromMemoryAndLogsOnlyOnce) {
    installLog(true);
    logCapture().clear();
    TempDir dir;
    const fs::path dataDir = GetParam().dataDir(dir.path());
    auto store = Settings::open(dataDir);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(logCapture().errorCount(), 1);
    EXPECT_EQ(logCapture().count(dataDir.string()), 1);
    // Every set after the failed open goes to memory alone. The last of the 50 values is 49, and
    // none of them may log again.
    for (int i = 0; i < 50; ++i) store->setInt("coins", i);
    store->setString("name", "Badger");
    store->setFloat("music", 0.3f);
    store->deleteKey("name");
    EXPECT_EQ(store->getInt("coins", -1), 49);
    EXPECT_EQ(store->getFloat("music", 0.0f), 0.3f);
    EXPECT_FALSE(store->hasKey("name"));
    // "coins" and "music" are left, since "name" was deleted above.
    EXPECT_EQ(store->all().size(), 2u);
    store->deleteAll();
    EXPECT_TRUE(store->all().empty());
    EXPECT_EQ(logCapture().errorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsInMemory, ::testing::ValuesIn(kNoFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A read-only file is the player's: it is read and left as it is (settings_faults_test.cpp follows
// it until it can be written again).
// The permission cases run as an ordinary user: root may write anything, which is not the case
// being tested.
TEST(SettingsPermissions, FileThatCannotBeOpenedForWritingIsKeptAndRead) {
    installLog(true);
    TempDir dir;
    {
        // The inner scope closes the store. Closing the last connection folds the write-ahead log
        // into the main file, which the assertion below relies on.
        auto store = Settings::open(dir.path());
        store->setInt("coins", 5);
    }
    const fs::path file = fileIn(dir.path());
    ASSERT_FALSE(fs::exists(file.native() + "-wal"));
    // Opens the directory to everyone, so the mode of the file is the only obstacle the child
    // meets.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The child starts with a copy of this capture, and what it logs stays in the child. That is
    // why the counts are checked inside the callback.
    logCapture().clear();

    // A GoogleTest failure recorded in the child would be lost with it, so each check returns a
    // sentence that the parent asserts on.
    auto outcome = test::runAsOrdinaryUser([&]() -> std::string {
        // Tries the forbidden access directly first; where the system allows it, the case cannot
        // be staged and is skipped.
        int fd = ::open(file.c_str(), O_RDWR);
        if (fd >= 0) {
            ::close(fd);
            return "SKIP: this user may write a read-only file here";
        }
        auto store = Settings::open(dir.path());
        if (store->persistent()) return "store claims the file";
        if (store->getInt("coins", -1) != 5) return "the stored value is not read";
        if (logCapture().errorCount() != 1) return "errors: " + std::to_string(logCapture().errorCount());
        if (!logCapture().contains("cannot be opened for writing")) return "error does not say why";
        if (!test::corruptCopies(dir.path()).empty()) return "a sound file was set aside";
        // The 9 is visible in this store only. After the reopen the file must still give 5.
        store->setInt("coins", 9);
        if (store->getInt("coins", -1) != 9) return "the mirror lost the new value";
        store.reset();
        store = Settings::open(dir.path());
        if (store->getInt("coins", -1) != 5) return "the file changed: " + std::to_string(store->getInt("coins", -1));
        // One error for each of the two opens; the set in between adds none.
        if (logCapture().errorCount() != 2) return "errors after reopen: " + std::to_string(logCapture().errorCount());
        return "";
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.message;
    EXPECT_EQ(outcome.message, "");
}

// Moving a file needs write permission on its folder, so a locked folder leaves the store with
// damage it cannot set aside.
TEST(SettingsPermissions, DamagedFileThatCannotBeMovedRunsFromMemory) {
    installLog(true);
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    const std::string bytes = test::garbage(3000, 20);
    // Written while the folder's permissions are still untouched.
    test::writeBytes(fileIn(locked), bytes);
    // Mode 755: the owner may write, others may only list and enter.
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    logCapture().clear();

    auto outcome = test::runAsOrdinaryUser([&]() -> std::string {
        // When the tests run as root, the child is not the owner and this fails as intended. When
        // they run as an ordinary user, the child owns the folder, the probe succeeds and the test
        // is skipped.
        int fd = ::open((locked / "probe").c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink((locked / "probe").c_str());
            return "SKIP: this user may write into a read-only folder";
        }
        auto store = Settings::open(locked);
        if (store->persistent()) return "store claims a file";
        if (logCapture().errorCount() != 1) return "errors: " + std::to_string(logCapture().errorCount());
        if (!logCapture().contains("cannot be moved aside")) return "error does not say why";
        for (int i = 0; i < 20; ++i) store->setInt("coins", i);
        if (store->getInt("coins", -1) != 19) return "memory value wrong";
        if (logCapture().errorCount() != 1) return "sets logged errors";
        return "";
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.message;
    EXPECT_EQ(outcome.message, "");
    // Files are shared with the child, unlike its memory, so the parent can check them after it
    // has ended.
    EXPECT_TRUE(test::readBytes(fileIn(locked)) == bytes) << "the damaged file was changed";
    EXPECT_TRUE(test::corruptCopies(locked).empty());
}

// Here the locked folder is empty, so there is nothing to set aside and it is creating the file
// that fails.
TEST(SettingsPermissions, DataDirThatCannotBeWrittenRunsFromMemory) {
    installLog(true);
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    logCapture().clear();

    auto outcome = test::runAsOrdinaryUser([&]() -> std::string {
        int fd = ::open((locked / "probe").c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink((locked / "probe").c_str());
            return "SKIP: this user may write into a read-only folder";
        }
        auto store = Settings::open(locked);
        if (store->persistent()) return "store claims a file";
        if (logCapture().errorCount() != 1) return "errors: " + std::to_string(logCapture().errorCount());
        if (logCapture().count("cannot create '" + fileIn(locked).string() + "'") != 1) return "error does not name the file";
        for (int i = 0; i < 20; ++i) store->setString("animal", "Mole" + std::to_string(i));
        // Empties the memory store between sets, to show that it goes on working afterwards and
        // still logs nothing.
        store->deleteAll();
        store->setFloat("music", 0.5f);
        if (store->getFloat("music", 0.0f) != 0.5f) return "memory value wrong";
        if (logCapture().errorCount() != 1) return "sets logged errors";
        return "";
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.message;
    EXPECT_EQ(outcome.message, "");
    // Neither a database nor a companion file may be left behind by the failed attempt.
    EXPECT_TRUE(fs::is_empty(locked));
}

// Another writer holding the file makes sets fail; that is logged once, the game reads its values
// from memory, and once the file is free again it is brought up to date.
TEST(SettingsWriteFailure, LogsOnceAndCatchesUpWhenTheFileIsFreeAgain) {
    installLog(true);
    logCapture().clear();
    TempDir dir;
    auto store = Settings::open(dir.path());
    store->setInt("kept", 1);
    // Stored before the lock is taken, so that a delete is among the changes to be caught up
    // later.
    store->setInt("removed", 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(fileIn(dir.path()).c_str(), &other), SQLITE_OK);
    // Holds SQLite's write lock from a second connection until COMMIT, so the store's own writes
    // fail in between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("a", 10);
    store->setString("b", "twenty");
    store->deleteKey("removed");
    // Two sets and one delete have failed by now, yet only the first failure is logged.
    EXPECT_EQ(logCapture().errorCount(), 1);
    EXPECT_TRUE(logCapture().contains("cannot write"));
    EXPECT_EQ(store->getInt("a", 0), 10);
    EXPECT_EQ(store->getString("b", ""), "twenty");
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    // Nothing repeats the changes to "a", "b" and "removed", so this set and the close after it
    // have to carry them into the file.
    store->setInt("c", 30);
    store.reset();
    store = Settings::open(dir.path());
    EXPECT_EQ(store->getInt("kept", 0), 1);
    EXPECT_EQ(store->getInt("a", 0), 10);
    EXPECT_EQ(store->getString("b", ""), "twenty");
    EXPECT_EQ(store->getInt("c", 0), 30);
    EXPECT_FALSE(store->hasKey("removed"));

    // A failed set with no later set still reaches the file when the store closes.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("last", 99);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.reset();
    store = Settings::open(dir.path());
    EXPECT_EQ(store->getInt("last", 0), 99);
    // One error for each period in which the file was held: the successful writes in between ended
    // the first, so the second is reported anew.
    EXPECT_EQ(logCapture().errorCount(), 2);
}

}  // namespace
}  // namespace cr

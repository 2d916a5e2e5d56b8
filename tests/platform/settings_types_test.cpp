// Typed values: what goes in comes out exactly, of the same type, before and after a reopen.
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "tests/platform/settings_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace cr {
namespace {

using test::quickCheck;
using test::rawQuery;
using test::TempDir;

struct Sample {
    std::string key;
    Settings::Value value;
};

// Shared by writing and checking, so both walk the same list. Zero bytes need the explicit
// lengths: "nul\0key" with 7 keeps all its characters, where a plain literal would stop at "nul"
// and make both such keys equal. Those two differ only after the zero byte, which shows a key cut
// short on its way to the file.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> s = {
        {"allCoins", 1012},
        {"zero", 0},
        {"minusOne", -1},
        {"intMax", INT_MAX},
        {"intMin", INT_MIN},
        {"Music_Value", 0.4f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"floatMax", FLT_MAX},
        {"plusInf", std::numeric_limits<float>::infinity()},
        {"minusInf", -std::numeric_limits<float>::infinity()},
        {"notANumber", std::numeric_limits<float>::quiet_NaN()},
        {"emptyString", std::string()},
        {"animal", std::string("Fox")},
        {"sqlInValue", std::string("x'); DELETE FROM settings; --")},
        {"unicode", std::string("π ≈ 3.14159, лиса 🦊")},
        {"nulInValue", std::string("before\0after", 12)},
        {"long", std::string(100000, 'z')},
        {"", 7},
        {"key with spaces", 8},
        {"o'brien\"; DROP TABLE settings; --", 9},
        {std::string("nul\0key", 7), 10},
        {std::string("nul\0kez", 7), 11},
    };
    return s;
}

// Exact equality, bit for bit for floats (so -0 and NaN count).
::testing::AssertionResult holds(const Settings& store, const Sample& s) {
    // Relies on Settings::Type counting in the order of the alternatives in Settings::Value, so
    // the variant's index can be cast to the type.
    switch (static_cast<Settings::Type>(s.value.index())) {
        case Settings::Type::Int: {
            const int want = std::get<int>(s.value);
            // The default must differ from the wanted value, or a missing key would pass: a wanted
            // 0 is read with default 1, anything else with 0.
            const int got = store.getInt(s.key, want == 0 ? 1 : 0);
            if (got == want) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "int '" << s.key << "': " << got << " != " << want;
        }
        case Settings::Type::Float: {
            const float want = std::get<float>(s.value);
            const float got = store.getFloat(s.key, 12345.0f);
            // Comparing with == would accept 0.0 for -0.0 and reject a NaN against itself. The
            // second half lets a NaN pass even when its payload bits differ.
            if (std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want))) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "float '" << s.key << "': " << got << " != " << want;
        }
        case Settings::Type::String: {
            const std::string& want = std::get<std::string>(s.value);
            const std::string got = store.getString(s.key, "<default>");
            if (got == want) return ::testing::AssertionSuccess();
            // Prints sizes only, since one sample is 100,000 characters long.
            return ::testing::AssertionFailure() << "string '" << s.key << "': size " << got.size() << " != " << want.size();
        }
    }
    return ::testing::AssertionFailure() << "unknown type";
}

// Picks the setter from the type held in the variant, so each sample is stored as exactly that
// type. The last branch takes the strings.
void put(Settings& store, const Sample& s) {
    std::visit([&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) store.setInt(s.key, v);
        else if constexpr (std::is_same_v<T, float>) store.setFloat(s.key, v);
        else store.setString(s.key, v);
    }, s.value);
}

class SettingsTypes : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        logCapture().clear();
        store = Settings::open(dir.path());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->persistent());
    }
    // Every test on this fixture thereby also requires that nothing was logged as an error,
    // including deletes of unknown keys.
    void TearDown() override { EXPECT_EQ(logCapture().errorCount(), 0); }
    void reopen() {
        // A plain assignment would open the new store while the old one was still alive; resetting
        // first makes the values come from a closed file.
        store.reset();
        store = Settings::open(dir.path());
        ASSERT_TRUE(store->persistent());
    }

    // Declared before the store so that it is destroyed after it, when the file in it is closed.
    TempDir dir;
    std::unique_ptr<Settings> store;
};

TEST_F(SettingsTypes, EveryValueRoundTripsExactlyAndSurvivesReopen) {
    // All samples are stored before the first is checked. If two keys fell together, the later
    // value would replace the earlier one, 11 in place of 10, and the check of the first would
    // fail.
    for (const Sample& s : samples()) put(*store, s);
    for (const Sample& s : samples()) EXPECT_TRUE(holds(*store, s));
    reopen();
    for (const Sample& s : samples()) EXPECT_TRUE(holds(*store, s));
    // An equal count shows that no key was merged with another and no extra row appeared.
    EXPECT_EQ(store->all().size(), samples().size());
    EXPECT_EQ(quickCheck(store->file()), "ok");
}

struct Mismatch {
    const char* name;
    Settings::Value stored;
};

// Gives GoogleTest a readable name for the parameter in failure messages; it must stay in the
// namespace of Mismatch to be found.
void PrintTo(const Mismatch& m, std::ostream* os) { *os << m.name; }

// Takes the open store and the error check from SettingsTypes and adds the stored value as
// parameter.
class SettingsWrongType : public SettingsTypes, public ::testing::WithParamInterface<Mismatch> {};

// A value read as another type gives the caller's default, never a conversion.
TEST_P(SettingsWrongType, ReadAsAnotherTypeGivesTheDefault) {
    put(*store, {"k", GetParam().stored});
    // The first pass reads from the store that made the set, the second from one that loaded the
    // value from the file.
    for (int pass = 0; pass < 2; ++pass) {
        const auto type = static_cast<Settings::Type>(GetParam().stored.index());
        if (type != Settings::Type::Int) {
            EXPECT_EQ(store->getInt("k", -42), -42);
        }
        if (type != Settings::Type::Float) {
            EXPECT_EQ(store->getFloat("k", 2.5f), 2.5f);
        }
        if (type != Settings::Type::String) {
            EXPECT_EQ(store->getString("k", "fallback"), "fallback");
        }
        // Reading as the wrong type must leave the stored value and its type as they were.
        EXPECT_TRUE(holds(*store, {"k", GetParam().stored}));
        EXPECT_TRUE(store->hasKey("k"));
        reopen();
    }
}

// The number 3 appears as int, float and string, where a conversion would be most tempting. Zero
// and the empty string make sure that a stored value is not taken for a missing one.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsWrongType,
    ::testing::Values(Mismatch{"Int", 3}, Mismatch{"IntLooksLikeFloat", 0}, Mismatch{"Float", 3.0f},
                      Mismatch{"String", std::string("3")}, Mismatch{"EmptyString", std::string()}),
    [](const auto& info) { return std::string(info.param.name); });

// A key has one value whatever its type: int, then string, then float leave a single entry, and
// the older types read as absent.
TEST_F(SettingsTypes, SettingAnotherTypeReplacesTheValue) {
    store->setInt("volume", 3);
    store->setString("volume", "loud");
    EXPECT_EQ(store->getInt("volume", -1), -1);
    EXPECT_EQ(store->getString("volume", ""), "loud");
    store->setFloat("volume", 0.75f);
    reopen();
    EXPECT_EQ(store->getString("volume", "none"), "none");
    EXPECT_EQ(store->getFloat("volume", 0.0f), 0.75f);
    ASSERT_EQ(store->all().size(), 1u);
    EXPECT_EQ(store->all()[0].type, Settings::Type::Float);
}

TEST_F(SettingsTypes, HasKeyDeleteKeyAndDeleteAll) {
    EXPECT_FALSE(store->hasKey("coins"));
    store->setInt("coins", 5);
    store->setString("name", "Otter");
    store->setFloat("sfx", 0.5f);
    EXPECT_TRUE(store->hasKey("coins"));
    store->deleteKey("coins");
    store->deleteKey("never-set");
    EXPECT_FALSE(store->hasKey("coins"));
    // A deleted key gives the caller's default again, not the old 5.
    EXPECT_EQ(store->getInt("coins", 77), 77);
    reopen();
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_TRUE(store->hasKey("name"));
    EXPECT_TRUE(store->hasKey("sfx"));
    store->deleteAll();
    EXPECT_TRUE(store->all().empty());
    reopen();
    EXPECT_TRUE(store->all().empty());
    EXPECT_FALSE(store->hasKey("name"));
    // Counts the rows in the file itself, so entries merely hidden by the store would show.
    EXPECT_EQ(rawQuery(store->file(), "SELECT count(*) FROM settings"), "0");
}

TEST_F(SettingsTypes, AllListsTypedEntriesInKeyOrder) {
    // Set in the order b, a, c, which is also the order of the types, so only sorting by key gives
    // a, b, c.
    store->setInt("b", 2);
    store->setFloat("a", 0.25f);
    store->setString("c", "three");
    const auto entries = store->all();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, Settings::Type::Float);
    EXPECT_EQ(std::get<float>(entries[0].value), 0.25f);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].type, Settings::Type::Int);
    EXPECT_EQ(std::get<int>(entries[1].value), 2);
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].type, Settings::Type::String);
    EXPECT_EQ(std::get<std::string>(entries[2].value), "three");
}

// A set is in the file when it returns: another connection sees it while the store is still open.
TEST_F(SettingsTypes, SetIsCommittedBeforeItReturns) {
    store->setInt("allCoins", 1012);
    // The query returns the column as text, hence "1012". The type column holds 0 for an int and 2
    // for a string, so the row is found only if value and type were written together.
    EXPECT_EQ(rawQuery(store->file(), "SELECT value FROM settings WHERE key = 'allCoins' AND type = 0"), "1012");
    store->setString("allCoins", "many");
    EXPECT_EQ(rawQuery(store->file(), "SELECT value FROM settings WHERE key = 'allCoins' AND type = 2"), "many");
    store->deleteKey("allCoins");
    EXPECT_EQ(rawQuery(store->file(), "SELECT count(*) FROM settings"), "0");
}

TEST(SettingsOpen, CreatesAMissingDataDirectoryAndUsesTheWriteAheadLog) {
    installLog(true);
    logCapture().clear();
    TempDir dir;
    // Two levels are missing, so creating just the last directory would not be enough.
    const auto dataDir = dir.path() / "deep" / "er";
    auto store = Settings::open(dataDir);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), dataDir / "settings.sqlite");
    store->setInt("x", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "settings.sqlite"));
    // The journal mode is kept in the database file, so a second connection reports what the store
    // has set.
    EXPECT_EQ(rawQuery(store->file(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(logCapture().errorCount(), 0);
}

}  // namespace
}  // namespace cr

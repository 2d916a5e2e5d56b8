/*
 * Fills a data folder's cache folders from the shipped ones, file by file. seedShippedCaches runs
 * seedCacheFolder on each folder name and adds up the counts; a file that cannot be copied is
 * logged and counted, and the loop goes on with the next.
 */
#include "engine/assets/shipped_caches.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

#include <string>
#include <system_error>

namespace cr {

namespace {

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

// Reads the name from its end: 4 characters of suffix, 16 digits, and the rest is the prefix. The
// prefix must end in '-' but not start with one, so the shortest accepted name has 2 + 16 + 4 = 22
// characters.
bool isCacheFileName(std::string_view name) {
    constexpr std::string_view kSuffix = ".bin";
    constexpr std::size_t kDigits = 16;
    if (name.size() < 1 + kDigits + kSuffix.size() || !name.ends_with(kSuffix)) return false;
    const std::string_view stem = name.substr(0, name.size() - kSuffix.size());
    const std::string_view prefix = stem.substr(0, stem.size() - kDigits);
    const std::string_view digits = stem.substr(stem.size() - kDigits);
    if (prefix.empty() || prefix.front() == '-' || prefix.back() != '-') return false;
    for (char c : prefix)
        if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
    for (char c : digits)
        if (!isLowerHex(c)) return false;
    return true;
}

SeedCounts seedCacheFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    SeedCounts counts;
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    if (ec) return counts;  // nothing shipped here
    bool madeFolder = false;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!isCacheFileName(name) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        const fs::path target = to / name;
        if (fs::exists(target, ec)) {
            ++counts.present;
            continue;
        }
        // Made only when there is a file to copy, so a run with nothing to add creates no folder.
        if (!madeFolder) {
            fs::create_directories(to, ec);
            madeFolder = true;
        }
        // The process id keeps two running games off each other's temporary file. It lies in the
        // target folder so the rename stays within one file system.
        const fs::path temp = to / (name + ".seed-" + std::to_string(::getpid()));
        ec.clear();
        fs::copy_file(entry.path(), temp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(temp, target, ec);
        if (ec) {
            spdlog::warn("shipped cache file {} could not be copied into the data folder: {}", name, ec.message());
            std::error_code ignored;
            fs::remove(temp, ignored);
            ++counts.failed;
            continue;
        }
        ++counts.copied;
    }
    return counts;
}

SeedCounts seedShippedCaches(const std::filesystem::path& bakedDir, const std::filesystem::path& dataDir) {
    SeedCounts total;
    for (std::string_view folder : kShippedCacheFolders) {
        const SeedCounts c = seedCacheFolder(bakedDir / folder, dataDir / folder);
        total.copied += c.copied;
        total.present += c.present;
        total.failed += c.failed;
    }
    return total;
}

}  // namespace cr

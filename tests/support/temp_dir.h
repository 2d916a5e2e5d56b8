#pragma once
// A scratch folder for one test: made fresh under the system temp folder, removed with everything
// in it (whatever its permissions) when it goes.
#include <filesystem>
#include <string>

namespace cr::test {

class TempDir {
public:
    /// A new, empty folder named "cr-<prefix>-" and six random characters.
    explicit TempDir(const std::string& prefix = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    /// Regular files directly in it.
    int fileCount() const;

private:
    std::filesystem::path path_;
};

}  // namespace cr::test

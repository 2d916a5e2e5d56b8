#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace cr::test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    // mkdtemp, so two test programs running at once never share a folder.
    std::string pattern = (fs::temp_directory_path() / ("cr-" + prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder from " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests lock folders and files; open them again so the tree can go.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ec);
}

int TempDir::fileCount() const {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path_, ec)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

}  // namespace cr::test

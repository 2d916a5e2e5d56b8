/*
 * Reads a whole file into memory under a size limit, and writes one by way of a temporary file
 * renamed over the target. Both return false on failure, and the read also gives a reason as text.
 */
#include "engine/assets/binary_file.h"

#include <fstream>

namespace cr {

bool readBinaryFile(const std::filesystem::path& path, std::vector<unsigned char>& out, std::string& error,
                    std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read its size";
        return false;
    }
    if (size > maxBytes) {
        error = "larger than " + std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot be opened";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read, leaves the count at 0 and so succeeds with an empty buffer.
    if (size) f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // A file that shrank while it was read is short; one that grew is read up to the size it had.
    if (static_cast<std::uintmax_t>(f.gcount()) != size) {
        out.clear();
        error = "cannot be read whole";
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size) {
    std::error_code ec;
    // The error is not looked at here: without the folder, opening the temporary file fails below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    // Keeping the temporary file in the target's folder lets the rename stay within one file
    // system.
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        // Flushing makes a late write error, such as a full disk, show in the stream before the
        // rename. The block then closes the file.
        f.flush();
        if (!f) {
            f.close();
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace cr

#pragma once
// Plain values in and out of byte buffers for the binary files (meshes, navmesh and collision
// caches). Values are stored as they lie in memory: every machine we ship to is little-endian, and
// the build refuses one that is not rather than write files the others cannot read.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace cr {

static_assert(std::endian::native == std::endian::little, "binary files are little-endian");

class ByteWriter {
public:
    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void putBytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<unsigned char> bytes;
};

/// Reads from a buffer it does not own; every read past the end fails and moves nothing.
class ByteReader {
public:
    ByteReader(const unsigned char* p, std::size_t n) : p_(p), n_(n) {}
    template <class T>
    bool get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (n_ - at_ < sizeof(T)) return false;
        std::memcpy(&v, p_ + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool getBytes(std::vector<unsigned char>& out, std::size_t n) {
        if (n_ - at_ < n) return false;
        out.assign(p_ + at_, p_ + at_ + n);
        at_ += n;
        return true;
    }
    /// Copies `count` values into `out` (resized); false, reading nothing, when fewer are left.
    template <class T>
    bool getArray(std::vector<T>& out, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count > (n_ - at_) / sizeof(T)) return false;
        out.resize(count);
        if (count) std::memcpy(out.data(), p_ + at_, count * sizeof(T));
        at_ += count * sizeof(T);
        return true;
    }
    std::size_t remaining() const { return n_ - at_; }
    const unsigned char* here() const { return p_ + at_; }
    bool done() const { return at_ == n_; }

private:
    const unsigned char* p_;
    std::size_t n_;
    std::size_t at_ = 0;
};

}  // namespace cr

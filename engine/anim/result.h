#pragma once
// Operations of the animation back end never throw on bad input: they hand back the reason, and the
// component that called them logs it and ends its callback.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace cr::anim {

/// Success, or the one reason an operation did nothing.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status fail(std::string message) {
        Status s;
        s.ok_ = false;
        s.error_ = std::move(message);
        return s;
    }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    /// Empty on success.
    const std::string& error() const { return error_; }

private:
    bool ok_ = true;
    std::string error_;
};

/// A value, or the reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result fail(std::string message) { return Result(std::move(message), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// Empty on success.
    const std::string& error() const { return error_; }

    /// Reading the value of a failed result is a programming error, not a content error.
    T& value() {
        if (!value_) throw std::logic_error("value of a failed result: " + error_);
        return *value_;
    }
    const T& value() const {
        if (!value_) throw std::logic_error("value of a failed result: " + error_);
        return *value_;
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    Result(std::string message, int) : error_(std::move(message)) {}
    std::optional<T> value_;
    std::string error_;
};

}  // namespace cr::anim

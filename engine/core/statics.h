#pragma once
// Process-wide state a run changes and a fresh run expects at its start value: a behaviour's
// static instance handle, a game's global flags, a loaded table. Each is registered with a reset,
// so a test host puts every one back before each test and tests stay independent of their order.
// The game itself never resets them (a scene load keeps them, as the game expects).
#include <functional>
#include <string>
#include <vector>

namespace cr {

class Statics {
public:
    /// Registers `reset` under `name` ("GameController.ins"); registering a name again replaces its
    /// reset, so a describe function that runs twice registers once.
    static void add(const std::string& name, std::function<void()> reset);
    /// Calls every reset, in the order the names were first registered.
    static void resetAll();
    /// The registered names, in that order.
    static std::vector<std::string> names();
};

/// A process-wide value that registers its own reset to `initial`:
///   inline ResettableStatic<int> laps{"Laps.total", 0};
template <class T>
class ResettableStatic {
public:
    ResettableStatic(const std::string& name, T initial) : value_(initial), initial_(std::move(initial)) {
        Statics::add(name, [this] { value_ = initial_; });
    }
    ResettableStatic(const ResettableStatic&) = delete;
    ResettableStatic& operator=(const ResettableStatic&) = delete;

    T& get() { return value_; }
    const T& get() const { return value_; }
    operator T&() { return value_; }
    ResettableStatic& operator=(const T& v) {
        value_ = v;
        return *this;
    }

private:
    T value_;
    T initial_;
};

}  // namespace cr

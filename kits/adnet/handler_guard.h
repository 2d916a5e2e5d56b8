#pragma once
// Lets a handler that an SDK calls on its own thread reach its owner only while the owner lives.
// The owner revokes the guard as it goes away; a handler that is running at that moment finishes
// first, and one that comes later does nothing.
#include <memory>
#include <mutex>
#include <utility>

namespace cr {

class HandlerGuard {
public:
    HandlerGuard() : state_(std::make_shared<State>()) {}
    ~HandlerGuard() { revoke(); }
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;

    /// From now on wrapped handlers do nothing; waits for one that is running.
    void revoke() {
        std::lock_guard lock(state_->mutex);
        state_->alive = false;
    }
    /// `f`, callable from any thread, that runs only while the guard has not been revoked.
    template <class F>
    auto wrap(F f) const {
        return [state = state_, f = std::move(f)](auto&&... args) {
            std::lock_guard lock(state->mutex);
            if (state->alive) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    struct State {
        std::mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<State> state_;
};

}  // namespace cr

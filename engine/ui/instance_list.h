#pragma once
// Every live instance of one component type, in creation order, so a system can reach them each
// frame without walking the whole world. Main thread only, like the rest of the object model.
#include <algorithm>
#include <vector>

namespace cr {

template <class T>
class InstanceList {
public:
    static std::vector<T*>& all() {
        static std::vector<T*> list;
        return list;
    }
    static void add(T* p) { all().push_back(p); }
    static void remove(T* p) { std::erase(all(), p); }
};

/// Member that keeps its owner component in InstanceList<T> from the moment it is live in a world
/// (attached to a live object) until it is removed, so every listed instance has an object and a
/// world. The owner calls `follow` from its onLiveStateChanged.
template <class T>
class Listed {
public:
    explicit Listed(T* self) : self_(self) {}
    ~Listed() { leave(); }
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;

    template <class C>
    void follow(const C& component) {
        if (component.alive() && component.object().isLive()) join();
        else if (!component.alive()) leave();
    }

private:
    void join() {
        if (!in_) InstanceList<T>::add(self_);
        in_ = true;
    }
    void leave() {
        if (in_) InstanceList<T>::remove(self_);
        in_ = false;
    }
    T* self_;
    bool in_ = false;
};

}  // namespace cr

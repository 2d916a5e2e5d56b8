/*
 * Hands out and takes back the slots that handles point through, and words the message for a
 * handle that is none.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace cr {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

uint32_t HandleTable::acquire(Object* obj) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].ptr = obj;
    return index;
}

// Raising the generation is what cuts off old handles: with slot 5 at generation 1, release makes
// it 2, so a handle holding (5, 1) finds nothing even after acquire reuses the slot.
void HandleTable::release(uint32_t index) {
    Slot& s = slots_[index];
    s.ptr = nullptr;
    // Generation 0 is reserved for "none", so skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
}

std::string missingReferenceText(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && name ? name.get() : type.name();
    if (n.rfind("cr::", 0) == 0) n = n.substr(4);
    return "reference to a " + n + " that is none";
}

}  // namespace cr

#pragma once
// A list that two fields can hold at once: a change made through either is seen by both (a chase
// camera and the vehicle it follows share the vehicle's switch-view list). Each field starts with a
// list of its own; shareWith makes it use another field's list from then on.
//
// In a scene file the field is either its own list, a JSON array as for any list field, or the
// list of another component's field:
//   "cameraSwitchView": {"sameAs": "car", "component": "VehicleController", "field": "cameraView.switchView"}
// (`sameAs` an object id of the same file; `field` a field of that component, with dots into its
// records). The named field must hold its own list, not name a third one.
#include "engine/assets/field_codecs.h"

#include <memory>
#include <vector>

namespace cr {

template <class T>
class SharedList {
public:
    SharedList() = default;
    SharedList(std::initializer_list<T> items) : list_(std::make_shared<std::vector<T>>(items)) {}
    /// Copies hold their own copy of the items (a copied object does not share with its original);
    /// sharing is only ever asked for, with shareWith.
    SharedList(const SharedList& o) : list_(std::make_shared<std::vector<T>>(*o.list_)) {}
    SharedList& operator=(const SharedList& o) {
        if (this != &o) *list_ = *o.list_;
        return *this;
    }

    std::vector<T>& items() { return *list_; }
    const std::vector<T>& items() const { return *list_; }
    std::size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    T& operator[](std::size_t i) { return (*list_)[i]; }
    const T& operator[](std::size_t i) const { return (*list_)[i]; }
    auto begin() { return list_->begin(); }
    auto end() { return list_->end(); }
    auto begin() const { return list_->begin(); }
    auto end() const { return list_->end(); }

    /// From now on this field uses `other`'s list (its own items are dropped).
    void shareWith(const SharedList& other) { list_ = other.list_; }
    bool sharesWith(const SharedList& other) const { return list_ == other.list_; }
    /// Fields holding this list now (1 when it is not shared).
    long holders() const { return list_.use_count(); }

private:
    std::shared_ptr<std::vector<T>> list_ = std::make_shared<std::vector<T>>();
};

template <class T> struct IsFieldWrapper<SharedList<T>> : std::true_type {};

namespace detail {
/// The field at `path` ("cameraView.switchView") of the component the "sameAs" node names, checked
/// to be of `type`; fails at the node otherwise.
void* sharedListTarget(const JsonNode& n, LoadContext& ctx, std::type_index type, const std::string& typeName);
}  // namespace detail

template <class T> struct FieldCodec<SharedList<T>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string detail() { return "shared " + FieldCodec<std::vector<T>>::detail(); }
    static void load(SharedList<T>& v, const JsonNode& n, LoadContext& ctx) {
        if (n->is_object() && n.has("sameAs")) {
            auto* target = static_cast<SharedList<T>*>(detail::sharedListTarget(n, ctx, typeid(SharedList<T>), detail()));
            if (v.holders() > 1 && !v.sharesWith(*target))
                n.fail("another field already names this one's list with \"sameAs\"; name the field that holds the list");
            v.shareWith(*target);
            return;
        }
        // In place, so fields that already share this list keep seeing it.
        FieldCodec<std::vector<T>>::load(v.items(), n, ctx);
    }
    static nlohmann::json save(const SharedList<T>& v) { return FieldCodec<std::vector<T>>::save(v.items()); }
};

template <class T> struct FieldRefs<SharedList<T>> {
    static void remap(SharedList<T>& v, const RefRemap& remap) { FieldRefs<std::vector<T>>::remap(v.items(), remap); }
};

}  // namespace cr

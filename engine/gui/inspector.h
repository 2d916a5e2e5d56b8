#pragma once
// The debug inspector, toggled with F1: the scene tree of the world, and the live reflected fields
// of the selected object's components, editable in place. Drawn with ImGui over the game's GUI.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace cr {

class World;

class Inspector {
public:
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    void toggle() { visible_ = !visible_; }

    void select(SceneObject* obj) { selected_ = Ref<SceneObject>(obj); }
    SceneObject* selected() const { return selected_.get(); }
    /// The message of the last edit that a field refused, empty when it took.
    const std::string& lastError() const { return error_; }

    /// Draws the window (inside an ImGui frame) when visible.
    void draw(World& world);

    /// Where the last drawing put a tree row or a field's editor (window pixels), for tests and tools.
    std::optional<Rect> rowRect(const SceneObject& obj) const;
    /// `key` is "Component.field" ("Canvas.sortOrder"), or "active" for the object's switch.
    std::optional<Rect> fieldRect(const std::string& key) const;

private:
    void drawTree(World& world);
    void drawSelected(SceneObject& obj);
    void drawComponent(Component& c, int index);
    void edit(Component& c, const std::string& field, const nlohmann::json& value);
    void remember(const std::string& key);

    bool visible_ = false;
    Ref<SceneObject> selected_;
    std::string error_;
    std::map<uint32_t, Rect> rows_;           // by object handle index
    std::map<std::string, Rect> fields_;
    std::map<std::string, std::string> drafts_;  // text being typed, by field key
};

}  // namespace cr

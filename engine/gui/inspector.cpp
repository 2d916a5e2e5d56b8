/*
 * Draws the inspector window and writes edits back as they are made. draw() lays out the tree and
 * then the selected object; drawComponent() picks a widget by field kind and passes changes
 * through edit() to inspectorEdit(). The resulting message is kept in error_ and appears at the
 * next drawing, since the error line is drawn above the components. Widget rectangles are
 * collected along the way, so rowRect() and fieldRect() answer for the last drawing.
 */
#include "engine/gui/inspector.h"

#include "engine/core/world.h"
#include "engine/gui/inspector_model.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <climits>

namespace cr {

namespace {

// Reads ImGui's notion of the last item, so it must be called right after the widget it measures.
Rect lastItemRect() {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

// Returns exactly n values whatever the JSON holds, because the widgets read a fixed number of
// floats from the pointer. The array [1, "x"] with n = 3 gives 1, 0, 0.
std::vector<float> floats(const nlohmann::json& v, std::size_t n) {
    std::vector<float> out(n, 0.0f);
    if (!v.is_array()) return out;
    for (std::size_t i = 0; i < n && i < v.size(); ++i)
        if (v[i].is_number()) out[i] = v[i].get<float>();
    return out;
}

}  // namespace

// A row inside a closed branch is not drawn and therefore has no rectangle.
std::optional<Rect> Inspector::rowRect(const SceneObject& obj) const {
    auto it = rows_.find(obj.handleIndex());
    if (it == rows_.end()) return std::nullopt;
    return it->second;
}

std::optional<Rect> Inspector::fieldRect(const std::string& key) const {
    auto it = fields_.find(key);
    if (it == fields_.end()) return std::nullopt;
    return it->second;
}

void Inspector::remember(const std::string& key) { fields_[key] = lastItemRect(); }

void Inspector::draw(World& world) {
    // Cleared ahead of the early return, so a collapsed window leaves no old rectangles behind.
    rows_.clear();
    fields_.clear();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(440, std::max(200.0f, display.y - 20)), ImGuiCond_FirstUseEver);
    // ImGui wants End() even when Begin() returns false. The close button clears visible_ through
    // the pointer.
    if (!ImGui::Begin("Inspector (F1)", &visible_)) {
        ImGui::End();
        return;
    }
    ImGui::Text("%zu objects, frame %llu, time scale %.2f", world.objectCount(),
                static_cast<unsigned long long>(world.time().frameCount), world.time().timeScale);
    const float treeHeight = std::max(120.0f, ImGui::GetContentRegionAvail().y * 0.4f);
    if (ImGui::BeginChild("tree", ImVec2(0, treeHeight), true)) drawTree(world);
    ImGui::EndChild();
    if (SceneObject* obj = selected_.get()) drawSelected(*obj);
    else ImGui::TextDisabled("Select an object in the tree.");
    ImGui::End();
}

// Rebuilds the nesting from flat depth-first rows. open counts the tree levels pushed and not yet
// popped; skipBelow is the depth of a closed node while its descendants are passed over. With
// depths 0, 1, 2, 1 and the first depth 1 node closed, the row at 2 is skipped and the next row at
// 1 resets skipBelow.
void Inspector::drawTree(World& world) {
    int open = 0;
    int skipBelow = INT_MAX;
    for (const InspectorTreeRow& row : inspectorTree(world)) {
        if (row.depth > skipBelow) continue;
        skipBelow = INT_MAX;
        // Going from a row at depth 2 to one at depth 0 pops two levels, so indentation and
        // ImGui's id stack match the new row.
        while (open > row.depth) {
            ImGui::TreePop();
            --open;
        }
        SceneObject* obj = row.object.get();
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        // Leaves push no level, so they must not be counted in open; the continue further down
        // keeps to that.
        if (!row.hasChildren) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (obj == selected_.get()) flags |= ImGuiTreeNodeFlags_Selected;
        if (!row.activeInHierarchy) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        // The id comes from the handle index and not the name, so objects with equal names open
        // and close separately.
        const bool isOpen = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::uintptr_t>(obj->handleIndex())), flags, "%s",
                                              row.name.c_str());
        if (!row.activeInHierarchy) ImGui::PopStyleColor();
        rows_[obj->handleIndex()] = lastItemRect();
        // A click on the arrow only opens or closes the node and leaves the selection alone.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(obj);
        if (!row.hasChildren) continue;
        if (isOpen) ++open;
        else skipBelow = row.depth;
    }
    while (open-- > 0) ImGui::TreePop();
}

void Inspector::drawSelected(SceneObject& obj) {
    ImGui::Separator();
    bool active = obj.activeSelf();
    if (ImGui::Checkbox("##active", &active)) obj.setActive(active);
    remember("active");
    ImGui::SameLine();
    // Printed unformatted, so a percent sign in an object's name is not taken for a format code.
    ImGui::TextUnformatted(obj.path().c_str());
    ImGui::TextDisabled("tag %s, layer %d%s", obj.tag().c_str(), obj.layer(), obj.activeInHierarchy() ? "" : ", inactive in hierarchy");
    if (!error_.empty()) ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "%s", error_.c_str());
    if (ImGui::BeginChild("components")) {
        int index = 0;
        for (const auto& c : obj.components()) drawComponent(*c, index++);
    }
    ImGui::EndChild();
}

void Inspector::edit(Component& c, const std::string& field, const nlohmann::json& value) {
    // Overwritten by each edit, so one that succeeds clears the previous message.
    error_ = inspectorEdit(c, field, value);
}

void Inspector::drawComponent(Component& c, int index) {
    const std::string type = c.typeName();
    // The index keeps widget ids apart when an object has two components of one type.
    ImGui::PushID(index);
    const bool open = ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        ImGui::SameLine(ImGui::GetContentRegionAvail().x - 10);
        bool on = b->enabled();
        if (ImGui::Checkbox("##enabled", &on)) b->setEnabled(on);
        remember(type + ".enabled");
    }
    if (open) {
        for (const InspectorField& f : inspectorFields(c)) {
            const std::string key = type + "." + f.name;
            const char* label = f.name.c_str();
            // Disabled widgets report no changes, so private fields can be read but not edited.
            ImGui::BeginDisabled(!f.editable);
            switch (f.kind) {
                case FieldKind::Bool: {
                    bool v = f.value.is_boolean() && f.value.get<bool>();
                    if (ImGui::Checkbox(label, &v)) edit(c, f.name, v);
                    break;
                }
                case FieldKind::Int: {
                    int v = f.value.is_number() ? f.value.get<int>() : 0;
                    if (ImGui::DragInt(label, &v)) edit(c, f.name, v);
                    break;
                }
                case FieldKind::Float: {
                    float v = f.value.is_number() ? f.value.get<float>() : 0.0f;
                    if (ImGui::DragFloat(label, &v, 0.01f)) edit(c, f.name, v);
                    break;
                }
                case FieldKind::Vec3:
                case FieldKind::Rotation: {
                    auto v = floats(f.value, 3);
                    if (ImGui::DragFloat3(label, v.data(), f.kind == FieldKind::Rotation ? 0.5f : 0.01f)) edit(c, f.name, v);
                    break;
                }
                case FieldKind::Colour: {
                    auto v = floats(f.value, 4);
                    if (ImGui::ColorEdit4(label, v.data())) edit(c, f.name, v);
                    break;
                }
                default: {
                    // Other arrays fall past this test to the text editor below.
                    if (f.kind == FieldKind::Array && f.detail == "Float[2]") {
                        auto v = floats(f.value, 2);
                        if (ImGui::DragFloat2(label, v.data(), 0.5f)) edit(c, f.name, v);
                        break;
                    }
                    // Everything else is typed: bare text for strings, names and paths, JSON otherwise.
                    std::string& draft = drafts_[key];
                    // The draft follows the live value until the box becomes active. Refreshing it
                    // during typing would wipe out the user's text.
                    if (ImGui::GetActiveID() != ImGui::GetID(label)) draft = inspectorText(f);
                    // With this flag the call returns true on Enter, so half-typed JSON is not
                    // parsed.
                    if (ImGui::InputText(label, &draft, ImGuiInputTextFlags_EnterReturnsTrue)) {
                        nlohmann::json v;
                        error_ = inspectorParse(f, draft, v);
                        // Text that does not parse leaves the component untouched and the message
                        // in error_.
                        if (error_.empty()) edit(c, f.name, v);
                    }
                    break;
                }
            }
            ImGui::EndDisabled();
            remember(key);
            if (ImGui::IsItemHovered() && !f.detail.empty()) ImGui::SetTooltip("%s %s", fieldKindName(f.kind), f.detail.c_str());
        }
    }
    ImGui::PopID();
}

}  // namespace cr

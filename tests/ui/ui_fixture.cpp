/*
 * Gives the UI tests a world in which canvases, elements and buttons are laid out in code, and UI
 * events that call back into a probe. An event points at the probe's object and names its
 * component and operation as strings, so the strings written here must match the names under which
 * the probe is registered. The constructor registers the types first and creates the probe last,
 * and a button can be added after that because its click event is aimed at that probe.
 */
#include "ui_fixture.h"

#include "engine/ui/register_ui.h"

namespace uitest {

using namespace cr;

void registerUiProbe() {
    registerUiTypes();
    TypeRegistry::instance().component<UiProbe>("UiProbe").op("Clicked", &UiProbe::Clicked).op("Value", &UiProbe::Value).op("Typed", &UiProbe::Typed);
}

UiEvent clickEvent(UiProbe& probe, const std::string& label) {
    UiEvent e;
    e.target = Ref<SceneObject>(&probe.object());
    e.component = "UiProbe";
    e.operation = "Clicked";
    e.arg = label;
    return e;
}

UiEvent valueEvent(UiProbe& probe) {
    UiEvent e;
    e.target = Ref<SceneObject>(&probe.object());
    e.component = "UiProbe";
    e.operation = "Value";
    e.dynamicArg = true;
    return e;
}

UiEvent textEvent(UiProbe& probe) {
    // Starting from the value event keeps `dynamicArg` set, so the caller's text is passed on
    // instead of a fixed argument.
    UiEvent e = valueEvent(probe);
    e.operation = "Typed";
    return e;
}

UiWorld::UiWorld(int width, int height) {
    registerUiProbe();
    ui.setScreenSize(width, height);
    ui.setPainter(&painter);
    probe = &world.createObject("Probe").addComponent<UiProbe>();
}

SceneObject& UiWorld::canvas(const std::string& name, int sortOrder) {
    SceneObject& o = world.createObject(name);
    o.addComponent<ui::Canvas>().sortOrder = sortOrder;
    return o;
}

SceneObject& UiWorld::element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = world.createObject(name, &parent.transform());
    o.addComponent<ui::RectTransform>().place(anchor, offset, size);
    return o;
}

ui::Button& UiWorld::button(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = element(parent, name, anchor, offset, size);
    o.addComponent<ui::Image>();
    auto& b = o.addComponent<ui::Button>();
    b.onClick.push_back(clickEvent(*probe, name));
    return b;
}

void UiWorld::frame(Vec2 p, bool held, double dt) {
    // The pointer is set before the tick, so this frame already sees it.
    world.input().setPointer(p, held);
    world.tick(dt);
}

void UiWorld::click(Vec2 p) {
    frame(p, true);
    frame(p, false);
}

}  // namespace uitest

/*
 * Builds two small UI screens straight into a world and hands back structs of plain pointers to
 * their parts. Both builders work in the same order: register the frontend types, create the root
 * and switch it off, add the children, add the behaviour and fill in its references, bind the
 * events, then switch the root on. The pointers own nothing; the objects belong to the world, so a
 * returned screen is usable only while that world and its objects live.
 */
#include "screens.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frontend/register_frontend.h"

namespace fetest {

using namespace cr;

namespace {

SceneObject& child(World& w, SceneObject& parent, const std::string& name) {
    SceneObject& o = w.createObject(name, &parent.transform());
    o.addComponent<ui::RectTransform>();
    return o;
}

ui::Button& button(World& w, SceneObject& parent, const std::string& name) {
    SceneObject& o = child(w, parent, name);
    o.addComponent<ui::Image>();
    return o.addComponent<ui::Button>();
}

// Makes an event entry that names its handler by component type and operation as strings, so a
// misspelt name still compiles. It turns dynamicArg on; a caller that wants a fixed argument has
// to turn it off and set arg.
UiEvent call(Component& target, const char* type, const char* op) {
    UiEvent e;
    e.target = Ref<SceneObject>(target.object());
    e.component = type;
    e.operation = op;
    e.dynamicArg = true;
    return e;
}

}  // namespace

// The second active model found ends the search with -1, so with models 2 and 5 active the answer
// is -1, not 2. An empty list gives -1 as well.
int SelectionScreen::shown() const {
    int found = -1;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (!animals[i]->activeSelf()) continue;
        if (found >= 0) return -1;
        found = static_cast<int>(i);
    }
    return found;
}

SelectionScreen buildSelection(World& w, int count) {
    registerFrontendTypes();
    SelectionScreen s;
    s.root = &w.createObject("Selection");
    // Stays off while the screen is half built, so it is switched on only once the references and
    // click events are in place.
    s.root->setActive(false);
    s.root->addComponent<ui::Canvas>();
    for (int i = 0; i < count; ++i) {
        SceneObject& a = w.createObject("Animal" + std::to_string(i), &s.root->transform());
        a.setActive(false);
        s.animals.push_back(&a);
    }
    s.left = &button(w, *s.root, "Left");
    s.right = &button(w, *s.root, "Right");
    s.play = &button(w, *s.root, "Play").object();
    s.panelWatch = &child(w, *s.root, "WatchVideo");
    s.panelComplete = &child(w, *s.root, "AdComplete");
    s.panelNotAvailable = &child(w, *s.root, "AdNotAvailable");
    for (SceneObject* p : {s.panelWatch, s.panelComplete, s.panelNotAvailable}) p->setActive(false);
    s.click = &w.createObject("Click", &s.root->transform()).addComponent<AudioSource>();
    s.music = &w.createObject("Music", &s.root->transform()).addComponent<AudioSource>();
    s.select = &s.root->addComponent<AnimalSelect>();
    // Same order as s.animals, so an index from shown() also picks the matching entry in Animals.
    for (SceneObject* a : s.animals) s.select->Animals.emplace_back(a);
    s.select->Click = Ref<AudioSource>(s.click);
    s.select->Music_Aud = Ref<AudioSource>(s.music);
    s.select->LeftButton = Ref<SceneObject>(s.left->object());
    s.select->RightButton = Ref<SceneObject>(s.right->object());
    s.select->PlayButton = Ref<SceneObject>(s.play);
    s.select->panel_WatchVidAd = Ref<SceneObject>(s.panelWatch);
    s.select->panel_AdComplete = Ref<SceneObject>(s.panelComplete);
    s.select->panel_AdNotAvbl = Ref<SceneObject>(s.panelNotAvailable);
    s.left->onClick.push_back(call(*s.select, "AnimalSelect", "Next_An"));
    // Both arrows share one operation and differ only in the fixed step: -1 for left, 1 for right.
    s.left->onClick.back().dynamicArg = false;
    s.left->onClick.back().arg = -1;
    s.right->onClick.push_back(call(*s.select, "AnimalSelect", "Next_An"));
    s.right->onClick.back().dynamicArg = false;
    s.right->onClick.back().arg = 1;
    s.root->setActive(true);
    return s;
}

MenuScreen buildMenu(World& w) {
    registerFrontendTypes();
    MenuScreen m;
    m.root = &w.createObject("Menu");
    m.root->setActive(false);
    m.root->addComponent<ui::Canvas>();
    m.panel = &child(w, *m.root, "SettingsPanel");
    m.panel->setActive(false);
    m.music = &child(w, *m.panel, "MusicSlider").addComponent<ui::Slider>();
    m.volume = &child(w, *m.panel, "EffectsSlider").addComponent<ui::Slider>();
    m.click = &w.createObject("Click", &m.root->transform()).addComponent<AudioSource>();
    m.musicSource = &w.createObject("Music", &m.root->transform()).addComponent<AudioSource>();
    m.menu = &m.root->addComponent<MenuScript>();
    m.menu->SettingPanel = Ref<SceneObject>(m.panel);
    m.menu->click = Ref<AudioSource>(m.click);
    m.menu->Music_Aud = Ref<AudioSource>(m.musicSource);
    m.menu->Music = Ref<ui::Slider>(m.music);
    m.menu->Volume = Ref<ui::Slider>(m.volume);
    // dynamicArg stays on for both sliders, unlike the arrow buttons, and no fixed arg is set.
    m.music->onValueChanged.push_back(call(*m.menu, "MenuScript", "vol_Music"));
    m.volume->onValueChanged.push_back(call(*m.menu, "MenuScript", "Vol_Change"));
    m.root->setActive(true);
    return m;
}

}  // namespace fetest

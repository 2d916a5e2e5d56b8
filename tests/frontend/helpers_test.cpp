// The screens' small helpers: the turning stand, the paw-print spinner, the panel switch and the
// shown animal's name.
#include "engine/assets/json_doc.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontend/panel_switch.h"
#include "frontend/roster_names.h"
#include "frontend/shown_animal_name.h"
#include "frontend/spinner.h"
#include "frontend/turntable.h"
#include "front_world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cr;
using fetest::FrontWorld;

namespace {

// The stand turns 30 degrees a second for one second. At half time scale that gives 15, at scale 0
// it gives none, and with unscaled set the full 30 even while time stands still.
TEST(Turntable, TurnsAboutUpAtItsRateInScaledOrRealTime) {
    struct Case { bool unscaled; float timeScale; float expectedYaw; };
    const Case cases[] = {{false, 1, 30}, {false, 0, 0}, {true, 0, 30}, {false, 0.5f, 15}};
    for (const Case& c : cases) {
        FrontWorld w;
        SceneObject& o = w.world.createObject("Stand");
        auto& t = o.addComponent<Turntable>();
        t.degreesPerSecond = 30;
        t.unscaled = c.unscaled;
        w.world.time().timeScale = c.timeScale;
        w.frames(60);  // one second
        Vec3 f = o.transform().forward();
        // Yaw is read back from the forward vector, with 0 along z and growing towards x. The
        // check on f.y below makes sure the turn is about the up axis alone.
        float yaw = glm::degrees(std::atan2(f.x, f.z));
        EXPECT_NEAR(yaw, c.expectedYaw, 0.05f) << c.unscaled << " " << c.timeScale;
        EXPECT_NEAR(f.y, 0, 1e-5f);
    }
}

TEST(Spinner, MarksSitOnTheCircleEvenlyWithTheLeaderAtTheAngle) {
    struct Case { int i; int n; float angle; Vec2 at; };
    // On this circle angle 0 is at y -70, the top, and 90 is at x 70, the right. Mark i trails the
    // leader by i * 360 / n degrees, so mark 1 of 4 at angle 90 sits at 90 - 90 = 0, the top, and
    // mark 2 at -90, the left.
    const Case cases[] = {{0, 4, 0, {0, -70}}, {0, 4, 90, {70, 0}}, {1, 4, 90, {0, -70}}, {2, 4, 90, {-70, 0}}, {0, 1, 180, {0, 70}}};
    for (const Case& c : cases) {
        Vec2 p = Spinner::placeOf(c.i, c.n, c.angle, 70);
        EXPECT_NEAR(p.x, c.at.x, 1e-3f) << c.i << "/" << c.n << " at " << c.angle;
        EXPECT_NEAR(p.y, c.at.y, 1e-3f) << c.i << "/" << c.n << " at " << c.angle;
    }
}

TEST(Spinner, TurnsWithRealTimeAndFadesTheTail) {
    FrontWorld w;
    SceneObject& root = w.world.createObject("Spinner");
    // The root stays inactive while the marks and the settings are added, so the spinner comes
    // alive with all four children in place.
    root.setActive(false);
    std::vector<ui::Image*> marks;
    for (int i = 0; i < 4; ++i) {
        SceneObject& m = w.world.createObject("Paw" + std::to_string(i), &root.transform());
        m.addComponent<ui::RectTransform>();
        marks.push_back(&m.addComponent<ui::Image>());
    }
    auto& s = root.addComponent<Spinner>();
    s.radius = 50;
    s.degreesPerSecond = 90;
    s.tailAlpha = 0.25f;
    root.setActive(true);
    w.world.time().timeScale = 0;  // the game is paused; the spinner still turns
    w.frames(60);
    // Mark 0 is the leader. Sixty frames at 90 degrees a second carry it from (0, -50) to (50, 0),
    // and the tolerance allows for the summed frame steps.
    Vec2 lead = marks[0]->object().require<ui::RectTransform>().anchoredPosition;
    EXPECT_NEAR(lead.x, 50, 0.2f);  // a quarter turn in one second: from the top to the right
    EXPECT_NEAR(lead.y, 0, 0.2f);
    EXPECT_FLOAT_EQ(marks[0]->colour.a, 1.0f);
    // Alpha falls from 1 at the leader to tailAlpha at the last mark, with the marks between them
    // in falling order.
    EXPECT_FLOAT_EQ(marks[3]->colour.a, 0.25f);
    EXPECT_GT(marks[1]->colour.a, marks[2]->colour.a);
}

// The switch sits on the very panel it opens, so its method has to be reachable while its own
// object is inactive.
TEST(PanelSwitch, OpensAndClosesItsPanelEvenWhileClosed) {
    FrontWorld w;
    SceneObject& panel = w.world.createObject("Panel");
    auto& sw = panel.addComponent<PanelSwitch>();
    panel.setActive(false);
    UiEvent open{Ref<SceneObject>(panel), "PanelSwitch", "Open", {}, false};
    // Open goes through the event route a button uses, by component and method name, since a
    // direct call would not show that an inactive target still receives it.
    invokeEvents(w.world, {open});
    EXPECT_TRUE(panel.activeSelf());
    sw.Close();
    EXPECT_FALSE(panel.activeSelf());
}

// All the animals start inactive, which must give an empty label and not the first name. After
// that the label follows whichever animal is active, by its index in the roster.
TEST(ShownAnimalName, NamesTheFirstActiveAnimalFromTheRoster) {
    RosterNames r = RosterNames::parse(R"({"animals": [{"id": "wolf", "name": "Wolf"}, {"id": "fox", "name": "Fox"},
                                                       {"id": "deer", "name": "Deer"}]})", "roster.json");
    ASSERT_EQ(r.names.size(), 3u);
    EXPECT_EQ(r.names[2], "Deer");
    FrontWorld w;
    SceneObject& label = w.world.createObject("Label");
    auto& text = label.addComponent<ui::Text>();
    std::vector<SceneObject*> animals;
    for (int i = 0; i < 3; ++i) {
        animals.push_back(&w.world.createObject("A" + std::to_string(i)));
        animals.back()->setActive(false);
    }
    auto& shown = w.world.createObject("Name").addComponent<ShownAnimalName>();
    for (auto* a : animals) shown.animals.emplace_back(a);
    shown.label = Ref<ui::Text>(text);
    // The roster asset is set directly from the parsed text, so no file has to be loaded.
    shown.roster.asset = std::make_shared<RosterNames>(r);
    w.frames(1);
    EXPECT_EQ(text.text, "");
    animals[1]->setActive(true);
    w.frames(1);
    EXPECT_EQ(text.text, "Fox");
    // The old animal is switched off before the new one goes on, because the first active one is
    // named and Fox would otherwise still win over Deer.
    animals[1]->setActive(false);
    animals[2]->setActive(true);
    w.frames(1);
    EXPECT_EQ(text.text, "Deer");
}

// Two kinds of bad file are tried: an animal with an id but no name, and a document with no
// animals list at all. Both must throw and not yield a shorter or empty roster.
TEST(RosterNames, AFileWithoutNamesIsAnError) {
    EXPECT_THROW(RosterNames::parse(R"({"animals": [{"id": "wolf"}]})", "roster.json"), FileError);
    EXPECT_THROW(RosterNames::parse(R"({"other": 1})", "roster.json"), FileError);
}

}  // namespace

// The immediate-mode GUI: rectangles from the screen size, repeat buttons, pictures, and what the
// ImGui draw data holds, all headless.
#include "ui_fixture.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/gui_text.h"
#include "engine/gui/register_gui.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cr;

namespace {

/// A behaviour whose GUI pass runs a test's code.
class GuiProbe : public Behaviour {
public:
    // Runs inside the GUI pass, where the Gui calls take effect; while it is empty the pass draws
    // nothing. The tests' lambdas capture locals by reference, so the world must not tick once
    // those locals are gone.
    std::function<void()> pass;
    void onGuiPass() override {
        if (pass) pass();
    }
};

// A world with input and GUI running but no window, plus one object that carries the probe. The
// host must stay the first member: world and gui are references into it and are set up in the
// order of declaration.
struct GuiWorld {
    cr::test::WorldHost host{{.systems = cr::test::kHostInput | cr::test::kHostGui}};
    World& world = host.world();
    GuiSystem& gui = host.gui();
    GuiProbe* probe = nullptr;
    GuiWorld(int w, int h) {
        registerGuiTypes();
        // The asset roots belong to a shared instance, so they stay set after this object is gone.
        Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/ui"});
        gui.setScreenSize(w, h);
        // The component belongs to the world; probe only points to it.
        probe = &world.createObject("Gui").addComponent<GuiProbe>();
    }
    // The pointer is set before the tick so that the pass within it sees the new state. One call
    // gives one pass, which lets the tests list one expected result per frame.
    void frame(Vec2 p, bool held) {
        world.input().setPointer(p, held);
        world.tick(1.0 / 60);
    }
};

/// Bounds of every vertex drawn with `texture` in the draw data.
std::optional<Rect> boundsOfTexture(const ImDrawData& data, ImTextureID texture) {
    // The bounds start inside out, so the first vertex sets all four sides.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool any = false;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList* list = data.CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.TextureId != texture || cmd.UserCallback) continue;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                // The command's IdxOffset finds the index, and VtxOffset is then added to that
                // index to find the vertex; several commands share the list's buffers.
                const ImDrawVert& v = list->VtxBuffer[static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset)];
                x0 = std::min(x0, v.pos.x); y0 = std::min(y0, v.pos.y);
                x1 = std::max(x1, v.pos.x); y1 = std::max(y1, v.pos.y);
                any = true;
            }
        }
    }
    if (!any) return std::nullopt;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

TEST(GuiRects, ComputedFromTheScreenSizeWithIntegerDivision) {
    struct Case { int w, h; Rect want; };
    // The odd width shows the integer division: 801 / 2 - 50 = 350, the same as for 800. A float
    // division would give 350.5.
    for (const Case& c : {Case{800, 480, Rect(350, 415, 100, 50)}, Case{801, 480, Rect(350, 415, 100, 50)},
                          Case{1280, 720, Rect(590, 655, 100, 50)}}) {
        GuiWorld g(c.w, c.h);
        GuiStyle style;
        style.align = ui::HorizontalAlign::Centre;
        style.effect = ui::TextEffect::Outline;
        g.probe->pass = [&] { Gui::label(Rect(Gui::screenWidth() / 2 - 50, Gui::screenHeight() - 65, 100, 50), "[e] Check", style); };
        g.world.tick(1.0 / 60);
        ASSERT_EQ(g.gui.records().size(), 1u);
        EXPECT_EQ(g.gui.records()[0].rect, c.want) << c.w;
        EXPECT_EQ(g.gui.records()[0].text, "[e] Check");
        // ImGui drew the text clipped to exactly that rectangle.
        ImDrawData* data = g.gui.drawData();
        ASSERT_TRUE(data);
        bool clipped = false;
        // ImGui stores a clip rectangle as two corners, so z and w are compared with xMax and yMax
        // and not with width and height. Whole-number coordinates make exact comparison possible.
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
                if (cmd.ElemCount > 0 && cmd.ClipRect.x == c.want.x && cmd.ClipRect.y == c.want.y &&
                    cmd.ClipRect.z == c.want.xMax() && cmd.ClipRect.w == c.want.yMax())
                    clipped = true;
        EXPECT_TRUE(clipped) << c.w;
        EXPECT_EQ(data->DisplaySize.x, static_cast<float>(c.w));
    }
}

TEST(GuiRepeatButton, TrueOnEveryPassWhileHeldFalseAfterRelease) {
    GuiWorld g(800, 480);
    std::vector<bool> passes;
    g.probe->pass = [&] { passes.push_back(Gui::repeatButton(Rect(100, 100, 200, 100), "Attack")); };
    const Vec2 on{150, 150}, off{500, 400};
    // The first frame only hovers, so the press in the next one starts on the button.
    g.frame(on, false);
    g.frame(on, true);
    g.frame(on, true);
    g.frame(on, true);
    g.frame(on, false);
    g.frame(on, false);
    EXPECT_EQ(passes, (std::vector<bool>{false, true, true, true, false, false}));
    // Held off the button and slid onto it: not pressed on it, never true.
    passes.clear();
    // A hold belongs to the place where the press began, so sliding onto the button later does not
    // count. The last frame releases the pointer, so the next case starts with a new press.
    g.frame(off, true);
    g.frame(on, true);
    g.frame(on, false);
    EXPECT_EQ(passes, (std::vector<bool>{false, false, false}));
    // Slid off while held: false while off, true again when back.
    passes.clear();
    // The button keeps its claim on the press while the pointer is away, which is why returning
    // without a new press gives true again.
    g.frame(on, true);
    g.frame(off, true);
    g.frame(on, true);
    g.frame(on, false);
    EXPECT_EQ(passes, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(g.gui.records().back().kind, GuiRecord::Kind::RepeatButton);
}

TEST(GuiRepeatButton, SeveralButtonsEachReportOnlyTheirOwnHold) {
    GuiWorld g(800, 480);
    int attack = 0, skill = 0;
    g.probe->pass = [&] {
        const int w = Gui::screenWidth(), h = Gui::screenHeight();
        // Both buttons use the same picture, so the separate counts also show that a hold is not
        // tied to the picture's path.
        if (Gui::repeatImageButton(Rect(w - 185, h - 180, 120, 120), "textures/coin.png")) ++attack;
        if (Gui::repeatImageButton(Rect(w - 250, h - 265, 80, 80), "textures/coin.png")) ++skill;
    };
    g.frame({700, 400}, false);
    g.frame({700, 400}, true);   // on the attack button (615..735, 300..420)
    g.frame({700, 400}, true);
    g.frame({700, 400}, false);
    g.frame({580, 250}, true);   // on the first skill button (550..630, 215..295)
    g.frame({580, 250}, false);
    // Two held frames on the first button and one on the second; hovering and release frames add
    // nothing.
    EXPECT_EQ(attack, 2);
    EXPECT_EQ(skill, 1);
    EXPECT_EQ(g.gui.records()[0].rect, Rect(615, 300, 120, 120));
    EXPECT_EQ(g.gui.records()[1].rect, Rect(550, 215, 80, 80));
}

TEST(GuiTexture, StretchedIntoItsRectangleAndMissingOnesReportedOnce) {
    GuiWorld g(800, 480);
    // The log capture is shared, so lines left by earlier tests are cleared before the reports are
    // counted.
    logCapture().clear();
    g.probe->pass = [&] {
        const int w = Gui::screenWidth(), h = Gui::screenHeight();
        // The left edge is 800 - 315 = 485, so the right edge is 805, 5 pixels past the screen.
        // The quad must keep its full size and not be squeezed to fit.
        Gui::texture(Rect(w - 315, h - 435, 320, 282), "textures/coin.png");
        Gui::texture(Rect(0, 0, 10, 10), "textures/none.png");
    };
    g.world.tick(1.0 / 60);
    // The second tick repeats both calls. There are still two records, as they cover the latest
    // pass alone, while the missing picture must not be reported again.
    g.world.tick(1.0 / 60);
    ASSERT_EQ(g.gui.records().size(), 2u);
    EXPECT_TRUE(g.gui.records()[0].result);
    EXPECT_FALSE(g.gui.records()[1].result);
    // The stand-in id of the first picture; its quad covers the rectangle, partly off screen.
    auto bounds = boundsOfTexture(*g.gui.drawData(), reinterpret_cast<ImTextureID>(std::uintptr_t{1}));
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, Rect(485, 45, 320, 282));
    int reports = 0;
    for (const auto& line : logCapture().lines()) if (line.find("textures/none.png") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST(GuiOutsideAPass, DoesNothing) {
    {
        // The inner block destroys this world before the last check, which asks for the screen
        // width when no GUI exists.
        GuiWorld g(640, 360);
        EXPECT_FALSE(Gui::inPass());
        // Outside a pass the button call must return false and leave no trace, so code that calls
        // it at the wrong moment does not need a guard.
        EXPECT_FALSE(Gui::repeatButton(Rect(0, 0, 100, 100), "x"));
        bool inside = false;
        g.probe->pass = [&] { inside = Gui::inPass(); };
        g.world.tick(1.0 / 60);
        EXPECT_TRUE(inside);
        EXPECT_FALSE(Gui::inPass());
        EXPECT_EQ(Gui::screenWidth(), 640);
        EXPECT_EQ(Gui::screenHeight(), 360);
    }
    EXPECT_EQ(Gui::screenWidth(), 0);
}

}  // namespace

namespace {

TEST(GuiText, LinesAlignInsideTheRectangle) {
    GuiWorld g(800, 480);
    // ImGui::GetIO reads the current context, so the GUI's own context has to be selected before
    // its fonts can be reached.
    ImGui::SetCurrentContext(g.gui.context());
    const ImFont& font = *ImGui::GetIO().Fonts->Fonts[1];
    const Rect r(100, 50, 300, 200);
    GuiStyle s;
    s.align = ui::HorizontalAlign::Centre;
    s.verticalAlign = ui::VerticalAlign::Bottom;
    // At a limit of 150 the sentence must wrap. The lines are then measured again with the same
    // font and size, so the check does not rely on the wrapper's own widths.
    auto lines = guiTextLines(font, 20, "press the key to check this", 150, true);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_LE(font.CalcTextSizeA(20, FLT_MAX, 0, line.c_str()).x, 150.0f) << line;
    auto pos = guiLinePositions(font, 20, lines, r, s);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = font.CalcTextSizeA(20, FLT_MAX, 0, lines[i].c_str()).x;
        // The middle of the rectangle is 100 + 300 / 2 = 250, and every line is centred by its own
        // width, not by that of the longest.
        EXPECT_FLOAT_EQ(pos[i].x + w / 2, 250) << lines[i];
    }
    // The bottom edge is 50 + 200 = 250, and a position is the top of its line, so the last one
    // starts a line height of 20 above it.
    EXPECT_FLOAT_EQ(pos.back().y, 250 - 20);
    // A line break in the text splits it even with a width of 0, and the break itself is not kept.
    EXPECT_EQ(guiTextLines(font, 20, "a\nb", 0, true), (std::vector<std::string>{"a", "b"}));
}

}  // namespace

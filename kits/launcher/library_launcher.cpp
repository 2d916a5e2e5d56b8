/*
 * Builds a menu of clickable cards from the build-list entries that have card data, or a note when
 * there are none. onStart collects the entries, has layoutCards fit them into area, and creates a
 * panel, picture, title and line for each. A click comes back through the "Open" operation with
 * the scene's build index. The cards are built once, so later changes to the fields or the list
 * don't show.
 */
#include "kits/launcher/library_launcher.h"

#include "engine/assets/scene_manager.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"
#include "kits/launcher/card_grid.h"

#include <spdlog/spdlog.h>

namespace cr {

namespace {

// The race's panels: rounded, translucent dark, and a lighter frame for the picture.
const Colour kPanel{0.118f, 0.165f, 0.22f, 0.85f};  // #1E2A38 at 85 %
const Colour kFrame{0.227f, 0.302f, 0.388f, 1.0f};
const Colour kCoin{1.0f, 0.824f, 0.247f, 1.0f};     // #FFD23F

}  // namespace

void LibraryLauncher::describe(TypeRegistry& registry) {
    registry.component<LibraryLauncher>("LibraryLauncher")
        .field("area", &LibraryLauncher::area)
        .field("cardSize", &LibraryLauncher::cardSize)
        .field("gap", &LibraryLauncher::gap)
        .field("emptyTitle", &LibraryLauncher::emptyTitle)
        .field("emptyLine", &LibraryLauncher::emptyLine)
        .privateField("cards", &LibraryLauncher::cards_)
        .op("Open", &LibraryLauncher::Open);
}

void LibraryLauncher::onStart() {
    World& w = world();
    std::vector<const SceneManager::Entry*> demos;
    // demos holds addresses of the list's entries, so the list must stay in place until the cards
    // are built.
    for (const auto& e : w.scenes().buildList())
        if (e.card) demos.push_back(&e);

    if (demos.empty()) {
        SceneObject& note = ui::element(w, object(), "Empty", {0.5f, 0.5f}, {0, 0}, {820, 220});
        auto& panel = note.addComponent<ui::Image>();
        panel.colour = kPanel;
        panel.cornerRadius = 32;
        ui::label(ui::element(w, note, "Title", {0.5f, 0.0f}, {0, 34}, {760, 70}), emptyTitle, 48, ui::FontFace::Bold,
                  ui::HorizontalAlign::Centre)
            .colour = kCoin;
        ui::label(ui::element(w, note, "Line", {0.5f, 0.0f}, {0, 110}, {740, 80}), emptyLine, 28, ui::FontFace::Regular,
                  ui::HorizontalAlign::Centre);
        return;
    }

    // cardSize must be above 0 in both directions, or layoutCards returns no centres for the loop
    // to use.
    CardGrid grid = layoutCards(static_cast<int>(demos.size()), area, cardSize, gap);
    // Insets, corner radii and font sizes are multiplied by this scale, so a shrunken card keeps
    // its proportions: at 0.5 the title's 32 becomes 16.
    const float s = grid.scale;
    const Vec2 size = grid.cardSize;
    for (std::size_t i = 0; i < demos.size(); ++i) {
        const SceneManager::Entry& e = *demos[i];
        // The grid's centres are offsets from the middle of the area, which is why the cards are
        // anchored at (0.5, 0.5).
        SceneObject& card = ui::element(w, object(), e.name, {0.5f, 0.5f}, grid.centres[i], size);
        auto& panel = card.addComponent<ui::Image>();
        panel.colour = kPanel;
        panel.cornerRadius = 24 * s;
        UiEvent open;
        open.target = Ref<SceneObject>(object());
        open.component = "LibraryLauncher";
        open.operation = "Open";
        // Uses the entry's own index, not i, which counts only entries with cards. If entry 0 has
        // no card, the first card has i = 0 but belongs to entry 1.
        open.arg = e.index;
        card.addComponent<ui::Button>().onClick.push_back(open);

        // The picture keeps the screen's 16:9 and fills the card's width less its inset.
        const float inset = 14 * s;
        // At scale 1 a card 360 wide has an inset of 14 and a picture of 332 by 186.75. The height
        // follows from the width alone.
        const Vec2 pictureSize{size.x - 2 * inset, (size.x - 2 * inset) * 9.0f / 16.0f};
        SceneObject& picture = ui::element(w, card, "Picture", {0.5f, 0.0f}, {0, inset}, pictureSize);
        auto& image = picture.addComponent<ui::Image>();
        image.colour = e.card->picture.empty() ? kFrame : Colour{1, 1, 1, 1};
        image.cornerRadius = 14 * s;
        // Keeps the picture from taking clicks meant for the button on the card beneath it.
        image.raycastTarget = false;
        // The empty test comes first, so setSprite runs only with a name. A failed picture is
        // logged and the card is still finished and can be opened.
        if (!e.card->picture.empty() && !image.setSprite(e.card->picture))
            spdlog::error("library card '{}': cannot show picture '{}'", e.name, e.card->picture);

        // The text is stacked below the picture. For the 360-wide card it starts at 14 + 186.75 +
        // 6 = 206.75 and the line's box ends at 206.75 + 42 + 56 = 304.75, so cardSize needs at
        // least that height to hold it.
        const float textTop = inset + pictureSize.y + 6 * s;
        const float textWidth = size.x - 2 * inset;
        ui::label(ui::element(w, card, "Title", {0.5f, 0.0f}, {0, textTop}, {textWidth, 44 * s}), e.card->title, 32 * s,
                  ui::FontFace::Bold, ui::HorizontalAlign::Centre);
        auto& line = ui::label(ui::element(w, card, "Line", {0.5f, 0.0f}, {0, textTop + 42 * s}, {textWidth, 56 * s}),
                               e.card->line, 21 * s, ui::FontFace::Regular, ui::HorizontalAlign::Centre);
        line.verticalAlign = ui::VerticalAlign::Top;
        ++cards_;
    }
}

void LibraryLauncher::Open(int buildIndex) { world().scenes().load(buildIndex); }

}  // namespace cr

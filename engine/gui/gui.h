#pragma once
// The immediate-mode GUI, called from behaviours' onGuiPass. Rectangles are in window pixels with
// the origin at the top left, computed in every pass from the screen size:
//
//   void onGuiPass() override {
//       const int w = Gui::screenWidth(), h = Gui::screenHeight();
//       if (Gui::repeatImageButton(Rect(w - 185, h - 180, 120, 120), attackIcon.path)) attack();
//       Gui::label(Rect(w / 2 - 50, h - 65, 100, 50), "[e] Check", textStyle);
//   }
//
// Outside a GUI pass (or with no GuiSystem in the world) the drawing calls do nothing and the
// buttons report false.
#include "engine/assets/assets.h"
#include "engine/gui/gui_style.h"
#include "engine/ui/rect.h"
#include "engine/ui/sprite_file.h"

#include <string>
#include <string_view>

namespace cr {

class GuiSystem;

class Gui {
public:
    /// Text in a rectangle.
    static void label(const Rect& r, std::string_view text, const GuiStyle& style = {});
    /// A picture (asset path) stretched into a rectangle.
    static void texture(const Rect& r, const std::string& texturePath);
    static void texture(const Rect& r, const AssetRef<ui::SpriteFile>& picture) { texture(r, picture.path); }
    /// A button that reports true in every GUI pass while it is held down (by the mouse or the first
    /// finger, pressed on it and still over it), false otherwise and once released.
    static bool repeatButton(const Rect& r, std::string_view text);
    /// The same with a picture (asset path) as its face.
    static bool repeatImageButton(const Rect& r, const std::string& texturePath);
    static bool repeatImageButton(const Rect& r, const AssetRef<ui::SpriteFile>& picture) {
        return repeatImageButton(r, picture.path);
    }

    /// The window's size in pixels (of the GUI pass under way, else of the last GUI system to run;
    /// 0 when there has been none).
    static int screenWidth();
    static int screenHeight();
    /// Inside a GUI pass now.
    static bool inPass();

private:
    friend class GuiSystem;
    static GuiSystem* current_;
    static GuiSystem* last_;
};

}  // namespace cr

#pragma once
// Laying out GUI label text with an ImGui font: line breaks, word wrap, alignment in a rectangle,
// and the outline or shadow that keeps white text readable.
#include "engine/gui/gui_style.h"
#include "engine/ui/rect.h"

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace cr {

/// Lines of `text` at `size` pixels: split at '\n', and with `wrap` also at spaces so each line fits
/// `width` pixels (a word longer than the width stays whole on its own line).
std::vector<std::string> guiTextLines(const ImFont& font, float size, std::string_view text, float width, bool wrap);

/// Top-left corner of each line when the lines are aligned inside `r` by `style`.
std::vector<ImVec2> guiLinePositions(const ImFont& font, float size, const std::vector<std::string>& lines, const Rect& r,
                                     const GuiStyle& style);

/// Draws a label into a draw list.
void drawGuiLabel(ImDrawList& list, ImFont& font, const Rect& r, std::string_view text, const GuiStyle& style);

ImU32 toImColour(const Colour& c);

}  // namespace cr

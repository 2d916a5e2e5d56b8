/*
 * Turns label text into positioned lines and draws them. drawGuiLabel splits the text with
 * guiTextLines, places the lines with guiLinePositions, then adds them to the draw list; all steps
 * must use the same font and size, or wrapping and alignment would not match the drawn glyphs.
 */
#include "engine/gui/gui_text.h"

#include "engine/ui/wrap_text.h"

#include <algorithm>

namespace cr {

namespace {

float widthOf(const ImFont& font, float size, std::string_view s) {
    if (s.empty()) return 0;
    // FLT_MAX and 0 switch off ImGui's own width limit and wrapping, so this is the full width of
    // the line.
    return font.CalcTextSizeA(size, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
}

}  // namespace

ImU32 toImColour(const Colour& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

std::vector<std::string> guiTextLines(const ImFont& font, float size, std::string_view text, float width, bool wrap) {
    std::string all(text);
    if (wrap && width > 0) all = ui::wrapText(all, width, [&](const std::string& line) { return widthOf(font, size, line); });
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty lines are kept: "a\n\nb" gives three entries, and empty text gives one empty line.
    while (true) {
        const std::size_t nl = all.find('\n', start);
        lines.push_back(all.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<ImVec2> guiLinePositions(const ImFont& font, float size, const std::vector<std::string>& lines, const Rect& r,
                                     const GuiStyle& style) {
    const float lineH = size;
    const float blockH = lineH * static_cast<float>(lines.size());
    float y = r.y;
    // Two lines of 20 pixels centred in a rectangle 100 high start 30 below its top. A block
    // taller than the rectangle gets a negative offset and sticks out equally above and below.
    if (style.verticalAlign == ui::VerticalAlign::Middle) y = r.y + (r.height - blockH) * 0.5f;
    else if (style.verticalAlign == ui::VerticalAlign::Bottom) y = r.yMax() - blockH;
    std::vector<ImVec2> out;
    for (const std::string& line : lines) {
        const float w = widthOf(font, size, line);
        float x = r.x;
        if (style.align == ui::HorizontalAlign::Centre) x = r.x + (r.width - w) * 0.5f;
        else if (style.align == ui::HorizontalAlign::Right) x = r.xMax() - w;
        out.emplace_back(x, y);
        y += lineH;
    }
    return out;
}

void drawGuiLabel(ImDrawList& list, ImFont& font, const Rect& r, std::string_view text, const GuiStyle& style) {
    if (text.empty() || style.fontSize <= 0) return;
    const float size = style.fontSize;
    const auto lines = guiTextLines(font, size, text, r.width, style.wordWrap);
    const auto pos = guiLinePositions(font, size, lines, r, style);
    // Passing true intersects with the clip rectangle already in force, so a label cannot draw
    // outside it.
    if (style.clip) list.PushClipRect(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), true);
    const ImU32 main = toImColour(style.colour);
    const ImU32 effect = toImColour(style.effectColour);
    const float e = style.effectSize;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char* b = lines[i].c_str();
        const char* end = b + lines[i].size();
        if (style.effect == ui::TextEffect::Outline) {
            static const float dirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            // Eight shifted copies form the outline; the main text is added after them so that it
            // lies on top.
            for (const auto& d : dirs) list.AddText(&font, size, ImVec2(pos[i].x + d[0] * e, pos[i].y + d[1] * e), effect, b, end);
        } else if (style.effect == ui::TextEffect::Shadow) {
            list.AddText(&font, size, ImVec2(pos[i].x + e, pos[i].y + e), effect, b, end);
        }
        list.AddText(&font, size, pos[i], main, b, end);
    }
    if (style.clip) list.PopClipRect();
}

}  // namespace cr

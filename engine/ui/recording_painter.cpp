#include "engine/ui/painter.h"
#include "engine/ui/text_edit.h"

namespace cr::ui {

float UiPainter::textWidth(std::string_view utf8, FontFace font, float size) {
    // About the advance of an average DejaVu Sans letter; bold runs a little wider.
    return static_cast<float>(utf8Length(utf8)) * size * (font == FontFace::Bold ? 0.62f : 0.56f);
}

void RecordingPainter::begin(int width, int height) {
    calls_.clear();
    width_ = width;
    height_ = height;
    ++frames_;
}

std::vector<ImagePaint> RecordingPainter::images() const {
    std::vector<ImagePaint> out;
    for (const Call& c : calls_) if (c.kind == Call::Kind::Image) out.push_back(c.image);
    return out;
}

std::vector<TextPaint> RecordingPainter::texts() const {
    std::vector<TextPaint> out;
    for (const Call& c : calls_) if (c.kind == Call::Kind::Text) out.push_back(c.text);
    return out;
}

}  // namespace cr::ui

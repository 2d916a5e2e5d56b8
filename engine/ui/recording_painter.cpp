#include "engine/ui/painter.h"

namespace cr::ui {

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

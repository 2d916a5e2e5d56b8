#pragma once
// What the retained UI asks to be drawn, in window pixels with the origin at the top left. The UI
// decides what and where; a painter decides how: the recording painter keeps the calls (tests,
// headless runs) and the batch painter turns them into sprite-batch quads and text.
#include "engine/math/math.h"
#include "engine/ui/rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace cr::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };
/// What is drawn around text so it reads over any background.
enum class TextEffect { None, Outline, Shadow };
enum class FontFace { Regular, Bold };

/// A filled rectangle: plain colour or a texture, optionally rounded, optionally partly filled.
struct ImagePaint {
    Rect rect;
    Colour colour;
    /// Asset path of the texture, empty for a plain colour.
    std::string texture;
    /// Window pixels; half the smaller side gives a disc.
    float cornerRadius = 0;
    FillMethod fill = FillMethod::None;
    /// 0..1 of the image that shows.
    float fillAmount = 1;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
};

/// Text laid out inside a rectangle.
struct TextPaint {
    Rect rect;
    std::string text;
    FontFace font = FontFace::Regular;
    /// Window pixels (the em height of a line).
    float size = 32;
    Colour colour;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    /// Break lines at spaces to fit the width (lines always break at '\n').
    bool wrap = true;
    TextEffect effect = TextEffect::None;
    Colour effectColour;
    /// Outline thickness or shadow offset, window pixels.
    float effectSize = 2;
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    /// A frame of UI for a window of `width` × `height` pixels starts.
    virtual void begin(int width, int height) {}
    virtual void image(const ImagePaint& p) = 0;
    virtual void text(const TextPaint& p) = 0;
    /// Width in window pixels of one line of `utf8` at `size` window pixels. Painters without fonts
    /// (the recording painter) estimate it from the character count.
    virtual float textWidth(std::string_view utf8, FontFace font, float size);
    /// Everything of this frame has been asked for.
    virtual void end() {}
    /// A picture a panel may show later (a hidden panel's icon): a painter that loads pictures
    /// loads it now, so the frame that first shows it does not read and decode a file.
    virtual void prepare(const std::string& texture) {}
};

/// Keeps every call of the last frame, in order.
class RecordingPainter final : public UiPainter {
public:
    struct Call {
        enum class Kind { Image, Text } kind;
        ImagePaint image;
        TextPaint text;
    };
    void begin(int width, int height) override;
    void image(const ImagePaint& p) override { calls_.push_back({Call::Kind::Image, p, {}}); }
    void text(const TextPaint& p) override { calls_.push_back({Call::Kind::Text, {}, p}); }
    void prepare(const std::string& texture) override { prepared_.push_back(texture); }
    /// The pictures it was asked to have ready, in order, over every frame.
    const std::vector<std::string>& prepared() const { return prepared_; }

    const std::vector<Call>& calls() const { return calls_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int frames() const { return frames_; }
    /// The image calls / text calls alone, in order.
    std::vector<ImagePaint> images() const;
    std::vector<TextPaint> texts() const;

private:
    std::vector<Call> calls_;
    std::vector<std::string> prepared_;
    int width_ = 0, height_ = 0, frames_ = 0;
};

}  // namespace cr::ui

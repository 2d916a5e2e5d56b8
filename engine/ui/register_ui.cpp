#include "engine/assets/core_types.h"
#include "engine/ui/register_ui.h"

#include "engine/assets/field_codecs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_file.h"
#include "engine/ui/text.h"

namespace cr {

void registerUiTypes() {
    using namespace ui;
    registerCoreTypes();
    registerSpriteFileLoader();
    auto& r = TypeRegistry::instance();
    r.enumeration<ScaleMode>("ScaleMode", {{"Expand", ScaleMode::Expand}, {"MatchHeight", ScaleMode::MatchHeight},
                                           {"MatchWidth", ScaleMode::MatchWidth}});
    r.enumeration<FillMethod>("FillMethod", {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    r.enumeration<HorizontalAlign>("HorizontalAlign", {{"Left", HorizontalAlign::Left}, {"Centre", HorizontalAlign::Centre},
                                                       {"Right", HorizontalAlign::Right}});
    r.enumeration<VerticalAlign>("VerticalAlign", {{"Top", VerticalAlign::Top}, {"Middle", VerticalAlign::Middle},
                                                   {"Bottom", VerticalAlign::Bottom}});
    r.enumeration<TextEffect>("TextEffect", {{"None", TextEffect::None}, {"Outline", TextEffect::Outline}, {"Shadow", TextEffect::Shadow}});
    r.enumeration<FontFace>("FontFace", {{"Regular", FontFace::Regular}, {"Bold", FontFace::Bold}});
    r.enumeration<SliderDirection>("SliderDirection",
                                   {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                                    {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}});

    r.component<Canvas>("Canvas")
        .field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("scaleMode", &Canvas::scaleMode);
    r.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("size", &RectTransform::size);
    r.component<Graphic>("Graphic")
        .field("colour", &Graphic::colour)
        .field("raycastTarget", &Graphic::raycastTarget);
    r.component<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("cornerRadius", &Image::cornerRadius)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise);
    r.component<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("align", &Text::align)
        .field("verticalAlign", &Text::verticalAlign)
        .field("wrap", &Text::wrap)
        .field("effect", &Text::effect)
        .field("effectColour", &Text::effectColour)
        .field("effectSize", &Text::effectSize);
    r.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("normalColour", &Button::normalColour)
        .field("pressedColour", &Button::pressedColour)
        .field("disabledColour", &Button::disabledColour)
        .field("onClick", &Button::onClick)
        .op("invokeClick", &Button::invokeClick);
    r.component<Slider>("Slider")
        .base<Graphic>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("interactable", &Slider::interactable)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("trackColour", &Slider::trackColour)
        .field("fillColour", &Slider::fillColour)
        .field("handleColour", &Slider::handleColour)
        .field("handleSize", &Slider::handleSize)
        .op("setValue", &Slider::setValue);
    InputField::describe(r);
}

}  // namespace cr

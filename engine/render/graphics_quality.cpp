#include "engine/render/graphics_quality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace cr {

namespace {
std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

const char* qualityName(GraphicsQuality q) {
    switch (q) {
    case GraphicsQuality::Low: return "low";
    case GraphicsQuality::Medium: return "medium";
    case GraphicsQuality::High: return "high";
    }
    return "medium";
}

std::optional<GraphicsQuality> parseQuality(std::string_view name) {
    const std::string n = lowered(name);
    if (n == "low") return GraphicsQuality::Low;
    if (n == "medium") return GraphicsQuality::Medium;
    if (n == "high") return GraphicsQuality::High;
    return std::nullopt;
}

QualityLevers qualityLevers(GraphicsQuality q) {
    QualityLevers l;
    switch (q) {
    case GraphicsQuality::Low:
        l.renderScale = 0.75f;
        l.msaaSamples = 0;
        l.shadowMapSize = 1024;
        l.shadowTaps = 1;
        l.keptShadows = true;
        l.minCasterSize = 0.02f;
        l.detailDensity = 0.4f;
        l.drawDistanceScale = 0.7f;
        l.farDetailDistance = 35.0f;
        break;
    case GraphicsQuality::Medium:
        l.renderScale = 1.0f;
        l.msaaSamples = 0;
        // The kept map covers a box 2.5 times the shadowed view's across (ShadowCache): twice the
        // texels keep about the sharpness of a map fitted to the view each frame.
        l.shadowMapSize = 2048;
        l.keptShadows = true;
        // One filtered lookup: the four-tap edge costs a quarter of a software rasteriser's frame
        // and, at the race camera's distance, softens the edge by about a pixel.
        l.shadowTaps = 1;
        l.minCasterSize = 0.01f;
        l.detailDensity = 0.75f;
        l.drawDistanceScale = 1.0f;
        l.farDetailDistance = 60.0f;
        break;
    case GraphicsQuality::High:
        l.renderScale = 1.0f;
        l.msaaSamples = 4;
        l.shadowMapSize = 2048;
        l.minCasterSize = 0.0f;
        l.detailDensity = 1.0f;
        l.drawDistanceScale = 1.0f;
        l.farDetailDistance = 120.0f;
        break;
    }
    return l;
}

bool isSoftwareRenderer(std::string_view glRenderer) {
    const std::string r = lowered(glRenderer);
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software"})
        if (r.find(word) != std::string::npos) return true;
    return false;
}

GraphicsQuality defaultQuality(bool softwareRenderer) {
    return softwareRenderer ? GraphicsQuality::Medium : GraphicsQuality::High;
}

GraphicsQuality qualityFromStored(std::string_view stored, bool softwareRenderer) {
    return parseQuality(stored).value_or(defaultQuality(softwareRenderer));
}

}  // namespace cr

/*
 * Turns the advertising settings from JSON text into structs and makes them loadable as an asset.
 * parse hands the root to readSection, which looks up a reader for each key it finds; the two
 * top-level readers call it again for their own sections. A key that is absent leaves the struct's
 * default in place. Bad content surfaces from parse as an exception, which load converts into a
 * message and a null result.
 */
#include "kits/adnet/ad_settings.h"

#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <cstdint>

namespace cr {

namespace {

using Reader = std::function<void(const JsonNode&)>;

// Both ends are allowed; a value such as 1.2 is refused, not clamped.
float rate(const JsonNode& n) {
    double v = n.asNumber();
    if (v < 0 || v > 1) n.fail("a rate from 0 to 1");
    return static_cast<float>(v);
}
float seconds(const JsonNode& n) {
    double v = n.asNumber();
    if (v < 0) n.fail("a time of 0 seconds or more");
    return static_cast<float>(v);
}

// The document drives the loop, not the table, so keys may come in any order and a missing one
// needs no handling.
void readSection(const JsonNode& section, const std::map<std::string, Reader>& readers) {
    section.expectObject();
    for (auto it = section->begin(); it != section->end(); ++it) {
        JsonNode v = section.child(it.key());
        auto r = readers.find(it.key());
        // failKey has to throw here: the next line dereferences r, which is the end iterator for
        // an unknown key.
        if (r == readers.end()) v.failKey("unknown key \"" + it.key() + "\"");
        r->second(v);
    }
}

}  // namespace

AdSettings AdSettings::parse(const std::string& text, const std::string& path) {
    JsonDoc doc = JsonDoc::parse(text, path);
    JsonNode root(doc);
    AdSettings s;
    // These alias s, so the readers write straight into the result. If one throws, the half-filled
    // settings are discarded with it.
    MobileAdSettings& m = s.mobile;
    VideoNetworkSettings& v = s.network;
    readSection(root, {
        {"mobileAds", [&](const JsonNode& n) {
            readSection(n, {
                {"rewardedUnitId", [&](const JsonNode& x) { m.rewardedUnitId = x.asString(); }},
                {"initLatency", [&](const JsonNode& x) { m.initLatency = seconds(x); }},
                {"loadLatency", [&](const JsonNode& x) { m.loadLatency = seconds(x); }},
                {"fillRate", [&](const JsonNode& x) { m.fillRate = rate(x); }},
                {"loadFailureMessage", [&](const JsonNode& x) { m.loadFailureMessage = x.asString(); }},
                {"showFailureRate", [&](const JsonNode& x) { m.showFailureRate = rate(x); }},
                {"showFailureMessage", [&](const JsonNode& x) { m.showFailureMessage = x.asString(); }},
                {"videoLength", [&](const JsonNode& x) { m.videoLength = seconds(x); }},
                {"paidCurrency", [&](const JsonNode& x) { m.paidCurrency = x.asString(); }},
                {"paidValue", [&](const JsonNode& x) {
                    // Fractions are refused because the unit is already a millionth: 1250000 means
                    // 1.25 of the currency.
                    if (!x->is_number_integer()) x.fail("a whole number of millionths");
                    // The JSON library stores large positive integers as unsigned, and get does
                    // not check the range. Without this test 2^63 would turn into a negative
                    // value.
                    if (x->is_number_unsigned() && x->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                        x.fail("a whole number of millionths up to 2^63 - 1");
                    m.paidValue = x->get<long long>();
                }},
            });
        }},
        {"videoNetwork", [&](const JsonNode& n) {
            readSection(n, {
                {"gameId", [&](const JsonNode& x) { v.gameId = x.asString(); }},
                {"rewardedPlacementId", [&](const JsonNode& x) { v.rewardedPlacementId = x.asString(); }},
                {"testMode", [&](const JsonNode& x) { v.testMode = x.asBool(); }},
                {"initLatency", [&](const JsonNode& x) { v.initLatency = seconds(x); }},
                {"loadLatency", [&](const JsonNode& x) { v.loadLatency = seconds(x); }},
                {"fillRate", [&](const JsonNode& x) { v.fillRate = rate(x); }},
                {"loadFailureMessage", [&](const JsonNode& x) { v.loadFailureMessage = x.asString(); }},
                {"showFailureRate", [&](const JsonNode& x) { v.showFailureRate = rate(x); }},
                {"showFailureMessage", [&](const JsonNode& x) { v.showFailureMessage = x.asString(); }},
                {"videoLength", [&](const JsonNode& x) { v.videoLength = seconds(x); }},
                {"skipAfter", [&](const JsonNode& x) { v.skipAfter = seconds(x); }},
            });
        }},
    });
    return s;
}

std::shared_ptr<AdSettings> AdSettings::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        // The made-up position 1:1 keeps this message in the same path:line:column form as the
        // parse errors.
        error = file.string() + ":1:1: cannot read the ad settings";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Only FileError is converted; other exceptions reach the caller. On success error is left
    // untouched, so test the returned pointer and not the string.
    try {
        return std::make_shared<AdSettings>(parse(text.str(), file.string()));
    } catch (const FileError& e) {
        error = e.what();
        return nullptr;
    }
}

void registerAdSettingsAsset() {
    // Calling this again is harmless: a loader that is already set stays in place.
    if (Assets::instance().hasLoader<AdSettings>()) return;
    Assets::instance().setLoader<AdSettings>(&AdSettings::load);
}

}  // namespace cr

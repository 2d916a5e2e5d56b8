#pragma once
// The advertising settings of the game (assets/ads.json): the ids the networks know the game by and
// how the stand-in networks behave. No id lives in code.
//
//   { "mobileAds":    { "rewardedUnitId": "...", "fillRate": 0.9, ... },
//     "videoNetwork": { "gameId": "...", "rewardedPlacementId": "...", "testMode": true, ... } }
//
// Every key is optional (its default is below); an unknown key is a file error.
#include <filesystem>
#include <memory>
#include <string>

namespace cr {

/// The mobile ads SDK and its rewarded unit.
struct MobileAdSettings {
    std::string rewardedUnitId;
    /// Time from initialise to its handler (seconds of unscaled game time).
    float initLatency = 0.5f;
    /// Time from a load request to its result (seconds).
    float loadLatency = 1.0f;
    /// Share of loads that return a video, 0..1; the others fail with `loadFailureMessage`.
    float fillRate = 1.0f;
    std::string loadFailureMessage = "No fill.";
    /// Share of shows that fail, 0..1, with `showFailureMessage`.
    float showFailureRate = 0.0f;
    std::string showFailureMessage = "The ad could not be shown.";
    /// Length of the video (seconds); the reward comes only when it has run to the end.
    float videoLength = 15.0f;
    /// What one impression earned: ISO currency code and value in millionths of a unit.
    std::string paidCurrency = "USD";
    long long paidValue = 0;
};

/// The second network: its ids and how its stand-in behaves.
struct VideoNetworkSettings {
    std::string gameId;
    std::string rewardedPlacementId;
    bool testMode = true;
    /// Seconds of unscaled game time.
    float initLatency = 0.5f;
    float loadLatency = 1.0f;
    /// 0..1.
    float fillRate = 1.0f;
    std::string loadFailureMessage = "No fill.";
    /// 0..1.
    float showFailureRate = 0.0f;
    std::string showFailureMessage = "The video could not be shown.";
    /// Seconds.
    float videoLength = 15.0f;
    /// The skip button shows after this many seconds of the video.
    float skipAfter = 5.0f;
};

struct AdSettings {
    MobileAdSettings mobile;
    VideoNetworkSettings network;

    /// Parses the settings text; throws FileError (path:line:column) on a bad file.
    static AdSettings parse(const std::string& text, const std::string& path);
    /// Reads a settings file; nullptr with `error` set when it cannot.
    static std::shared_ptr<AdSettings> load(const std::filesystem::path& file, std::string& error);
};

/// Registers the settings loader with the asset cache, so fields can name "ads.json".
void registerAdSettingsAsset();

}  // namespace cr

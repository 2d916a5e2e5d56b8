#pragma once
// Small values the ad SDK stand-ins hand to their handlers.
#include <map>
#include <string>

namespace cr {

/// What the game asks for when it loads an ad. The game's requests carry no options.
struct AdRequest {
    /// Free words that describe the screen the ad shows on (none by default).
    std::map<std::string, std::string> extras;
};

/// Why a load or a show did not happen.
struct AdError {
    int code = 0;
    std::string message;
};

/// What one impression earned: an ISO currency code and a value in millionths of a unit.
struct AdValue {
    std::string currencyCode;
    long long value = 0;
};

/// What a video watched to the end grants, as the network reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

/// The state of each mediation adapter after initialisation.
struct InitStatus {
    enum class State { NotReady, Ready };
    struct Adapter {
        State state = State::NotReady;
        std::string description;
        /// Seconds the adapter took to start.
        float latency = 0;
    };
    std::map<std::string, Adapter> adapters;
};

}  // namespace cr

#pragma once
// The kart racer peer: an open-source kart racing game from the system's packages, run as its own
// process doing an 8-kart race in its profile mode without graphics, for a figure to set ours beside.
// Its command line is a setting: bench/race/kart_peer.json, or CR_KART_PEER (words split at
// spaces). The peer is optional: when it is not installed the benchmark says so and skips it.
#include <filesystem>
#include <string>
#include <vector>

namespace crbench {

struct KartPeer {
    /// The command, its first word resolved to an executable; empty when none was found.
    std::vector<std::string> command;
    /// Picks the simulated race seconds out of what the peer prints (first group).
    std::string raceSecondsPattern;
    /// Why there is no command (not installed, an unreadable setting).
    std::string missing;
};

/// Reads the setting (`file`, then the environment) and finds the executable.
KartPeer findKartPeer(const std::filesystem::path& file);

struct PeerRun {
    double raceSeconds = 0;  // simulated race seconds the peer reported
    double cpuSeconds = 0;   // user + system CPU time of the peer's process
    double peakMiB = 0;
    std::string error;  // empty when the run gave a figure
};

/// Runs the peer once in `workDir` (made fresh: its home, so its settings stay there).
PeerRun runKartPeer(const KartPeer& peer, const std::filesystem::path& workDir);

}  // namespace crbench

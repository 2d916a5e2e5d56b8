/*
 * Holds the picture requests of a run and marks each as tried and written when its frame comes up,
 * so that those left over can be reported at the end.
 */
#include "app/screenshots.h"

namespace cr {

Screenshots::Screenshots(std::vector<RunOptions::Shot> shots) {
    for (auto& s : shots) shots_.push_back({std::move(s)});
}

std::string Screenshots::validate() const {
    for (const Shot& s : shots_)
        if (s.request.frame < 1)
            return "--screenshot " + std::to_string(s.request.frame) + ":" + s.request.path +
                   ": frames count from 1 (the first frame run)";
    return {};
}

void Screenshots::frameDrawn(long frame, const std::function<bool(const std::string&)>& save) {
    for (Shot& s : shots_) {
        // Requests may share a frame, so the loop goes on after a match; the tried flag keeps a
        // repeated call from saving twice.
        if (s.tried || s.request.frame != frame) continue;
        s.tried = true;
        s.written = save(s.request.path);
    }
}

std::vector<std::string> Screenshots::missing(long framesRun) const {
    std::vector<std::string> out;
    for (const Shot& s : shots_) {
        if (s.written) continue;
        // Tried without written means that save returned false.
        if (s.tried) out.push_back("the screenshot of frame " + std::to_string(s.request.frame) + " could not be written to '" +
                                   s.request.path + "'");
        else out.push_back("no screenshot of frame " + std::to_string(s.request.frame) + ": the run ended after " +
                           std::to_string(framesRun) + " frames");
    }
    return out;
}

}  // namespace cr

#pragma once
// The --screenshot requests of a run: which frame goes to which file, and whether each was written.
#include "app/run_options.h"

#include <functional>
#include <string>
#include <vector>

namespace cr {

class Screenshots {
public:
    explicit Screenshots(std::vector<RunOptions::Shot> shots);

    bool empty() const { return shots_.empty(); }
    /// Empty when every request names a frame from 1 on (the first frame run is frame 1), else why not.
    std::string validate() const;
    /// Writes the requests due at `frame` with `save` (path -> written); called once per drawn frame.
    void frameDrawn(long frame, const std::function<bool(const std::string& path)>& save);
    /// One message per request that was not written (the run ended first, or the file could not
    /// be written); empty when all were.
    std::vector<std::string> missing(long framesRun) const;

private:
    struct Shot {
        RunOptions::Shot request;
        bool tried = false;
        bool written = false;
    };
    std::vector<Shot> shots_;
};

}  // namespace cr

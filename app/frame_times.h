#pragma once
// The --frame-times record of a run: for every frame, how long it took on the wall clock and how
// much CPU the process (every thread, the software rasteriser's included) and the main thread
// spent on it. Written as JSON at the end of the run; the render benchmark reads it.
#include <string>
#include <vector>

namespace cr {

class FrameTimes {
public:
    /// CPU seconds used so far by the whole process and by the calling thread.
    static double processCpuSeconds();
    static double threadCpuSeconds();

    /// One frame: its number (from 1), the build index of the scene it ran (-1 for a scene file),
    /// and its wall, process CPU and main-thread CPU seconds.
    void add(long frame, int scene, double wall, double cpu, double mainCpu);
    std::size_t size() const { return frames_.size(); }

    /// {"quality": ..., "width": w, "height": h, "frames": [{"frame", "scene", "wallMs", "cpuMs",
    /// "mainCpuMs"}, ...]}. False (and logged) when the file cannot be written.
    bool write(const std::string& path, const std::string& quality, int width, int height) const;

private:
    struct Frame {
        long frame;
        int scene;
        double wall, cpu, mainCpu;
    };
    std::vector<Frame> frames_;
};

}  // namespace cr

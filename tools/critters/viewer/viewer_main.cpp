// cr-model-viewer MODEL.json [CLIP.json TIME] OUT.png
//   Renders a model file, posed by a clip at TIME seconds when given, to a PNG.
// cr-model-viewer --strip N MODEL.json CLIP.json OUT.png
//   N poses spread over the clip's length, side by side.
// cr-model-viewer --sheet ROSTER.json OUT.png [--clip idle|run|jump --time S]
//   Every animal of a roster file in a grid, each with its name and height (--shared-scale: all
//   at one scale, so sizes compare).
// Uses SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise; needs no display.
#include "engine/anim/clip_file.h"
#include "engine/core/log.h"
#include "engine/render/model.h"
#include "engine/render/render_error.h"
#include "engine/render/window.h"
#include "tools/critters/viewer/clip_posing.h"
#include "tools/critters/viewer/contact_sheet.h"
#include "tools/critters/viewer/model_stage.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace cr;
using namespace cr::critters;

// Filled by main from the command line and then only read by the render functions. Defaults here
// hold for options that are not given.
struct Options {
    // The positional arguments; OUT.png is the last one in every mode, and the allowed count
    // depends on the mode.
    std::vector<std::string> args;
    // A non-empty path selects the sheet mode.
    std::string sheet;
    std::string clipKind;
    // Read by the sheet mode only; a single render takes its time from the positional arguments.
    double time = 0;
    // 0 means no strip was asked for; the option itself accepts 1 to 16.
    int strip = 0;
    int columns = 4;
    std::string size = "640x480";
    // Never empty, which the calls to front() rely on. A single render draws one view per entry;
    // the strip and the sheet use the first only.
    std::vector<float> turns{150};
    float pitch = 12;
    std::string label;
    bool sharedScale = false;
};

// The extra %c catches trailing text: "640x480" converts two fields, while "640x480px" converts
// three and is refused.
glm::ivec2 parseSize(const std::string& text) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 4096 || h > 4096)
        throw std::runtime_error("size \"" + text + "\" must be WIDTHxHEIGHT, 16 to 4096 pixels each");
    return {w, h};
}

std::vector<float> parseTurns(const std::string& text) {
    std::vector<float> out;
    std::size_t at = 0;
    // The <= lets an empty last piece through to the parser, so "150," is refused and not read as
    // one view. It also means the result has at least one entry or the function throws.
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string one = text.substr(at, comma - at);
        try {
            std::size_t used = 0;
            out.push_back(std::stof(one, &used));
            // stof stops at the first character it can't read, so "90deg" would pass as 90 without
            // this check. The throw lands in the handler just below, which gives one message for
            // every kind of bad number.
            if (used != one.size()) throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw std::runtime_error("--turn \"" + text + "\" must be degrees, several separated by commas");
        }
        // On the last piece comma equals the text's size, so this steps past the end and stops the
        // loop. For "150,90" the pieces start at 0 and 4, and then at becomes 7.
        at = comma + 1;
    }
    if (out.size() > 8) throw std::runtime_error("--turn takes at most 8 views");
    return out;
}

// Turns a failed load into an exception, so main reports it and returns 2.
anim::Clip loadClip(const std::string& path) {
    auto clip = anim::loadClipFile(path);
    if (!clip) throw std::runtime_error(clip.error());
    return *clip;
}

// Targets the model lacks are logged and do not stop the run, so a clip made for another model
// still gives a picture.
std::vector<PartPose> posed(const ModelDesc& model, const anim::Clip& clip, double time) {
    for (const std::string& t : unknownTargets(model, clip))
        spdlog::warn("clip '{}' moves '{}', which model '{}' does not have", clip.name, t, model.name);
    return posePartsAt(model, clip, time);
}

int renderOne(const Options& o) {
    // Four arguments mean a clip and a time; two mean the rest pose. Three are refused, since a
    // clip needs its time.
    const bool withClip = o.args.size() == 4;
    if (o.args.size() != 2 && !withClip) throw std::runtime_error("give MODEL.json [CLIP.json TIME] OUT.png");
    const ModelDesc model = loadModelFile(o.args[0]);
    std::vector<PartPose> poses = restPoses(model);
    if (withClip) {
        double time = 0;
        try {
            std::size_t used = 0;
            time = std::stod(o.args[2], &used);
            // The whole text must be used, so "1.5s" is refused, as is a negative time.
            if (used != o.args[2].size() || time < 0) throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw std::runtime_error("TIME \"" + o.args[2] + "\" must be a number of seconds, 0 or more");
        }
        poses = posed(model, loadClip(o.args[1]), time);
    }
    // The files are loaded and the size is checked before the stage opens, so bad input is
    // reported without creating a window.
    const glm::ivec2 size = parseSize(o.size);
    ModelStage stage(size.x, size.y);
    std::vector<Image> images;
    // No shared frame is set, so each view is framed on its own turned box and the scale can
    // differ between views.
    for (float turn : o.turns) {
        StageShot shot;
        shot.turn = turn;
        shot.pitch = o.pitch;
        shot.label = o.label;
        images.push_back(stage.render(model, poses, shot));
    }
    const std::uint8_t fill[4] = {30, 42, 56, 255};
    // As many columns as views puts them in one row. A failed save gives exit code 1, apart from
    // the 2 and 3 that main uses for exceptions.
    return savePng(o.args.back(), tileImages(images, static_cast<int>(images.size()), fill)) ? 0 : 1;
}

int renderStrip(const Options& o) {
    if (o.args.size() != 3) throw std::runtime_error("--strip takes MODEL.json CLIP.json OUT.png");
    const ModelDesc model = loadModelFile(o.args[0]);
    const anim::Clip clip = loadClip(o.args[1]);
    const glm::ivec2 size = parseSize(o.size);
    ModelStage stage(size.x, size.y);
    // One frame for every pose so the animal keeps its size across the strip.
    Box frame = posedBounds(model, restPoses(model), ModelStage::turnMatrix(o.turns.front()));
    // The poses are kept because the frame must have grown around all of them before the first one
    // is drawn.
    std::vector<std::vector<PartPose>> poses;
    for (int i = 0; i < o.strip; ++i) {
        // The last pose stops one step short of the clip's end: a 1 second clip in 4 poses gives
        // 0, 0.25, 0.5 and 0.75. In a looping clip the end would show the start again.
        const double t = clip.length * i / o.strip;
        poses.push_back(posed(model, clip, t));
        const Box b = posedBounds(model, poses.back(), ModelStage::turnMatrix(o.turns.front()));
        // Grows the frame, which starts as the box of the rest pose, to hold this pose too.
        frame.min = glm::min(frame.min, b.min);
        frame.max = glm::max(frame.max, b.max);
    }
    std::vector<Image> images;
    for (int i = 0; i < o.strip; ++i) {
        StageShot shot;
        shot.turn = o.turns.front();
        shot.pitch = o.pitch;
        shot.frame = frame;
        char label[32];
        // The same formula as the pose's time above; the two must stay alike for the label to be
        // true.
        std::snprintf(label, sizeof label, "%.2f s", clip.length * i / o.strip);
        shot.label = label;
        images.push_back(stage.render(model, poses[static_cast<std::size_t>(i)], shot));
    }
    const std::uint8_t fill[4] = {30, 42, 56, 255};
    return savePng(o.args.back(), tileImages(images, o.strip, fill)) ? 0 : 1;
}

int renderSheet(const Options& o) {
    // Only OUT.png is positional here, as the roster's path arrives through --sheet.
    if (o.args.size() != 1) throw std::runtime_error("--sheet takes ROSTER.json OUT.png");
    std::ifstream in(o.sheet);
    if (!in) throw std::runtime_error("cannot read " + o.sheet);
    // Malformed JSON throws here, and a missing key throws at the at() calls below; main turns
    // both into exit code 2.
    const nlohmann::json roster = nlohmann::json::parse(in);
    // Roster paths are relative to the generated asset folder, the roster file's grandparent.
    const std::filesystem::path base = std::filesystem::path(o.sheet).parent_path().parent_path();
    struct Entry {
        std::string name;
        ModelDesc model;
        std::vector<PartPose> poses;
    };
    std::vector<Entry> entries;
    // Starting at the origin keeps ground level, y = 0, inside the shared frame even if all the
    // models float above it.
    Box frame{glm::vec3(0), glm::vec3(0)};
    for (const auto& a : roster.at("animals")) {
        Entry e{a.at("name").get<std::string>(), loadModelFile((base / a.at("model").get<std::string>()).string()), {}};
        // The rest pose stands unless --clip names a kind, which must then exist under "clips" for
        // every animal.
        e.poses = restPoses(e.model);
        if (!o.clipKind.empty())
            e.poses =
                posed(e.model, loadClip((base / a.at("clips").at(o.clipKind).at("file").get<std::string>()).string()),
                      o.time);
        // The shared frame: the largest extents of all, centred across the ground.
        Box b = posedBounds(e.model, e.poses, ModelStage::turnMatrix(o.turns.front()));
        // Only x and z are centred, so heights above the ground survive: a model spanning x 2 to 4
        // adds -1 to 1, while its y range goes in unchanged.
        const glm::vec3 c(b.centre().x, 0, b.centre().z);
        frame.min = glm::min(frame.min, b.min - c);
        frame.max = glm::max(frame.max, b.max - c);
        entries.push_back(std::move(e));
    }
    const glm::ivec2 size = parseSize(o.size);
    ModelStage stage(size.x, size.y);
    std::vector<Image> images;
    for (const Entry& e : entries) {
        StageShot shot;
        shot.turn = o.turns.front();
        shot.pitch = o.pitch;
        shot.label = e.name;
        // Without a shared frame each animal fills its own cell, so sizes can't be compared
        // between cells.
        if (o.sharedScale) shot.frame = frame;
        char caption[48];
        // Measured without the turn, which is about Y and so leaves the height as it is.
        std::snprintf(caption, sizeof caption, "%.2f units tall", posedBounds(e.model, e.poses).size().y);
        shot.caption = caption;
        images.push_back(stage.render(e.model, e.poses, shot));
    }
    const std::uint8_t fill[4] = {30, 42, 56, 255};
    return savePng(o.args.back(), tileImages(images, o.columns, fill)) ? 0 : 1;
}

}  // namespace

// Returns 0 on success, 1 when the PNG can't be saved, 2 for bad arguments or input and 3 when the
// window or drawing fails.
int main(int argc, char** argv) {
    cr::installLog(true);
    CLI::App app{"Renders a model file, optionally posed by a clip, to a PNG"};
    Options o;
    app.add_option("args", o.args, "MODEL.json [CLIP.json TIME] OUT.png")->required();
    app.add_option("--sheet", o.sheet, "Render every animal of this roster file in a grid")->check(CLI::ExistingFile);
    app.add_option("--clip", o.clipKind, "With --sheet: pose each animal by this clip (idle, run, jump)");
    app.add_option("--time", o.time, "With --sheet --clip: seconds into the clip")->check(CLI::NonNegativeNumber);
    app.add_option("--strip", o.strip, "Render N poses spread over the clip side by side")->check(CLI::Range(1, 16));
    app.add_option("--columns", o.columns, "Grid columns for --sheet")->check(CLI::Range(1, 16));
    app.add_flag("--shared-scale", o.sharedScale, "With --sheet: one scale for every animal, so sizes compare");
    app.add_option("--size", o.size, "Image (or grid cell) size in pixels, WIDTHxHEIGHT");
    // Taken as text and parsed after the other options; left empty, it keeps the default turn.
    std::string turns;
    app.add_option("--turn", turns,
                   "Degrees the model is turned: 180 faces the camera, 90 shows its right side; several "
                   "(150,90,210) give one view each, side by side");
    app.add_option("--pitch", o.pitch, "Degrees the camera looks down")->check(CLI::Range(-30.0f, 80.0f));
    app.add_option("--label", o.label, "Text above the model");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError but exits with 0; real errors all become
        // 2, whatever code the library gives them.
        return app.exit(e) == 0 ? 0 : 2;
    }
    try {
        if (!turns.empty()) o.turns = parseTurns(turns);
        // The sheet is tested first, so it wins when --strip is given as well.
        if (!o.sheet.empty()) return renderSheet(o);
        if (o.strip > 0) return renderStrip(o);
        return renderOne(o);
    } catch (const cr::ModelFileError& e) {
        spdlog::error("{}", e.what());
        return 2;
    } catch (const cr::WindowError& e) {
        spdlog::error("no GL ES 3.0 context: {}", e.what());
        return 3;
    } catch (const cr::RenderError& e) {
        spdlog::error("cannot draw: {}", e.what());
        return 3;
    } catch (const std::exception& e) {
        // Handlers are tried in order, so this general one stays last; placed earlier it would
        // take exceptions derived from it away from the handlers above.
        spdlog::error("{}", e.what());
        return 2;
    }
}

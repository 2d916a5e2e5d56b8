#pragma once
// The course as its data files describe it (assets/course/*.json), before anything is worked out.
// Distances are world units, angles degrees, times seconds, speeds world units/second. Places along
// the path are given as `at`, a fraction of the race distance (0 the start line, 1 the finish line).
#include "engine/math/math.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cr::course {

// --- path.json ---------------------------------------------------------------------------------

struct PathWidths {
    float normal = 4.5f;       ///< half width of the dirt path
    float start = 12.0f;       ///< half width at the start line
    float startLength = 25.0f; ///< from the start line, still at `start`
    float startTaper = 35.0f;  ///< then narrowing to `normal` over this length
    float finish = 7.0f;       ///< half width at the finish line
    float finishTaper = 30.0f; ///< widening to `finish` over this length before the line
};

struct JumpData {
    float at = 0;
    std::string kind;  ///< "log" or "ditch"
};

struct MudData {
    float at = 0;            ///< where it starts (unless afterFord)
    bool afterFord = false;  ///< placed relative to the ford's slow zone
    float offset = 0;        ///< with afterFord: start, world units past the ford's centre
    float length = 10;
    float lateral = 0;       ///< centre's offset to the right of the centreline
    float halfWidth = 4;
};

struct CoinRunData {
    float at = 0;
    int count = 5;
    float spacing = 4;
    std::string pattern = "line";  ///< "line", "zigzag", "arc"
    float lateral = 0;
    float amplitude = 0;
};

struct FenceData {
    float from = 0, to = 0;
    std::string side;  ///< "left", "right", "both"
};

struct TriggerSizes {
    float height = 5;            ///< of every trigger volume
    float checkpointDepth = 2;   ///< along the path
    float jumpDepth = 4;
    float coinRadius = 0.9f;
    float coinHeight = 1.1f;     ///< coin centre above the ground
};

struct StartData {
    float spacing = 2.8f;        ///< between neighbouring start places
    std::vector<int> slots;      ///< per roster index, the place across the line (0 the middle)
};

struct PathData {
    float startDepth = 377.23f;  ///< world z of the start line
    std::vector<Vec2> points;    ///< control points (x, z); the first stands on the start line
    float sampleStep = 1;
    float runout = 30;           ///< path past the finish line
    float leadIn = 12;           ///< dirt behind the start line
    float smoothing = 30;        ///< half window of the height profile's smoothing along the path
    float maxGrade = 0.06f;      ///< steepest rise of the path, height per length
    PathWidths widths;
    std::vector<float> checkpoints;  ///< four, the last at 1 (the finish)
    std::vector<JumpData> jumps;
    float fordHalfLength = 9;    ///< the shallow crossing's slow zone, each side of the stream
    std::vector<MudData> mud;
    std::vector<CoinRunData> coins;
    std::vector<FenceData> fences;
    TriggerSizes triggers;
    StartData start;
};

// --- terrain.json ------------------------------------------------------------------------------

struct HillData {
    Vec2 centre{0};
    float radius = 50;
    float height = 5;
};

struct WaveData {
    float amplitude = 1, wavelength = 60, angle = 0, phase = 0;
};

struct StreamData {
    std::vector<Vec2> points;
    float halfWidth = 3;      ///< of the water
    float depth = 1.1f;       ///< bed below the water level
    float bank = 3.5f;        ///< width of the sloping bank
    float valleyRadius = 28;  ///< how far the land is drawn down toward the water
    float valleyHeight = 1.4f;///< land height at the stream, above the water level
};

struct PondData {
    Vec2 centre{0};
    float radius = 18;
    float depth = 1;
    float bank = 5;
};

struct TerrainData {
    float margin = 95;        ///< ground beyond the course's box on every side
    float cellSize = 2.5f;
    float baseHeight = 2;
    std::vector<HillData> hills;
    std::vector<WaveData> waves;
    float flatMargin = 2;     ///< path bed flat this far past the dirt's edge
    float blend = 10;         ///< then blending into the land over this width
    float dirtOffset = 0.06f; ///< dirt drawn this far above the ground
    /// World units across the see-through band that draws the dirt's edge (half inside it, half
    /// outside): wide enough to be a pixel or two where the edge is near, so the edge is smoothed
    /// there without multisampling; every pixel of it is blended, so no wider than that.
    float edgeBand = 0.3f;
    float walkMargin = 1.5f;  ///< navigation floor this far past the dirt's edge
    float waterLevel = 0;
    float fordDepth = 0.35f;  ///< path below the water at the crossing
    float fordLength = 22;    ///< the path dips over this length each side of the stream
    float ditchWidth = 6;
    float ditchDepth = 0.9f;
    StreamData stream;
    PondData pond;
    float skirtWidth = 400;   ///< distant hills around the ground, drawn only
    float skirtCell = 40;
    float skirtHeight = 40;
};

// --- scenery.json ------------------------------------------------------------------------------

struct PropKind {
    std::string name;
    std::string tmpl;          ///< template asset path
    Vec2 scale{1, 1};          ///< uniform scale range
    float radius = 1;          ///< footprint at scale 1: keeps props apart and off the path
    Vec3 obstacle{0};          ///< NavObstacle box size at scale 1 (zero: none)
    float obstacleHeight = 0;  ///< its centre's height at scale 1
    bool randomYaw = true;
    /// The crown's collider on the "Foliage" layer, at scale 1 (radius 0: none): a capsule
    /// `canopyHeight` tall (a sphere when no taller than its width) centred `canopyCentre` up.
    float canopyRadius = 0;
    float canopyHeight = 0;
    float canopyCentre = 0;
};

struct ScatterData {
    std::string kind;
    int count = 0;
    float minPath = 6;         ///< nearest distance from the path's edge
    float maxPath = 1e6f;      ///< farthest distance from the path's edge
    Vec2 centre{0};            ///< a grove: scattered within `radius` of here
    float radius = 0;
};

struct EdgeRockData {
    float at = 0;
    std::string side;          ///< "left" or "right"
    float inset = 1;           ///< how far it reaches into the path
};

struct SceneryKinds {
    std::vector<PropKind> kinds;
    const PropKind* find(const std::string& name) const {
        for (const auto& k : kinds) if (k.name == name) return &k;
        return nullptr;
    }
};

struct SceneryData {
    unsigned seed = 1;
    SceneryKinds kinds;
    std::vector<ScatterData> scatter;
    std::vector<EdgeRockData> edgeRocks;
    std::string edgeRockKind = "boulder";
    std::string fenceTemplate;
    float fenceSegment = 4;    ///< length of one fence panel
    float fenceOffset = 1.4f;  ///< past the dirt's edge
    std::string logTemplate;
    std::string ditchStoneKind = "rock";
    float obstacleReach = 6;   ///< props within the path's half width + this get a NavObstacle
};

// --- racers.json -------------------------------------------------------------------------------

struct LineData {
    float amplitude = 1.5f, wavelength = 140, phase = 0;
    float inside = 0;          ///< share of the free width taken toward the inside of bends
};

struct AnimalData {
    std::string id, name;
    float speed = 8;           ///< as a rival
    LineData line;
    float radius = 0.5f;       ///< body sphere and agent radius
    float height = 1.4f;       ///< agent height
};

struct AgentTuning {
    float acceleration = 24, angularSpeed = 360, stoppingDistance = 0;
    int avoidanceQuality = 2;
};

struct PlayerTuning {
    float walkSpeed = 9, maxSpeed = 16, jumpHeight = 15, totalStamina = 100, costStamina = 0.5f;
};

struct BodyTuning {
    float mass = 60, drag = 0, angularDrag = 0.05f;
};

/// A difficulty level: every rival runs at its own speed times `speedScale`.
struct LevelData {
    std::string name;
    float speedScale = 1;
};

struct RacersData {
    std::vector<AnimalData> animals;
    /// The levels of the selection screen, the easiest first; the middle one is the default.
    std::vector<LevelData> levels;
    float waypointSpacing = 16;
    std::vector<float> pastFinish;   ///< last waypoints, world units past the finish line
    float lineMargin = 1.3f;         ///< racing lines keep this far inside the dirt's edge
    float laneFade = 45;             ///< start lanes fade into racing lines over this length
    AgentTuning agent;
    BodyTuning body;
    PlayerTuning player;
    std::string racerTemplate;
};

// --- race.json ---------------------------------------------------------------------------------

struct FlyKey {
    float t = 0;
    bool behindStart = false;  ///< the race camera's place behind the player's start
    float at = 0, side = 0, height = 0;
    float lookAt = 0, lookSide = 0, lookHeight = 0;
};

struct FollowTuning {
    float distance = 7, height = 3.2f, lookHeight = 1.3f, lookAhead = 3;
    float positionSharpness = 4, rotationSharpness = 6;
    float fieldOfView = 60, boostFieldOfView = 68, fovSharpness = 3;
    /// The animal's share of the picture's height (0: distance and height as given), the degrees
    /// across a narrow screen keeps, and the pull-in in front of scenery (sphere radius, 1/s in
    /// and out).
    float screenShare = 0, minHorizontalFieldOfView = 0;
    float collisionRadius = 0.35f, pullInSharpness = 18, pullOutSharpness = 2.5f;
};

struct RaceData {
    float timeLimit = 180;
    std::string hudFile = "hud.json";
    std::map<std::string, std::string> sounds;  ///< role → sound asset
    /// The boost's sparks and the jump's dust: particle emitter templates (none: no such effect).
    std::string boostSparks, jumpDust;
    FollowTuning follow;
    float introDuration = 6;
    std::vector<FlyKey> intro;
    nlohmann::json environment;  ///< the scene's "environment" section, as written
    nlohmann::json navigation;   ///< the scene's "navigation" section, as written
    nlohmann::json extraSections = nlohmann::json::object();
};

struct CourseData {
    PathData path;
    TerrainData terrain;
    SceneryData scenery;
    RacersData racers;
    RaceData race;
};

}  // namespace cr::course

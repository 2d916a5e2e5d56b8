#pragma once
// What one roster animal is made of, as its description file under assets/critters/ gives it:
// proportions, colours, which features it has, and how its clips move. Positions are world units in
// the rest pose (feet on y = 0, facing +Z); angles are degrees; times are seconds.
#include <glm/glm.hpp>

#include <string>

namespace cr::critters {

/// Colours as "#RRGGBB". Description files may name one of these instead of writing a colour.
struct Palette {
    std::string main = "#FFFFFF";
    std::string accent = "#FFFFFF";
    /// Eyes and nose (never pure black).
    std::string dark = "#2B2530";
    /// Paws or hooves.
    std::string feet = "#FFFFFF";
    /// Stripes, mane, antlers, tusks.
    std::string detail = "#FFFFFF";
};

enum class TorsoShape { Capsule, Ellipsoid };

struct BodyDesc {
    /// Centre of the torso (world units); the body pivot sits here.
    glm::vec3 centre{0, 1, 0};
    /// Width (x), height (y) and length (z) of the torso, world units.
    glm::vec3 size{0.6f, 0.6f, 1.2f};
    TorsoShape shape = TorsoShape::Capsule;
    /// Accent patch under the torso as a fraction of the torso size; 0 for none.
    float belly = 0.0f;
};

struct NeckDesc {
    bool present = false;
    /// Where the neck leaves the body and where it meets the head (world units).
    glm::vec3 base{0};
    glm::vec3 top{0};
    /// World units.
    float radius = 0.2f;
};

struct HeadDesc {
    /// Centre of the skull (world units); the head pivot sits here.
    glm::vec3 position{0, 1.4f, 0.8f};
    /// Width, height, depth of the skull (world units).
    glm::vec3 size{0.5f, 0.45f, 0.5f};
};

/// Taper: a muzzle narrowing to a blunt tip (dogs, cats, deer). Sphere: a round muzzle (bears,
/// rabbits). Capsule: a long even one (horses).
enum class SnoutShape { Taper, Sphere, Capsule };

struct SnoutDesc {
    SnoutShape shape = SnoutShape::Sphere;
    /// Centre of the snout from the skull centre (world units).
    glm::vec3 offset{0, -0.05f, 0.25f};
    /// Width, height, length (world units).
    glm::vec3 size{0.2f, 0.18f, 0.3f};
    std::string colour = "#FFFFFF";
    /// Degrees the snout tips down about its centre.
    float pitch = 0;
    /// Taper only: tip width as a fraction of the base width.
    float bluntness = 0.4f;
    /// Diameter of the nose at the snout's tip (world units); 0 for none.
    float nose = 0.07f;
    /// Empty: the palette's dark colour.
    std::string noseColour;
};

struct EyeDesc {
    /// Direction from the skull centre: degrees right of forward, degrees above level.
    float yaw = 35;
    float pitch = 15;
    /// Diameter, world units.
    float size = 0.08f;
};

enum class EarShape { Pointed, Round, Long, Flap };

struct EarDesc {
    EarShape shape = EarShape::Pointed;
    /// Base of the right ear as fractions of the skull's half extents (the left one mirrors it).
    glm::vec3 base{0.5f, 0.8f, -0.1f};
    /// Width, length, thickness (world units).
    glm::vec3 size{0.15f, 0.25f, 0.08f};
    /// Degrees: roll tips the right ear outward, pitch leans it back, yaw turns it outward.
    float roll = 15;
    float pitch = -10;
    float yaw = 0;
    /// Inner-ear colour; empty for none.
    std::string inner;
};

struct LegPairDesc {
    /// Hip of the right leg (world units); the left one mirrors it. Its height is the leg's length.
    glm::vec3 hip{0.2f, 0.6f, 0.4f};
    /// Radii of the upper and lower leg (world units).
    float thigh = 0.1f;
    float shin = 0.08f;
    /// Where the knee is, as a fraction of the leg's length from the hip.
    float knee = 0.5f;
    /// Front-to-back length of the paw (world units); 0 makes it from the leg's radius.
    float footLength = 0.0f;
};

enum class FootShape { Paw, Hoof, Pad };

struct LegsDesc {
    LegPairDesc front;
    LegPairDesc back;
    FootShape foot = FootShape::Paw;
    /// Height of the paw or hoof (world units).
    float footHeight = 0.1f;
    /// Colour of the lower legs ("socks"); empty: the main colour.
    std::string lowerColour;
};

enum class TailShape { Bushy, Thin, Tuft, Pompom, Stub, Rope };

struct TailDesc {
    TailShape shape = TailShape::Bushy;
    /// Root of the tail (world units); the tail pivot sits here.
    glm::vec3 root{0, 1, -0.6f};
    /// Degrees above the horizontal, pointing backward (negative hangs down).
    float angle = -30;
    /// World units.
    float length = 0.6f;
    float radius = 0.1f;
    /// Colour of the tip; empty for none.
    std::string tip;
    /// Degrees the far half of a thin tail bends upward.
    float curl = 0;
};

struct AntlerDesc {
    bool present = false;
    /// Length and radius of each main beam (world units).
    float length = 0.35f;
    float radius = 0.03f;
    /// Degrees the beams lean outward from vertical, and backward.
    float spread = 30;
    float lean = 20;
    /// Tines along each beam.
    int tines = 2;
};

struct TrunkDesc {
    bool present = false;
    /// World units.
    float length = 0.8f;
    float radius = 0.1f;
    /// Degrees the tip curls forward.
    float curl = 30;
};

struct TuskDesc {
    bool present = false;
    /// World units.
    float length = 0.25f;
    float radius = 0.04f;
};

struct StripeDesc {
    int count = 0;
    /// Thickness of a stripe along the body (world units).
    float width = 0.06f;
};

struct ManeDesc {
    bool present = false;
    /// Tufts along the neck.
    int tufts = 5;
    /// World units.
    float size = 0.12f;
};

struct HumpDesc {
    bool present = false;
    /// From the torso centre (world units).
    glm::vec3 offset{0, 0.2f, 0.3f};
    glm::vec3 size{0.6f, 0.4f, 0.6f};
};

struct FeatureDesc {
    AntlerDesc antlers;
    TrunkDesc trunk;
    TuskDesc tusks;
    StripeDesc stripes;
    ManeDesc mane;
    HumpDesc hump;
    /// Accent patch on the chest (tigers, foxes, wolves): fraction of the torso height; 0 for none.
    float chest = 0.0f;
    /// Accent cheek ruffs beside the snout.
    bool cheeks = false;
};

struct IdleTuning {
    /// Seconds per breath.
    float period = 2.4f;
    /// Body rise at each breath (world units).
    float bob = 0.02f;
    /// Degrees.
    float headNod = 4;
    float headTurn = 10;
    float tailSwing = 12;
    float earTwitch = 10;
    float trunkSwing = 0;
};

struct RunTuning {
    /// Seconds per stride.
    float period = 0.5f;
    /// When each leg (front left, front right, back left, back right) reaches its furthest
    /// back, as a fraction of the stride.
    glm::vec4 phases{0, 0.1f, 0.5f, 0.6f};
    /// Degrees each leg swings to either side of straight down.
    float strideFront = 35;
    float strideBack = 35;
    /// Degrees the lower leg folds while the leg swings forward.
    float kneeFlex = 40;
    /// Body rise (world units) and how many times per stride.
    float bob = 0.06f;
    int bobsPerStride = 1;
    /// Degrees the body rocks nose up and down.
    float rock = 4;
    /// Degrees the tail lifts while running and swings from side to side.
    float tailLift = 15;
    float tailSwing = 8;
    /// Degrees the ears lay back.
    float earsBack = 15;
};

struct JumpTuning {
    /// Seconds.
    float length = 0.9f;
    /// Body drop before take-off and rise in the air, world units.
    float crouch = 0.08f;
    float lift = 0.25f;
    /// Degrees the body tips nose up at take-off (and down before landing).
    float tip = 18;
    /// Degrees the upper legs tuck (front forward, back backward) and the lower legs fold.
    float tuckFront = 55;
    float tuckBack = 45;
    float fold = 90;
    /// Degrees the tail streams up.
    float tailLift = 25;
    /// Degrees a trunk curls up at the top of the jump (its tip twice as far).
    float trunkCurl = 35;
};

struct ClipTuning {
    IdleTuning idle;
    RunTuning run;
    JumpTuning jump;
};

struct CritterDesc {
    /// File name without ".json": "wolf". Names the model and clip files.
    std::string id;
    /// Place in the roster (0 first).
    int index = 0;
    /// What the selection screen shows: "Wolf".
    std::string displayName;
    Palette colours;
    BodyDesc body;
    NeckDesc neck;
    HeadDesc head;
    SnoutDesc snout;
    EyeDesc eyes;
    EarDesc ears;
    LegsDesc legs;
    TailDesc tail;
    FeatureDesc features;
    ClipTuning clips;
};

}  // namespace cr::critters

#pragma once
// What one frog is made of, as its description file under assets/frogs/ gives it: proportions,
// colours, and how its clips move. Frogs share the roster's look (a few rounded parts, one main
// colour, an accent, dark eyes) but not its body plan: wide and flat, no neck, big eyes on top,
// short arms in front and long folded legs behind. Positions and sizes are world units in the
// rest pose (sitting, feet on y = 0, facing +Z); angles are degrees; times are seconds.
#include <glm/glm.hpp>

#include <string>

namespace cr::critters {

struct FrogPalette {
    /// Back, head and limbs.
    std::string main = "#5E9E3A";
    /// Throat and belly.
    std::string accent = "#E6E3A0";
    /// Pupils and the mouth line (never pure black).
    std::string dark = "#2B2530";
    /// Spots on the back and the webbed feet.
    std::string detail = "#3E7A2C";
    /// Round of the eye around the pupil.
    std::string eye = "#F2C94C";
    std::string tongue = "#E8738F";
};

/// How the frog's hops move it, which decides what its hop and turn clips carry.
enum class FrogMoves {
    /// The hop and turn clips move the frog's root (root motion): the animator walks it.
    RootMotion,
    /// The clips only move the limbs; the frog's body hops itself with physical impulses.
    Physics,
};

struct FrogDesc {
    /// File name without ".json": "pond_frog". Names the model, clip and animator files.
    std::string id;
    std::string displayName;
    FrogPalette colours;
    FrogMoves moves = FrogMoves::RootMotion;
    /// Width (x), height (y) and length (z) of the body, world units.
    glm::vec3 body{0.9f, 0.42f, 0.8f};
    /// How high the body's centre sits, world units.
    float sitHeight = 0.34f;
    /// Diameter of each eye, world units.
    float eyeSize = 0.2f;
    /// Spots on the back.
    int spots = 3;
    /// Length of the tongue at full reach, world units.
    float tongueReach = 0.9f;

    struct Hop {
        /// Seconds per hop (the clip loops).
        float period = 0.6f;
        /// How far one hop carries the frog forward, world units.
        float distance = 0.9f;
        /// How high the body rises, world units.
        float height = 0.3f;
    } hop;
    struct Turn {
        /// Seconds per shuffle; degrees turned by one shuffle (to the right; played backwards to
        /// the left).
        float period = 0.5f;
        float degrees = 30;
    } turn;
    struct Jump {
        /// Seconds of the take-off clip before the frog falls.
        float length = 0.55f;
    } jump;
};

}  // namespace cr::critters

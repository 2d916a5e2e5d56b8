#pragma once
// Ready-made rounded parts: an ellipsoid of a given size, a capsule or cylinder from one point to
// another, a cone pointing along a direction. Sizes and points are world units in the parent's
// space.
#include "tools/critters/part_list.h"

#include <string>

namespace cr::critters {

/// Facet counts that keep the low-poly look: round parts near the camera get more.
struct Facets {
    int segments = 10;
    int rings = 6;
};
inline constexpr Facets kLarge{12, 7};
inline constexpr Facets kMedium{10, 6};
inline constexpr Facets kSmall{7, 4};

/// An ellipsoid `size` across (width, height, depth) centred on `centre`, turned by `rotation`
/// (Euler degrees).
PartDef ellipsoid(const std::string& name, const std::string& parent, const glm::vec3& centre, const glm::vec3& size,
                  const std::string& colour, Facets facets = kMedium, const glm::vec3& rotation = glm::vec3(0));

/// A capsule of `radius` whose caps are centred on `from` and `to`, so a chain of them (a leg, a
/// trunk) stays closed at every joint however the joints turn.
PartDef capsuleBetween(const std::string& name, const std::string& parent, const glm::vec3& from, const glm::vec3& to,
                       float radius, const std::string& colour, int segments = 8);

/// A capsule lying along Z: `size` is width, height and length, centred on `centre`.
PartDef capsuleAlongZ(const std::string& name, const std::string& parent, const glm::vec3& centre,
                      const glm::vec3& size, const std::string& colour, int segments = 10);

/// A muzzle lying along Z: round at the back, narrowing to a blunt tip `bluntness` (0..1) times as
/// wide, `size` (width, height, length) across, centred on `centre` and tipped down by `pitch`
/// degrees.
PartDef muzzle(const std::string& name, const std::string& parent, const glm::vec3& centre, const glm::vec3& size,
               float bluntness, float pitch, const std::string& colour);

/// A capsule standing along Y: `size` is width, length and thickness, centred on `centre`.
PartDef capsuleAlongY(const std::string& name, const std::string& parent, const glm::vec3& centre,
                      const glm::vec3& size, const std::string& colour, int segments = 8);

/// A capped cylinder from `from` to `to`.
PartDef cylinderBetween(const std::string& name, const std::string& parent, const glm::vec3& from, const glm::vec3& to,
                        float radius, const std::string& colour, int segments = 8);

/// A cone with its base centred on `base`, apex at `apex`, base `size` across (width, thickness).
PartDef coneTo(const std::string& name, const std::string& parent, const glm::vec3& base, const glm::vec3& apex,
               const glm::vec2& size, const std::string& colour, int segments = 8);

}  // namespace cr::critters

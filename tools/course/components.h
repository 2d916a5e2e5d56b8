#pragma once
// The components the race scene is made of, written as scene-file JSON with the field names their
// layers register. Kept in one place so a field renamed in a layer is renamed here once.
#include "tools/course/scene_json.h"

#include <string>
#include <vector>

namespace cr::course::comp {

/// A drawn triangle mesh asset (`.mesh.bin`) in one flat colour.
Json meshRenderer(const std::string& meshAsset, const std::string& colour, bool transparent = false,
                  bool castsShadow = false);
/// One of the renderer's built-in shapes ("Cube", "Sphere", ...).
/// `lit` false shows the colour as it is (glows, markers).
Json shapeRenderer(const std::string& shape, const std::string& colour, bool transparent = false, bool lit = true,
                   bool castsShadow = true);
Json modelRenderer(const std::string& modelAsset, bool blobShadow = false, float blobSize = 0);

/// A static triangle-mesh collider of a mesh asset (`.mesh.bin`, the object's own space).
Json meshCollider(const std::string& meshAsset);
Json boxCollider(Vec3 size, Vec3 center, bool trigger);
Json sphereCollider(float radius, Vec3 center, bool trigger);
/// Along Y.
Json capsuleCollider(float radius, float height, Vec3 center, bool trigger);
Json rigidbody(float mass, bool kinematic, float drag, float angularDrag);

Json navSurface(const std::string& meshAsset);
Json navObstacle(Vec3 size, Vec3 center);
Json navAgent(float speed, float acceleration, float angularSpeed, float stoppingDistance, float radius, float height,
              int avoidanceQuality);

/// Legacy clips by asset path; `defaultClip` plays first.
Json animation(const std::vector<std::string>& clips, const std::string& defaultClip);
Json camera(float fieldOfView, float nearClip, float farClip, float depth);
Json audioSource(const std::string& clip, bool loop, bool playOnStart, float volume);

}  // namespace cr::course::comp

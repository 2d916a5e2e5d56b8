/*
 * Builds one JSON object per scene component: component() starts it from a type name, then the
 * arguments are copied in as fields. Several flags and offsets are written only when they differ
 * from a fixed value, so a missing key leaves the choice to whatever reads the scene. The
 * functions share no state and can be called in any order.
 */
#include "tools/course/components.h"

namespace cr::course::comp {

Json meshRenderer(const std::string& meshAsset, const std::string& colour, bool transparent, bool castsShadow) {
    Json c = component("MeshRenderer");
    // An asset path goes under "meshFile"; shapeRenderer() writes to the same component type but
    // puts a built-in shape's name under "mesh".
    c["meshFile"] = meshAsset;
    c["colour"] = colour;
    if (transparent) c["transparent"] = true;
    // Written whether true or false, unlike in shapeRenderer(), which writes it only when false.
    c["castsShadow"] = castsShadow;
    return c;
}

Json shapeRenderer(const std::string& shape, const std::string& colour, bool transparent, bool lit, bool castsShadow) {
    Json c = component("MeshRenderer");
    c["mesh"] = shape;
    c["colour"] = colour;
    if (transparent) c["transparent"] = true;
    // Left out when true, so a missing key has to read as lit; the shadow flag below follows the
    // same rule.
    if (!lit) c["lit"] = false;
    if (!castsShadow) c["castsShadow"] = false;
    return c;
}

Json modelRenderer(const std::string& modelAsset, bool blobShadow, float blobSize) {
    Json c = component("ModelRenderer");
    c["model"] = modelAsset;
    if (blobShadow) {
        c["castsBlobShadow"] = true;
        // A size of zero or less writes no key. Without blobShadow the size is ignored: false with
        // 1.5 adds neither field.
        if (blobSize > 0) c["blobShadowSize"] = rounded(blobSize, 2);
    }
    return c;
}

Json meshCollider(const std::string& meshAsset) {
    Json c = component("MeshCollider");
    // Here "mesh" holds an asset path, not a shape name as it does in a MeshRenderer.
    c["mesh"] = meshAsset;
    return c;
}

Json boxCollider(Vec3 size, Vec3 center, bool trigger) {
    Json c = component("BoxCollider");
    c["size"] = vec(size);
    // The comparison is exact, so only a centre of precisely zero is left out.
    if (center != Vec3(0)) c["center"] = vec(center);
    if (trigger) c["isTrigger"] = true;
    return c;
}

Json sphereCollider(float radius, Vec3 center, bool trigger) {
    Json c = component("SphereCollider");
    c["radius"] = rounded(radius);
    if (center != Vec3(0)) c["center"] = vec(center);
    if (trigger) c["isTrigger"] = true;
    return c;
}

Json capsuleCollider(float radius, float height, Vec3 center, bool trigger) {
    Json c = component("CapsuleCollider");
    c["radius"] = rounded(radius);
    c["height"] = rounded(height);
    if (center != Vec3(0)) c["center"] = vec(center);
    if (trigger) c["isTrigger"] = true;
    return c;
}

Json rigidbody(float mass, bool kinematic, float drag, float angularDrag) {
    Json c = component("Rigidbody");
    c["mass"] = rounded(mass);
    if (kinematic) c["isKinematic"] = true;
    c["drag"] = rounded(drag);
    c["angularDrag"] = rounded(angularDrag);
    // Animals stay upright: the player's control turns them about Y by hand.
    c["freezeRotationX"] = true;
    c["freezeRotationY"] = true;
    c["freezeRotationZ"] = true;
    return c;
}

Json navSurface(const std::string& meshAsset) {
    Json c = component("NavSurface");
    c["mesh"] = meshAsset;
    return c;
}

Json navObstacle(Vec3 size, Vec3 center) {
    Json c = component("NavObstacle");
    c["size"] = vec(size);
    if (center != Vec3(0)) c["center"] = vec(center);
    return c;
}

Json navAgent(float speed, float acceleration, float angularSpeed, float stoppingDistance, float radius, float height,
              int avoidanceQuality) {
    Json c = component("NavAgent");
    c["speed"] = rounded(speed);
    c["acceleration"] = rounded(acceleration);
    c["angularSpeed"] = rounded(angularSpeed);
    c["stoppingDistance"] = rounded(stoppingDistance);
    // Fixed for every agent built here, as no parameter changes it.
    c["autoBraking"] = false;
    c["radius"] = rounded(radius);
    c["height"] = rounded(height);
    c["avoidanceQuality"] = avoidanceQuality;
    return c;
}

Json animation(const std::vector<std::string>& clips, const std::string& defaultClip) {
    Json c = component("Animation");
    c["clips"] = clips;
    // Written as given, with no check that it is one of the clips.
    c["clip"] = defaultClip;
    return c;
}

Json camera(float fieldOfView, float nearClip, float farClip, float depth) {
    Json c = component("Camera");
    c["fieldOfView"] = rounded(fieldOfView, 2);
    c["nearClip"] = rounded(nearClip, 2);
    c["farClip"] = rounded(farClip, 1);
    c["depth"] = rounded(depth, 1);
    return c;
}

Json audioSource(const std::string& clip, bool loop, bool playOnStart, float volume) {
    Json c = component("AudioSource");
    c["clip"] = clip;
    if (loop) c["loop"] = true;
    if (playOnStart) c["playOnStart"] = true;
    // Always written, so a volume of 0 reaches the scene as an explicit silence.
    c["volume"] = rounded(volume, 2);
    return c;
}

}  // namespace cr::course::comp

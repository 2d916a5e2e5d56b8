#pragma once
// Small builders for scene-file JSON (objects, components, rounded numbers) and the writer that
// lays a scene out one object per line, so a file error's line number points at one object and
// the generated files diff well.
#include "engine/math/math.h"

#include <nlohmann/json.hpp>
#include <string>

namespace cr::course {

using Json = nlohmann::json;

/// `v` rounded to `decimals` places (the files stay short and every build writes the same text).
double rounded(double v, int decimals = 3);
Json vec(Vec3 v, int decimals = 3);
Json vec(Vec2 v, int decimals = 3);

/// A scene object: {"name": name} with position/rotation/scale when they are not the defaults.
Json object(const std::string& name, Vec3 position = Vec3(0), Vec3 rotation = Vec3(0), Vec3 scale = Vec3(1));
/// A template instance.
Json instance(const std::string& tmpl, const std::string& name, Vec3 position, Vec3 rotation = Vec3(0),
              Vec3 scale = Vec3(1));
/// `base` followed by `index` + 1, zero-padded to `width` digits ("Coin07").
std::string numbered(const std::string& base, std::size_t index, int width = 2);
/// {"type": type}.
Json component(const std::string& type);
/// Appends to the object's "components" / "children".
void addComponent(Json& object, Json component);
void addChild(Json& object, Json child);

/// The scene file's text: top-level keys on their own lines, each object of "objects" and
/// "children" arrays on its own line (children indented under their parent).
std::string sceneText(const Json& scene);

}  // namespace cr::course

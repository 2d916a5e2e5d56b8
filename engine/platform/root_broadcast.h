#pragma once
// Telling the whole running scene something: the window layer pauses the game this way when the
// window loses focus or Escape is pressed, whatever screen is showing. Screens whose behaviours
// have no operation of that name simply ignore it.
#include <string_view>

namespace cr {

class World;

/// Sends `message` to every root object and everything under it (SceneObject::broadcastMessage),
/// roots in creation order. Returns how many behaviours received it.
int broadcastToRoots(World& world, std::string_view message);

/// The message the window layer broadcasts to pause the game.
inline constexpr std::string_view kPauseMessage = "Pause";

}  // namespace cr

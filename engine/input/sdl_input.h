#pragma once
// Turns SDL events into the input state: keys by lower-case name, mouse buttons as "mouse:left"
// and so on, the first touch as the pointer, gamepad buttons as "pad:a" and sticks as pad axes, the
// accelerometer as tilt. On a desktop without a sensor, the keypad's 4/6/8/2 tilt the "device".
#include <SDL.h>

#include <string>

namespace cr {

class Input;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    /// Feeds one event (the window's event loop calls this for every event).
    void handle(const SDL_Event& e, Input& in, int windowWidth, int windowHeight);
    /// Once per frame after the events: sensors and key tilt.
    void update(Input& in);
    /// Lower-case key name for a key code ("a", "space", "left", "f1", "left ctrl").
    static std::string keyName(SDL_Keycode key);
    /// True for a name keyName() gives for some key (any case).
    static bool isKeyName(const std::string& name);

private:
    SDL_GameController* pad_ = nullptr;
    SDL_Sensor* accel_ = nullptr;
};

}  // namespace cr

/*
 * Carries SDL's devices into an Input in two ways. handle() translates single events, for things
 * that change at a moment: keys, buttons, fingers, a pad plugged in or out. update() polls what
 * has a continuous value, the sticks and the accelerometer. It has to run after the frame's
 * events, because without an accelerometer it works out the tilt from keypad keys that handle()
 * has recorded. Both use pad_, the one open controller, which is null while there is none.
 */
#include "engine/input/sdl_input.h"

#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

namespace cr {

SdlInput::SdlInput() {
    // The subsystems are started only if nobody did so before; the device lists below stay empty
    // without them.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0) SDL_InitSubSystem(SDL_INIT_SENSOR);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            pad_ = SDL_GameControllerOpen(i);
            break;
        }
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accel_ = SDL_SensorOpen(i);
            break;
        }
    }
}

SdlInput::~SdlInput() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (accel_) SDL_SensorClose(accel_);
}

std::string SdlInput::keyName(SDL_Keycode key) {
    std::string n = SDL_GetKeyName(key);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // the bytes of a non-ASCII key name can be.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

// SDL's lookup ignores case, so the lower-case names from keyName() are found too.
bool SdlInput::isKeyName(const std::string& name) { return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN; }

// Null stands for a pad button without a name here, and handle() then drops the event.
static const char* padButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "pad:a";
        case SDL_CONTROLLER_BUTTON_B: return "pad:b";
        case SDL_CONTROLLER_BUTTON_X: return "pad:x";
        case SDL_CONTROLLER_BUTTON_Y: return "pad:y";
        case SDL_CONTROLLER_BUTTON_START: return "pad:start";
        case SDL_CONTROLLER_BUTTON_BACK: return "pad:back";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "pad:lb";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "pad:rb";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "pad:up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "pad:down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "pad:left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "pad:right";
        default: return nullptr;
    }
}

void SdlInput::handle(const SDL_Event& e, Input& in, int w, int h) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-down events while a key is held; only the real press
            // and release are passed on.
            if (!e.key.repeat) in.setKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // SDL also imitates a mouse from touches; those events are skipped because the finger
            // cases deliver the same touch. A move keeps the held state as it was.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.setPointer({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, in.pointerHeld());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const char* name = e.button.button == SDL_BUTTON_LEFT ? "mouse:left" : e.button.button == SDL_BUTTON_RIGHT ? "mouse:right" : "mouse:middle";
            in.setKey(name, down);
            if (e.button.button == SDL_BUTTON_LEFT) in.setPointer({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, down);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions arrive as fractions of the window: x = 0.25 in a window 1280 wide
            // gives pixel 320.
            Vec2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
            in.setTouch(static_cast<long long>(e.tfinger.fingerId), p, e.type != SDL_FINGERUP);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal `which` is an instance id, while on adding it is a device index, so the
            // open pad's own id is looked up for the comparison.
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = padButtonName(e.cbutton.button)) in.setKey(n, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

void SdlInput::update(Input& in) {
    if (pad_) {
        // The raw range is -32768 to 32767, so full deflection one way gives slightly less than -1
        // and needs the clamp.
        auto axis = [&](SDL_GameControllerAxis a) { return std::clamp(SDL_GameControllerGetAxis(pad_, a) / 32767.0f, -1.0f, 1.0f); };
        in.setPadAxis("leftx", axis(SDL_CONTROLLER_AXIS_LEFTX));
        // SDL's stick y grows downward; up is positive here, as on the on-screen stick.
        in.setPadAxis("lefty", -axis(SDL_CONTROLLER_AXIS_LEFTY));
        in.setPadAxis("rightx", axis(SDL_CONTROLLER_AXIS_RIGHTX));
        in.setPadAxis("righty", -axis(SDL_CONTROLLER_AXIS_RIGHTY));
    }
    if (accel_) {
        float data[3] = {0, 0, 0};
        // A failed read leaves the previous tilt in place.
        if (SDL_SensorGetData(accel_, data, 3) == 0)
            in.setTilt({data[0] / SDL_STANDARD_GRAVITY, data[1] / SDL_STANDARD_GRAVITY, data[2] / SDL_STANDARD_GRAVITY});
    } else {
        // A desktop has no sensor: the keypad tilts the device, flat when nothing is held.
        Vec3 t{0, 0, -1};
        // Opposite keys cancel out and neighbours combine: 4 with 8 gives (-0.5, 0.5, -1).
        if (in.getKey("keypad 4")) t.x -= 0.5f;
        if (in.getKey("keypad 6")) t.x += 0.5f;
        if (in.getKey("keypad 8")) t.y += 0.5f;
        if (in.getKey("keypad 2")) t.y -= 0.5f;
        in.setTilt(t);
    }
}

}  // namespace cr

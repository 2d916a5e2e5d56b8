#pragma once
// Whether this machine may have anywhere to play sound. On desktop Linux with neither a sound card
// nor a sound server (a container, CI), SDL's last resort is ALSA, whose library prints a screenful
// of "cannot find card" lines to the terminal before it fails; the app does not open audio there.

namespace cr {

/// False only where there is certainly nothing to play on: on Linux (not Android), no
/// SDL_AUDIODRIVER naming a driver, no PULSE_SERVER, no PulseAudio or PipeWire socket in
/// XDG_RUNTIME_DIR and no /dev/snd. True everywhere else.
bool soundOutputMayExist();

}  // namespace cr

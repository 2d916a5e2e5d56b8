#pragma once
// The loading screen (build index 2): plays its music at the stored volume and loads the race once
// its frame counter reaches 100. The counter paces the screen by frames, not by time or by real
// loading work: from 0.02 in steps of 0.4 it first reaches 100 on the 250th frame step, at any frame
// rate and any time scale.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace cr {

class TypeRegistry;

class Loading : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    Ref<AudioSource> Music_Aud;

    void onStart() override;
    void onFrame() override;

    float counter() const { return load; }
    bool requested() const { return temp; }

private:
    float load = 0.02f;
    bool temp = false;
};

}  // namespace cr

#pragma once
// Makes the advertising controller once per process: the menu carries this starter, and each visit
// of the menu finds the controller made on the first one still alive (it survives scene loads), so
// no second controller, SDK or loaded video is ever made. The selection screen's rewards keep
// arriving through the one controller.
#include "engine/core/component.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/reflect.h"

namespace cr {

class AdsStarter : public Behaviour {
public:
    /// The template of the controller's object (templates/ads.json): the SDKs and the controller.
    TemplateRef controller;

    /// Instantiates `controller` unless a MediationController already lives.
    void onCreate() override;

    static void describe(TypeRegistry& registry);
};

}  // namespace cr

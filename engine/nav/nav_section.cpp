/*
 * Reads bake parameters from a scene's JSON and hooks that reading into the scene loader. The
 * record registered here drives the reading: its field names are the accepted keys, and the same
 * list is searched to place an error. The loader gets two callbacks, one that only checks and one
 * that hands the result to the world's NavigationSystem.
 */
#include "engine/nav/nav_section.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/field_codecs.h"
#include "engine/nav/navigation_system.h"

namespace cr {

void registerNavBakeParamsType() {
    auto& reg = TypeRegistry::instance();
    reg.enumeration<NavPartition>("NavPartition", {{"Watershed", NavPartition::Watershed},
                                                   {"Monotone", NavPartition::Monotone},
                                                   {"Layers", NavPartition::Layers}});
    reg.record<NavBakeParams>("NavBakeParams")
        .field("cellSize", &NavBakeParams::cellSize)
        .field("cellHeight", &NavBakeParams::cellHeight)
        .field("agentHeight", &NavBakeParams::agentHeight)
        .field("agentRadius", &NavBakeParams::agentRadius)
        .field("agentMaxClimb", &NavBakeParams::agentMaxClimb)
        .field("agentMaxSlope", &NavBakeParams::agentMaxSlope)
        .field("regionMinSize", &NavBakeParams::regionMinSize)
        .field("regionMergeSize", &NavBakeParams::regionMergeSize)
        .field("partition", &NavBakeParams::partition)
        .field("edgeMaxLength", &NavBakeParams::edgeMaxLength)
        .field("edgeMaxError", &NavBakeParams::edgeMaxError)
        .field("vertsPerPoly", &NavBakeParams::vertsPerPoly)
        .field("detailSampleDistance", &NavBakeParams::detailSampleDistance)
        .field("detailSampleMaxError", &NavBakeParams::detailSampleMaxError)
        .field("tileSize", &NavBakeParams::tileSize)
        .field("threads", &NavBakeParams::threads);
}

NavBakeParams readNavBakeParams(const JsonNode& node) {
    // The lookup below is dereferenced unchecked, so the record has to be registered first.
    registerNavBakeParamsType();
    const TypeInfo* info = TypeRegistry::instance().find(typeid(NavBakeParams));
    NavBakeParams params;
    LoadContext ctx;
    detail::loadRecord(*info, &params, node, ctx);
    const std::string why = validate(params);
    if (why.empty()) return params;
    // The limits check names the parameter it objects to; point at it when the file gave it.
    for (const FieldInfo* f : info->allFields()) {
        // Relies on the message from validate holding the name between a space and " =", so "
        // cellSize =" matches that whole name only. A default that breaks a limit has no node to
        // blame and falls through to the section.
        if (why.find(" " + f->name + " =") != std::string::npos && node.has(f->name)) node.child(f->name).fail(why);
    }
    node.fail(why);
}

void registerNavSection() {
    SceneSection section;
    // The result is dropped; only the exception for bad input matters here.
    section.validate = [](const JsonNode& node) { readNavBakeParams(node); };
    section.apply = [](World& world, const JsonNode& node) {
        // A world without a NavigationSystem ignores the section. The parameters are only stored
        // here, and sceneLoaded takes them up.
        if (auto* nav = world.system<NavigationSystem>()) nav->setSceneBakeParams(readNavBakeParams(node));
    };
    SceneLoader::registerSection("navigation", std::move(section));
}

}  // namespace cr

#include "tools/course/components.h"
#include "tools/course/race_scene.h"
#include "tools/course/scene_ids.h"

#include <cmath>

namespace cr::course {

namespace {

// Euler angles (pitch, yaw, 0) in degrees that look from `from` toward `to`.
Vec3 lookAngles(Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    return {pitch, yaw, 0};
}

Json sound(const std::string& id, const std::string& name, const std::string& clip, bool loop = false, bool playOnStart = false) {
    Json o = object(name);
    o["id"] = id;
    addComponent(o, comp::audioSource(clip, loop, playOnStart, 1));
    return o;
}

Json vecList(const std::vector<Vec3>& v) {
    Json out = Json::array();
    for (const Vec3& p : v) out.push_back(vec(p, 2));
    return out;
}

}  // namespace

Json controlObjects(const CourseModel& m, const HudPart& hud) {
    const RaceData& race = m.data.race;
    const auto& snd = race.sounds;
    Json out = Json::array();

    Json gc = object("GameController");
    gc["id"] = ids::kGameController;
    Json c = component("GameController");
    c["tm"] = rounded(race.timeLimit);
    c["secondCam"] = ids::kIntroCam;
    c["MainCam"] = ids::kMainCam;
    Json animals = Json::array();
    for (const AnimalData& a : m.data.racers.animals) animals.push_back(ids::animal(a.id));
    c["Animals"] = animals;
    c["Coin_Taken"] = ids::kCoinSound;
    c["Music_Aud"] = ids::kMusic;
    c["beep_Aud"] = "beepSound";
    c["go_Aud"] = "goSound";
    c["won_Aud"] = "winSound";
    c["lost_Aud"] = "loseSound";
    for (const auto& [field, id] : hud.controller) c[field] = id;
    addComponent(gc, c);
    // Coins in a run chime up the scale: the synthesiser writes the coin sound's higher steps beside it.
    Json chime = component("CoinChime");
    chime["source"] = ids::kCoinSound;
    Json chimes = Json::array({snd.at("coin")});
    const std::string coin = snd.at("coin"), stem = coin.substr(0, coin.rfind('.'));
    for (int step = 1; step < 8; ++step) chimes.push_back(stem + "_" + std::to_string(step) + ".wav");
    chime["clips"] = chimes;
    addComponent(gc, chime);
    addChild(gc, sound(ids::kCoinSound, "CoinSound", snd.at("coin")));
    addChild(gc, sound(ids::kMusic, "Music", snd.at("music"), true, true));
    addChild(gc, sound("beepSound", "Beep", snd.at("beep")));
    addChild(gc, sound("goSound", "Go", snd.at("go")));
    addChild(gc, sound("winSound", "Win", snd.at("win")));
    addChild(gc, sound("loseSound", "Lose", snd.at("lose")));
    out.push_back(gc);

    // The player's animal is parented here at the start, so this stays at the origin.
    Json pf = object("Player");
    pf["id"] = ids::kPlayerFuncs;
    addComponent(pf, component("PlayerFuncs"));
    out.push_back(pf);

    // Button sounds are effects: they follow the stored effects volume.
    Json ui = object("UiSounds");
    Json ev = component("EffectsVolume");
    ev["sources"] = {ids::kClickSound, ids::kJumpSound, ids::kBoostSound};
    addComponent(ui, ev);
    addChild(ui, sound(ids::kClickSound, "Click", snd.at("click")));
    addChild(ui, sound(ids::kJumpSound, "Jump", snd.count("jump") ? snd.at("jump") : snd.at("click")));
    addChild(ui, sound(ids::kBoostSound, "Boost", snd.count("boost") ? snd.at("boost") : snd.at("click")));
    out.push_back(ui);

    const Flyover& f = m.flyover;
    Json intro = object("IntroCam", f.positions.front(), lookAngles(f.positions.front(), f.lookAts.front()));
    intro["id"] = ids::kIntroCam;
    addComponent(intro, comp::camera(race.follow.fieldOfView, 0.3f, 900, 0));
    Json fly = component("IntroFlyover");
    Json times = Json::array();
    for (float t : f.times) times.push_back(rounded(t, 2));
    fly["times"] = times;
    fly["positions"] = vecList(f.positions);
    fly["lookAts"] = vecList(f.lookAts);
    addComponent(intro, fly);
    out.push_back(intro);

    Json mainCam = object("MainCam", f.positions.back(), lookAngles(f.positions.back(), f.lookAts.back()));
    mainCam["id"] = ids::kMainCam;
    mainCam["tag"] = "MainCamera";
    mainCam["active"] = false;
    addComponent(mainCam, comp::camera(race.follow.fieldOfView, 0.3f, 900, 1));
    const FollowTuning& ft = race.follow;
    Json follow = component("FollowCamera");
    follow["distance"] = rounded(ft.distance);
    follow["height"] = rounded(ft.height);
    follow["lookHeight"] = rounded(ft.lookHeight);
    follow["lookAhead"] = rounded(ft.lookAhead);
    follow["positionSharpness"] = rounded(ft.positionSharpness);
    follow["rotationSharpness"] = rounded(ft.rotationSharpness);
    follow["fieldOfView"] = rounded(ft.fieldOfView);
    follow["boostFieldOfView"] = rounded(ft.boostFieldOfView);
    follow["fovSharpness"] = rounded(ft.fovSharpness);
    follow["screenShare"] = rounded(ft.screenShare, 3);
    follow["minHorizontalFieldOfView"] = rounded(ft.minHorizontalFieldOfView);
    follow["collisionRadius"] = rounded(ft.collisionRadius, 3);
    follow["pullInSharpness"] = rounded(ft.pullInSharpness);
    follow["pullOutSharpness"] = rounded(ft.pullOutSharpness);
    addComponent(mainCam, follow);
    out.push_back(mainCam);

    // The boost effect: sparks behind the player's animal while boosting. The player
    // control switches it on and off; its behaviour keeps it on the animal.
    Json trail = object("BoostTrail");
    trail["id"] = ids::kBoostTrail;
    trail["active"] = false;
    addComponent(trail, component("BoostTrail"));
    // Without a sparks template, three streaks of light stand for it.
    const Vec3 streaks[] = {{-0.45f, 0.55f, -1.6f}, {0.45f, 0.55f, -1.6f}, {0, 1.05f, -1.9f}};
    for (int i = 0; race.boostSparks.empty() && i < 3; ++i) {
        Json s = object("Streak" + std::to_string(i + 1), streaks[i], {90, 0, 0}, {0.14f, 1.1f, 0.14f});
        addComponent(s, comp::shapeRenderer("Capsule", "#FFF3B0B3", true, false, false));
        addChild(trail, s);
    }
    // Sparks given off behind the animal's back; they stay where they were born, so they trail.
    if (!race.boostSparks.empty()) addChild(trail, instance(race.boostSparks, "Sparks", {0, 0.7f, -0.7f}));
    out.push_back(trail);

    // The jump's dust keeps to the animal's feet and puffs at take-off and landing.
    if (!race.jumpDust.empty()) {
        Json dust = instance(race.jumpDust, "JumpDust", Vec3(0));
        dust["id"] = ids::kJumpDust;
        out.push_back(dust);
    }

    Json pilot = object("Autopilot");
    Json ap = component("RaceAutopilot");
    std::vector<Vec3> route;
    const float end = m.line->finishS() + 12;
    for (float s = 0; s <= end; s += 6) {
        const Vec2 p = m.line->centre().at(s);
        route.emplace_back(p.x, m.ground->heightAt(p), p.y);
    }
    ap["route"] = vecList(route);
    for (const auto& [field, id] : hud.autopilot) ap[field] = id;
    addComponent(pilot, ap);
    out.push_back(pilot);

    // The player's place, from everyone's progress along the same centreline.
    Json standing = object("RacePosition");
    Json rp = component("RacePosition");
    rp["route"] = vecList(route);
    Json checkpoints = Json::array();
    for (std::size_t i = 0; i < m.layout.checkpoints.size(); ++i) checkpoints.push_back(ids::trig(static_cast<int>(i)));
    rp["checkpoints"] = checkpoints;
    for (const auto& [field, id] : hud.position) rp[field] = id;
    addComponent(standing, rp);
    out.push_back(standing);
    return out;
}

}  // namespace cr::course

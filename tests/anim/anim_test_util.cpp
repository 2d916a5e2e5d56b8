/*
 * Turns bare numbers into clips for the tests: line puts each value on the x of a key,
 * oneCurveClip moves the finished curve into a clip, and share freezes that clip behind a const
 * pointer.
 */
#include "tests/anim/anim_test_util.h"

namespace cr::anim::test {

Curve line(std::vector<std::pair<float, float>> keys, Interp interp) {
    std::vector<Key> k;
    for (auto [t, v] : keys) k.push_back({t, glm::vec3(v, 0, 0), interp});
    return Curve(std::move(k));
}

Clip oneCurveClip(std::string name, float length, WrapMode wrap, std::string target, Channel channel, Curve curve) {
    Clip c;
    c.name = std::move(name);
    c.length = length;
    c.wrap = wrap;
    c.curves.push_back({std::move(target), channel, std::move(curve)});
    return c;
}

std::shared_ptr<const Clip> share(Clip clip) { return std::make_shared<const Clip>(std::move(clip)); }

}  // namespace cr::anim::test

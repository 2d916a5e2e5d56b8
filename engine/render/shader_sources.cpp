/*
 * Holds the GLSL text of four vertex and fragment pairs: scene, shadow map, sky and sprites. Each
 * source has #version as its very first characters, because ShaderProgram looks for it there when
 * it inserts defines. Stages meet through varyings of the same name, so a change to an `out` needs
 * the same change in the matching `in`, under the same #if. The shared sky function is pasted in
 * as a string literal, which keeps fog and sky on one formula. Attribute locations are fixed
 * numbers that vertex setup must match.
 */
#include "engine/render/shader_sources.h"

namespace cr::shaders {

// The sky colour in a direction. Shared by the sky pass and the fog, so far things melt into
// exactly the sky behind them.
#define CR_SKY_FUNCTION                                                                          \
    "uniform vec3 u_skyHorizon;\n"                                                               \
    "uniform vec3 u_skyZenith;\n"                                                                \
    "vec3 skyColour(vec3 dir) {\n"                                                               \
    "    float up = clamp(dir.y, 0.0, 1.0);\n"                                                   \
    "    return mix(u_skyHorizon, u_skyZenith, sqrt(up));\n"                                      \
    "}\n"

// Software GL transforms vertices on one thread and shades fragments on all of them, so the
// vertex stage passes on as little as it can and the fragment stage does the rest.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_world0;
layout(location = 4) in vec4 a_world1;
layout(location = 5) in vec4 a_world2;
layout(location = 6) in vec4 a_world3;
#ifdef TONED
layout(location = 7) in float a_tone;
out float v_tone;
#endif
uniform mat4 u_clipFromWorld;
uniform vec2 u_uvScale;
out vec3 v_worldPos;
#if defined(LIT) && !defined(FACETED)
out vec3 v_normal;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
void main() {
    mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
    vec4 wp = world * vec4(a_position, 1.0);
#if defined(LIT) && !defined(FACETED)
    // Inverse transpose of a rotation-and-scale matrix without an inverse: divide by the squared
    // axis lengths.
    vec3 s2 = vec3(dot(world[0].xyz, world[0].xyz), dot(world[1].xyz, world[1].xyz),
                   dot(world[2].xyz, world[2].xyz));
    v_normal = mat3(world) * (a_normal / max(s2, vec3(1e-8)));
#endif
#ifdef TEXTURED
    v_uv = a_uv * u_uvScale;
#endif
#ifdef TONED
    v_tone = a_tone;
#endif
    v_worldPos = wp.xyz;
    gl_Position = u_clipFromWorld * wp;
}
)";

const char* const kSceneFragment = "#version 300 es\n"
"precision highp float;\n"
"precision highp sampler2DShadow;\n"
CR_SKY_FUNCTION
R"(
uniform vec4 u_colour;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowFromWorld;
uniform float u_shadowNormalOffset;
uniform vec3 u_toSun;
uniform vec3 u_sunLight;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform vec3 u_facingEye;     // the camera, or far behind it for a parallel view
uniform vec3 u_fog;          // start, end, max
uniform vec4 u_fogColour;    // rgb, and how much it replaces the sky colour (0: the sky's own)
uniform vec3 u_shadowParams; // texel (0..1 units), strength, fade start distance
uniform float u_shadowDistance;
in vec3 v_worldPos;
#if defined(LIT) && !defined(FACETED)
in vec3 v_normal;
#endif
#ifdef TEXTURED
in vec2 v_uv;
#endif
#ifdef TONED
uniform vec4 u_toneColour;
in float v_tone;
#endif
out vec4 o_colour;

#ifdef SHADOWS
float sunVisibility(vec3 n, float dist) {
    // Looking up the shadow a little off the surface keeps flat faces free of acne.
    vec4 s = u_shadowFromWorld * vec4(v_worldPos + n * u_shadowNormalOffset, 1.0);
    vec3 p = s.xyz * 0.5 + 0.5;  // parallel projection: w is 1
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = u_shadowParams.x;
    p.z -= 0.0015;
#ifdef SHADOW_ONE_TAP
    // One filtered tap, a 2x2 compare: a quarter of the lookups for a slightly crisper edge.
    float lit = texture(u_shadowMap, p);
#else
    // Four filtered taps, each a 2x2 compare: a soft 4x4 edge.
    float lit = texture(u_shadowMap, vec3(p.xy + vec2(-0.75, -0.75) * t, p.z))
              + texture(u_shadowMap, vec3(p.xy + vec2( 0.75, -0.75) * t, p.z))
              + texture(u_shadowMap, vec3(p.xy + vec2(-0.75,  0.75) * t, p.z))
              + texture(u_shadowMap, vec3(p.xy + vec2( 0.75,  0.75) * t, p.z));
    lit *= 0.25;
#endif
    float fade = smoothstep(u_shadowParams.z, u_shadowDistance, dist);
    return mix(1.0 - u_shadowParams.y * (1.0 - lit), 1.0, fade);
}
#endif

void main() {
    vec4 base = u_colour;
#ifdef TONED
    // How much of the pixel lies on the tone's upper side, from how fast the tone changes across
    // it: the line where the tone is 0 stays sharp at any distance and is smoothed over one
    // pixel, an edge without stair steps and without multisampling.
    float slope = length(vec2(dFdx(v_tone), dFdy(v_tone)));
    base = mix(u_colour, u_toneColour, clamp(0.5 + v_tone / max(slope, 1e-6), 0.0, 1.0));
#endif
#ifdef TEXTURED
    base *= texture(u_texture, v_uv);
#endif
    vec3 colour = base.rgb;
    vec3 toFrag = v_worldPos - u_cameraPos;
    float dist = length(toFrag);
#ifdef LIT
#ifdef FACETED
    // The face's own normal from how the surface changes across the pixel, turned to the viewer:
    // every face seen is front-facing, or double-sided and lit from the side seen.
    vec3 n = normalize(cross(dFdx(v_worldPos), dFdy(v_worldPos)));
    if (dot(n, u_facingEye - v_worldPos) < 0.0) n = -n;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#endif
    float ndl = max(dot(n, u_toSun), 0.0);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    float sun = ndl;
#ifdef SHADOWS
    if (ndl > 0.0) sun *= sunVisibility(n, dist);
#endif
    colour *= ambient + u_sunLight * sun;
#endif
#ifdef FOG
    float f = smoothstep(u_fog.x, u_fog.y, dist) * u_fog.z;
    vec3 air = mix(skyColour(toFrag / max(dist, 1e-4)), u_fogColour.rgb, u_fogColour.a);
    colour = mix(colour, air, f);
#endif
    o_colour = vec4(colour, base.a);
}
)";

// Uses the same attribute locations as the scene vertex stage for position and world matrix, so
// the same vertex layout can feed both passes. The brackets keep the work to two matrix-by-vector
// products per vertex; without them the two matrices would be multiplied first. For shadows to
// line up, the scene's u_shadowFromWorld must be the matrix that was given here as
// u_clipFromWorld.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_world0;
layout(location = 4) in vec4 a_world1;
layout(location = 5) in vec4 a_world2;
layout(location = 6) in vec4 a_world3;
uniform mat4 u_clipFromWorld;
void main() {
    mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
    gl_Position = u_clipFromWorld * (world * vec4(a_position, 1.0));
}
)";

// GL ES needs a fragment stage to link a program, even when there is no colour to write. Depth is
// stored by the fixed pipeline, so main() stays empty.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Needs no vertex buffer: a draw of three vertices gives corners (-1,-1), (3,-1) and (-1,3) from
// gl_VertexID 0, 1 and 2, and the part inside the -1..1 square is the whole screen. Depth comes
// out as exactly 1, so against a depth buffer cleared to 1 the test must accept equal values.
// v_dir is not unit length; the fragment stage normalises it after interpolation.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 u_worldDirFromClip;
out vec3 v_dir;
void main() {
    // One triangle covering the screen, on the far plane so only uncovered pixels are shaded.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 d = u_worldDirFromClip * vec4(p, 1.0, 1.0);
    v_dir = d.xyz / d.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the gradient climb fast near the horizon: a direction with y = 0.25 is
// already halfway to the zenith colour, and everything below the horizon keeps the horizon colour.
// u_toSun must be unit length, since the disc's edge lies between cosines 0.9990 and 0.9994, about
// 2.6 to 2 degrees from the sun's centre. The power term adds a wide, weak glow around it, and
// u_sunDisc at 0 removes both. The sum can pass 1, hence the final min.
const char* const kSkyFragment = "#version 300 es\n"
"precision highp float;\n"
CR_SKY_FUNCTION
R"(
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
uniform float u_sunDisc;
in vec3 v_dir;
out vec4 o_colour;
void main() {
    vec3 dir = normalize(v_dir);
    vec3 c = skyColour(dir);
    float s = max(dot(dir, u_toSun), 0.0);
    c += u_sunColour * u_sunDisc * (0.22 * pow(s, 24.0) + 0.9 * smoothstep(0.9990, 0.9994, s));
    o_colour = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Positions are pixels from the top-left corner with y down, so y is flipped on the way to clip
// space: on an 800x600 screen, (200,150) becomes (-0.5, 0.5). The shape and fill values pass
// through unchanged, so all corners of a quad should carry the same ones; otherwise they would be
// blended across it. Only a_uv and a_local are meant to vary over the quad.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_shape;   // half width px, half height px, corner radius px, mode
layout(location = 5) in vec4 a_fill;    // mode 0: method, amount, origin, clockwise
                                        // mode 1: outline width, edge softness
layout(location = 6) in vec4 a_colour2; // text outline colour
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
out vec2 v_local;
out vec4 v_shape;
out vec4 v_fill;
out vec4 v_colour2;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    v_local = a_local;
    v_shape = a_shape;
    v_fill = a_fill;
    v_colour2 = a_colour2;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
in vec2 v_local;
in vec4 v_shape;
in vec4 v_fill;
in vec4 v_colour2;
out vec4 o_colour;

const float kTau = 6.28318530718;

// Fraction (0..1) of the way round from the origin side, clockwise or not.
float radialFraction(vec2 local, float origin, bool clockwise) {
    vec2 p = vec2(local.x - 0.5, 0.5 - local.y);  // y up
    float a = atan(p.y, p.x);
    float start = origin < 0.5 ? -0.25 * kTau : origin < 1.5 ? 0.0 : origin < 2.5 ? 0.25 * kTau : 0.5 * kTau;
    float turn = clockwise ? start - a : a - start;
    return mod(turn, kTau) / kTau;
}

bool filledOut(vec4 fill, vec2 local) {
    int method = int(fill.x + 0.5);
    float amount = fill.y;
    if (method == 0 || amount >= 1.0) return false;
    if (amount <= 0.0) return true;
    if (method == 1) return (fill.z < 0.5 ? local.x : 1.0 - local.x) > amount;
    if (method == 2) return (fill.z < 0.5 ? 1.0 - local.y : local.y) > amount;
    return radialFraction(local, fill.z, fill.w > 0.5) > amount;
}

void main() {
    vec4 c;
    if (v_shape.w > 0.5) {
        // Signed-distance text: 0.5 is the glyph edge.
        float d = texture(u_texture, v_uv).r;
        float aa = max(fwidth(d) * 0.7, 0.02) + v_fill.y;
        float body = smoothstep(0.5 - aa, 0.5 + aa, d);
        if (v_fill.x > 0.0) {
            float edge = 0.5 - v_fill.x;
            float outer = smoothstep(edge - aa, edge + aa, d);
            c = mix(v_colour2, v_colour, body);
            c.a *= outer;
        } else {
            c = vec4(v_colour.rgb, v_colour.a * body);
        }
    } else {
        if (filledOut(v_fill, v_local)) discard;
        c = texture(u_texture, v_uv) * v_colour;
        float r = v_shape.z;
        if (r > 0.0) {
            vec2 p = (v_local - 0.5) * 2.0 * v_shape.xy;
            vec2 q = abs(p) - v_shape.xy + r;
            float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
            float aa = max(fwidth(dist), 1e-3) * 0.5;
            c.a *= 1.0 - smoothstep(-aa, aa, dist);
        }
    }
    if (c.a <= 0.002) discard;
    o_colour = c;
}
)";

}  // namespace cr::shaders

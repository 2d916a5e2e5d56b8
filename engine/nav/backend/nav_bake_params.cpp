/*
 * Checks bake parameters against their limits and feeds them into a content hash. validate() goes
 * field by field and returns at the first failure, so later tests can rely on fields already
 * passed. The hash decides which cache file a bake maps to, so a new parameter that shapes the
 * mesh has to be added to hashInto as well as to validate().
 */
#include "engine/nav/backend/nav_bake_params.h"

#include "engine/core/content_hash.h"

#include <cmath>
#include <sstream>

namespace cr {

namespace {

// Needed beside the range tests because comparisons with NaN are false: `cellSize <= 0` alone
// would let NaN through.
bool finite(float v) { return std::isfinite(v); }

// Takes a double so that the float and int parameters can share it.
std::string bad(const char* name, double value, const char* rule) {
    std::ostringstream s;
    s << "nav bake parameter " << name << " = " << value << " " << rule;
    return s.str();
}

}  // namespace

std::string validate(const NavBakeParams& p) {
    if (!finite(p.cellSize) || p.cellSize <= 0) return bad("cellSize", p.cellSize, "must be > 0");
    if (!finite(p.cellHeight) || p.cellHeight <= 0)
        return bad("cellHeight", p.cellHeight, "must be > 0");
    // Relies on cellHeight having passed just above. With the default cellHeight of 0.1, an
    // agentHeight of 0.2 is refused and 0.5 is accepted.
    if (!finite(p.agentHeight) || p.agentHeight < 3 * p.cellHeight)
        return bad("agentHeight", p.agentHeight, "must be >= 3 x cellHeight");
    if (!finite(p.agentRadius) || p.agentRadius < 0)
        return bad("agentRadius", p.agentRadius, "must be >= 0");
    // The upper bound is strict: a climb equal to agentHeight is refused.
    if (!finite(p.agentMaxClimb) || p.agentMaxClimb < 0 || p.agentMaxClimb >= p.agentHeight)
        return bad("agentMaxClimb", p.agentMaxClimb, "must be >= 0 and below agentHeight");
    if (!finite(p.agentMaxSlope) || p.agentMaxSlope < 0 || p.agentMaxSlope > 89)
        return bad("agentMaxSlope", p.agentMaxSlope, "must be within 0..89 degrees");
    if (p.regionMinSize < 0 || p.regionMinSize > 1000)
        return bad("regionMinSize", p.regionMinSize, "must be within 0..1000");
    if (p.regionMergeSize < 0 || p.regionMergeSize > 1000)
        return bad("regionMergeSize", p.regionMergeSize, "must be within 0..1000");
    if (!finite(p.edgeMaxLength) || p.edgeMaxLength < 0)
        return bad("edgeMaxLength", p.edgeMaxLength, "must be >= 0");
    if (!finite(p.edgeMaxError) || p.edgeMaxError <= 0)
        return bad("edgeMaxError", p.edgeMaxError, "must be > 0");
    if (p.vertsPerPoly < 3 || p.vertsPerPoly > 6)
        return bad("vertsPerPoly", p.vertsPerPoly, "must be within 3..6");
    // Zero is a setting of its own, so the lower limit applies to positive values only. With
    // cellSize 0.2 the limit is about 0.18: 0.1 is refused, 0 and 1.2 pass.
    if (!finite(p.detailSampleDistance) || p.detailSampleDistance < 0 ||
        (p.detailSampleDistance > 0 && p.detailSampleDistance < 0.9f * p.cellSize))
        return bad("detailSampleDistance", p.detailSampleDistance,
                   "must be 0 or >= 0.9 x cellSize");
    if (!finite(p.detailSampleMaxError) || p.detailSampleMaxError < 0)
        return bad("detailSampleMaxError", p.detailSampleMaxError, "must be >= 0");
    // Zero is let through first as the single-tile setting; otherwise 8 would be refused and 16
    // accepted.
    if (p.tileSize != 0 && (p.tileSize < 16 || p.tileSize > 2048))
        return bad("tileSize", p.tileSize, "must be 0 or within 16..2048");
    if (p.threads < 0 || p.threads > 64) return bad("threads", p.threads, "must be within 0..64");
    return {};
}

// The order of the calls is part of the hash, so moving a line changes the result for unchanged
// parameters and existing cache files no longer match.
void hashInto(Fnv1a64& h, const NavBakeParams& p) {
    h.addValue(p.cellSize);
    h.addValue(p.cellHeight);
    h.addValue(p.agentHeight);
    h.addValue(p.agentRadius);
    h.addValue(p.agentMaxClimb);
    h.addValue(p.agentMaxSlope);
    h.addValue(p.regionMinSize);
    h.addValue(p.regionMergeSize);
    // Hashed by number, so reordering the enumerators changes the hash of the same choice.
    h.addValue(static_cast<int>(p.partition));
    h.addValue(p.edgeMaxLength);
    h.addValue(p.edgeMaxError);
    h.addValue(p.vertsPerPoly);
    h.addValue(p.detailSampleDistance);
    h.addValue(p.detailSampleMaxError);
    h.addValue(p.tileSize);
}

}  // namespace cr

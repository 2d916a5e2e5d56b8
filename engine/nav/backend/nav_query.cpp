/*
 * Answers point, line and path questions by snapping the given points onto the mesh and passing
 * the polygons found to Detour. A start or end that snaps to no polygon ends the question early
 * with an empty result. The query object shares ownership of the mesh, since the Detour query
 * keeps pointing into it. Raycasts and paths snap with one fixed box, while the point lookups take
 * their size from the caller.
 */
#include "engine/nav/backend/nav_query.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <stdexcept>

namespace cr {

namespace {

constexpr int kMaxPathPolys = 1024;
const glm::vec3 kDefaultExtents{2, 4, 2};

}  // namespace

NavQuery::NavQuery(std::shared_ptr<const NavMesh> mesh, int maxSearchNodes)
    : mesh_(std::move(mesh)), filter_(std::make_unique<dtQueryFilter>()) {
    if (!mesh_) throw std::invalid_argument("NavQuery needs a navmesh");
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_->detour(), std::max(64, maxSearchNodes))))
        throw std::runtime_error("NavQuery could not be set up");
}

NavQuery::~NavQuery() { dtFreeNavMeshQuery(query_); }

const dtQueryFilter& NavQuery::filter() const { return *filter_; }

std::optional<glm::vec3> NavQuery::nearestPoint(const glm::vec3& point,
                                                const glm::vec3& halfExtents) const {
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    // Finding no polygon is not a failure to Detour: it succeeds and leaves the reference at 0, so
    // both must be tested.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &ref,
                                               &nearest.x)) ||
        ref == 0)
        return std::nullopt;
    return nearest;
}

std::optional<glm::vec3> NavQuery::samplePosition(const glm::vec3& point, float maxDistance) const {
    // Written as a negation so that NaN is turned away along with negative distances.
    if (!(maxDistance >= 0)) return std::nullopt;
    auto p = nearestPoint(point, glm::vec3(maxDistance));
    // The search box reaches farther at its corners than the radius: with a distance of 1 a corner
    // is about 1.73 away. The true distance is therefore checked again.
    if (!p || glm::distance(*p, point) > maxDistance) return std::nullopt;
    return p;
}

std::optional<NavRaycastHit> NavQuery::raycast(const glm::vec3& from, const glm::vec3& to) const {
    dtPolyRef start = 0;
    glm::vec3 s;
    if (dtStatusFailed(query_->findNearestPoly(&from.x, &kDefaultExtents.x, filter_.get(), &start,
                                               &s.x)) ||
        start == 0)
        return std::nullopt;
    float t = 0;
    glm::vec3 normal(0);
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(query_->raycast(start, &s.x, &to.x, filter_.get(), &t, &normal.x, polys,
                                       &npolys, kMaxPathPolys)))
        return std::nullopt;
    NavRaycastHit hit;
    // The last polygon walked through holds the end point; the start polygon stands in when the
    // list is empty.
    const dtPolyRef last = npolys > 0 ? polys[npolys - 1] : start;
    // Detour reports FLT_MAX when the walk met no wall; otherwise t is the share of the line
    // walked.
    if (t == FLT_MAX) {
        hit.fraction = 1;
        hit.position = to;
    } else {
        hit.hit = true;
        hit.fraction = t;
        hit.position = s + (to - s) * t;
        hit.normal = normal;
    }
    // The walk is in the ground plane; put the end point back on the surface it reached.
    glm::vec3 onPoly;
    if (dtStatusSucceed(query_->closestPointOnPoly(last, &hit.position.x, &onPoly.x, nullptr)))
        hit.position = onPoly;
    return hit;
}

NavPath NavQuery::findPath(const glm::vec3& from, const glm::vec3& to) const {
    NavPath out;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 s, e;
    if (dtStatusFailed(query_->findNearestPoly(&from.x, &kDefaultExtents.x, filter_.get(),
                                               &startRef, &s.x)) ||
        startRef == 0)
        return out;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, &kDefaultExtents.x, filter_.get(), &endRef,
                                               &e.x)) ||
        endRef == 0)
        return out;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    dtStatus st = query_->findPath(startRef, endRef, &s.x, &e.x, filter_.get(), polys.data(),
                                   &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return out;
    // A search that cannot reach the end still succeeds with a path to the nearest polygon it
    // found, so the last polygon tells whether the path is complete.
    out.complete = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_BUFFER_TOO_SMALL);
    glm::vec3 end = e;
    // For a path that stops short, the end is moved onto its last polygon, as the corners must
    // stay within the polygons given.
    if (polys[npolys - 1] != endRef)
        query_->closestPointOnPoly(polys[npolys - 1], &e.x, &end.x, nullptr);
    std::vector<float> corners(static_cast<std::size_t>(kMaxPathPolys) * 3);
    int ncorners = 0;
    query_->findStraightPath(&s.x, &end.x, polys.data(), npolys, corners.data(), nullptr, nullptr,
                             &ncorners, kMaxPathPolys);
    for (int i = 0; i < ncorners; ++i) {
        glm::vec3 c(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
        // The first corner adds no length; for corners at x = 0, 3 and 7 the length grows from 0
        // to 3 to 7.
        if (!out.corners.empty()) out.length += glm::distance(out.corners.back(), c);
        out.corners.push_back(c);
    }
    return out;
}

}  // namespace cr

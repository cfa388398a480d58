/*
 * Turns triangles into a Detour navigation mesh and moves points along it. build() passes the data
 * through Recast in a fixed order: corners, settings in cells, solid heightfield, compact
 * heightfield with regions, contours, polygons with detail, and last Detour's tile data. A stage
 * that fails gives null, which build() returns in turn. The finished object keeps the mesh, its
 * query, the polygon filter and the search box, and moveAlong() uses them to find the nearest
 * polygon, slide over the surface and read the height.
 */
#include "platform/navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/gtc/type_ptr.hpp>

namespace arl {

namespace {

// Larger areas are sampled in coarser cells: a grid side of this many cells stays within
// tens of megabytes however far the geometry reaches.
constexpr int kMaxCellsAcross = 2048;
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxVisited = 16;

// The free function is part of the type, so the deleter stores nothing and each alias below
// releases its object with the matching Recast or Detour call.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

using Heightfield = Owned<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = Owned<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = Owned<rcContourSet, rcFreeContourSet>;
using PolyMesh = Owned<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = Owned<rcPolyMeshDetail, rcFreePolyMeshDetail>;
using DetourMesh = Owned<dtNavMesh, dtFreeNavMesh>;
using DetourQuery = Owned<dtNavMeshQuery, dtFreeNavMeshQuery>;

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The corners as Recast takes them, without triangles that have a corner off the map.
std::vector<float> cornersOf(const std::vector<glm::vec3>& triangles) {
    std::vector<float> verts;
    verts.reserve(triangles.size() * 3);
    // The bound drops an incomplete triangle at the end: 7 corners give two triangles and the last
    // corner is ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (!finite(triangles[i]) || !finite(triangles[i + 1]) || !finite(triangles[i + 2]))
            continue;
        for (std::size_t k = 0; k < 3; ++k)
            verts.insert(verts.end(), {triangles[i + k].x, triangles[i + k].y, triangles[i + k].z});
    }
    return verts;
}

rcConfig configFor(const std::vector<float>& verts, const NavigationSettings& s) {
    rcConfig cfg{};
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
    const float across = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    // With the default 0.1 the limit is reached at 204.8 units across; 409.6 units are sampled in
    // cells of 0.2.
    cfg.cs = std::max(s.cellSize, across / kMaxCellsAcross);
    cfg.ch = cfg.cs * 0.25f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = s.maxSlope;
    // From here world lengths become counts of cells. Height and radius round up and climb rounds
    // down, so rounding never lets the agent through a tighter gap or up a higher step. The
    // defaults give a cell height of 0.025 and so 80 cells of height, 16 of climb and 5 of radius.
    // Recast needs a walkable height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.maxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells: at a cell size of 0.1, 64 cells are 0.64 square units.
    // Smaller isolated regions are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// The solid cells of the triangles, with the walkable tops that have room above them.
Heightfield rasterize(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts) {
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return nullptr;
    const int nv = static_cast<int>(verts.size() / 3);
    std::vector<int> tris(static_cast<std::size_t>(nv));
    // No corners are shared between triangles, so the index list just counts up: triangle 2 uses
    // vertices 6, 7 and 8.
    std::iota(tris.begin(), tris.end(), 0);
    // Zero is Recast's unwalkable area. Triangles that are too steep keep it, yet they are still
    // rasterized and so act as obstacles.
    std::vector<unsigned char> areas(tris.size() / 3, 0);
    const int nt = static_cast<int>(areas.size());
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb))
        return nullptr;
    // This filter can make spans walkable again, while the next two only take walkability away.
    // Run after them, it could undo the ledge filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    return solid;
}

// The walkable area kept the agent's radius from its edges, split into regions.
CompactHeightfield walkableRegions(rcContext& ctx, const rcConfig& cfg, rcHeightfield& solid) {
    CompactHeightfield chf(rcAllocCompactHeightfield());
    // The order matters: the distance field is measured on the area already eroded, and the
    // regions are grown from those distances. The first failure skips the rest.
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;
    return chf;
}

// Both members are null when a stage failed, so a caller needs to test only one of them.
struct Polygons {
    PolyMesh mesh;
    PolyMeshDetail detail;
};

Polygons polygonsOf(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf) {
    ContourSet contours(rcAllocContourSet());
    Polygons p{PolyMesh(rcAllocPolyMesh()), PolyMeshDetail(rcAllocPolyMeshDetail())};
    // The polygon mesh comes from the contours, and the detail mesh then samples heights from chf,
    // so chf must still be alive here although the solid heightfield is already gone.
    if (!contours || !p.mesh || !p.detail ||
        !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *p.mesh) ||
        !rcBuildPolyMeshDetail(&ctx, *p.mesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *p.detail))
        return {};
    return p;
}

// The polygons as Detour's single-tile mesh data; null when there are none.
DetourMesh detourMesh(const rcConfig& cfg, const NavigationSettings& s, const Polygons& p) {
    rcPolyMesh& mesh = *p.mesh;
    if (mesh.npolys == 0) return nullptr;
    // The query filter accepts only polygons that carry kWalkableFlag. Without this loop no
    // polygon would be given it and searches would find nothing.
    for (int i = 0; i < mesh.npolys; ++i)
        mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    DetourMesh navMesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init() succeeds and frees it with the
    // tile. Until then it belongs to this function, hence the dtFree() on failure.
    if (!navMesh || dtStatusFailed(navMesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return navMesh;
}

}  // namespace

// The query keeps a plain pointer to the mesh. Members are destroyed in reverse order, so mesh has
// to stay declared before query.
struct NavMesh::Detour {
    DetourMesh mesh;
    DetourQuery query;
    dtQueryFilter filter;
    glm::vec3 searchExtents{0.0f};
};

NavMesh::NavMesh(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}

// Defined here because destroying the unique_ptr needs the complete Detour type, which the header
// only declares.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const std::vector<glm::vec3>& triangles,
                                        const NavigationSettings& settings) {
    const std::vector<float> verts = cornersOf(triangles);
    if (verts.empty()) return nullptr;
    const rcConfig cfg = configFor(verts, settings);
    rcContext ctx(false);
    Heightfield solid = rasterize(ctx, cfg, verts);
    CompactHeightfield chf = solid ? walkableRegions(ctx, cfg, *solid) : nullptr;
    solid.reset();  // the largest part; the rest no longer needs it
    const Polygons polygons = chf ? polygonsOf(ctx, cfg, *chf) : Polygons{};
    if (!polygons.mesh) return nullptr;
    auto detour = std::make_unique<Detour>();
    detour->mesh = detourMesh(cfg, settings, polygons);
    detour->query.reset(dtAllocNavMeshQuery());
    if (!detour->mesh || !detour->query ||
        dtStatusFailed(detour->query->init(detour->mesh.get(), 256)))
        return nullptr;
    detour->filter.setIncludeFlags(kWalkableFlag);
    // These are half sizes of the search box. The mesh ends about one agent radius short of a wall
    // or drop, so the box must reach further than that to find it from the very edge. The defaults
    // give 2 * 0.5 + 0.1 = 1.1 to each side and 2.0 up and down.
    const float across = 2.0f * settings.agentRadius + cfg.cs;
    detour->searchExtents = {across, settings.agentHeight, across};
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(detour)));
}

std::optional<glm::vec3> NavMesh::moveAlong(glm::vec3 from, glm::vec3 delta) const {
    const dtNavMeshQuery& query = *detour_->query;
    dtPolyRef start = 0;
    glm::vec3 on(0.0f);
    // Detour also reports success when the box holds no polygon and leaves the reference at zero,
    // so both are checked.
    if (dtStatusFailed(query.findNearestPoly(glm::value_ptr(from),
                                             glm::value_ptr(detour_->searchExtents),
                                             &detour_->filter, &start, glm::value_ptr(on))) ||
        start == 0)
        return std::nullopt;
    // The move starts from the point on the mesh, not from the given position, so an agent
    // slightly off the mesh is drawn onto it even by a zero delta.
    const glm::vec3 target = on + glm::vec3(delta.x, 0.0f, delta.z);
    glm::vec3 result = on;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(query.moveAlongSurface(start, glm::value_ptr(on), glm::value_ptr(target),
                                              &detour_->filter, glm::value_ptr(result), visited,
                                              &visitedCount, kMaxVisited)) ||
        visitedCount == 0)
        return on;
    float height = 0.0f;
    // moveAlongSurface() does not fit the end point to the surface height, so it is read from the
    // last polygon visited. If that fails, y stays as the move left it.
    if (dtStatusSucceed(
            query.getPolyHeight(visited[visitedCount - 1], glm::value_ptr(result), &height)))
        result.y = height;
    return result;
}

}  // namespace arl

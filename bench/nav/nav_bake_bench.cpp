// Bake time of a course-sized mesh: 400 x 400 units, 300 obstacle boxes, default parameters.
#include "bench/nav/nav_bench_course.h"
#include "engine/nav/backend/nav_bake.h"
#include "tests/nav/nav_fixtures.h"

#include <benchmark/benchmark.h>

namespace cr {

// The input is built once before the loop, so its cost stays out of the bake time. The argument
// goes straight to params.threads.
static void BM_BakeCourse(benchmark::State& state) {
    const NavBakeInput input = navtest::course(navbench::kCourseSize, navbench::kCourseBoxes);
    NavBakeParams params;
    params.threads = static_cast<int>(state.range(0));
    int polys = 0, tiles = 0;
    for (auto _ : state) {
        NavBakeResult r = bakeNavMesh(input, params);
        // A failed bake ends the run with its error, before the counters are set.
        if (!r.mesh) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        polys = r.mesh->polygonCount();
        tiles = r.mesh->tileCount();
    }
    // Counts from the last bake; each iteration bakes the same input.
    state.counters["polygons"] = polys;
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BakeCourse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace cr

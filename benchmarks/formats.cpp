// Micro-benchmarks of the rules every shown number and every drawn screen goes through:
// the free format, a picture format, reading a number back, and the terminal renderer
// drawing a whole screen from blank and one changed cell.
#include <benchmark/benchmark.h>

#include <string>

#include "console/control/number_operations.h"
#include "pc/terminal/screen_renderer.h"

namespace {

using namespace zenola;

void FreeFormatOfASingle(benchmark::State& state) {
    Single x = 149.15f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(free_format(x));
        x = x > 1e30f ? 149.15f : x * 1.0001f;
    }
}
BENCHMARK(FreeFormatOfASingle);

void PictureFormat(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(picture_text("###.## INCHES", 13.5L));
}
BENCHMARK(PictureFormat);

void ValueOfATypedLine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(value_of("  -12.5E+02 INCHES"));
}
BENCHMARK(ValueOfATypedLine);

pc::Cell video[pc::screen_rows][pc::screen_columns];

void RenderAWholeScreen(benchmark::State& state) {
    for (int r = 0; r < pc::screen_rows; ++r)
        for (int c = 0; c < pc::screen_columns; ++c) video[r][c].code = static_cast<std::uint8_t>(33 + (r * 7 + c) % 200);
    const pc::Cursor cursor{};
    for (auto _ : state) {
        pc::TerminalState shown{};
        shown.window_rows = 25;
        shown.window_columns = 80;
        benchmark::DoNotOptimize(pc::render(video, cursor, shown));
    }
}
BENCHMARK(RenderAWholeScreen);

void RenderOneChangedCell(benchmark::State& state) {
    const pc::Cursor cursor{};
    pc::TerminalState shown{};
    shown.window_rows = 25;
    shown.window_columns = 80;
    pc::render(video, cursor, shown);
    std::uint8_t code = 'A';
    for (auto _ : state) {
        video[11][40].code = code = static_cast<std::uint8_t>(code == 'A' ? 'B' : 'A');
        benchmark::DoNotOptimize(pc::render(video, cursor, shown));
    }
}
BENCHMARK(RenderOneChangedCell);

}  // namespace

BENCHMARK_MAIN();

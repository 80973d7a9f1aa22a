// The rebuild of the largest probe's elements, both banks marked, is to stay within 2x of filling the same points,
// quads and colours into fresh VTK arrays in one loop: the bookkeeping around the boxes must cost next to nothing.
#include "kit/RatioReporter.h"
#include "i3d/probe/ElementsVTK.h"

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <benchmark/benchmark.h>

#include <cstring>

using zor::i3d::ElementsVTK;

namespace {

constexpr int Side = 128;
// 128 x 128 gives 16,384 elements.
constexpr int Elements = Side * Side;

ElementsVTK::FlatLayout largestProbe()
{
    ElementsVTK::FlatLayout layout;
    layout.nbElements = Elements;
    layout.nbDim1 = Side;
    layout.nbDim2 = Side;
    // A size of 0.5 at a pitch of 0.6 leaves a gap of 0.1 between neighbours.
    layout.size1 = layout.size2 = 0.5;
    layout.pitch1 = layout.pitch2 = 0.6;
    layout.offset1 = layout.offset2 = 1;
    return layout;
}

void BM_RebuildBothBanks(benchmark::State& state)
{
    ElementsVTK elements;
    ElementsVTK::ProbeValues values;
    values.nbElementsDim2 = Side;
    values.offsetDim1 = values.offsetDim2 = 1;
    elements.layOut(ElementsVTK::layoutFlat(largestProbe()), values);
    // The delays run from 0 to 0.096 and repeat every 97 elements. As 97 does not divide 128, rows
    // differ: element 128 gets 0.031, where element 0 has 0.
    QList<double> delays;
    for (int i = 0; i < Elements; ++i)
        delays.append(0.001 * (i % 97));
    elements.clearElementStates();
    elements.slotRefresh();
    // The range includes its last index. The two calls differ only in the final flag, which
    // selects the bank, and they follow the clearing of the states so that the marks are still
    // there when the timed loop starts.
    elements.markElements(0, Elements - 1, true, delays, false);
    elements.markElements(0, Elements - 1, true, delays, true);
    for (auto _ : state) {
        elements.rebuild();
        benchmark::DoNotOptimize(elements.points()->GetVoidPointer(0));
    }
    // These counts are for checking that the yardstick still fills as much, 262,160 points and
    // 196,608 quads. If they drift apart, the ratio loses its meaning.
    state.counters["points"] = double(elements.points()->GetNumberOfPoints());
    state.counters["quads"] = double(elements.elementCells()->GetNumberOfCells());
}
BENCHMARK(BM_RebuildBothBanks)->Unit(benchmark::kMillisecond);

// The yardstick: the same 262,160 points, 196,608 quads and their colours written into fresh arrays in one loop.
void BM_FillFreshArrays(benchmark::State& state)
{
    const std::vector<ElementsVTK::Element> layout = ElementsVTK::layoutFlat(largestProbe());
    constexpr vtkIdType Boxes = 2 * Elements;
    constexpr vtkIdType Quads = 6 * Boxes;
    // Corners 0 to 3 form one face of a box and 4 to 7 the opposite one, with corner k + 4 across
    // from corner k. The other four rows are the sides.
    constexpr vtkIdType Order[6][4] = {{3, 2, 1, 0}, {7, 6, 5, 4}, {4, 5, 1, 0},
                                       {7, 6, 2, 3}, {6, 5, 1, 2}, {3, 7, 4, 0}};
    const unsigned char rgba[2][4] = {{0, 0, 255, 204}, {0, 130, 20, 204}};
    for (auto _ : state) {
        auto points = vtkSmartPointer<vtkPoints>::New();
        // The loop writes through a float pointer, so the points must be stored as floats.
        points->SetDataTypeToFloat();
        // The boxes use ids 0 to 262,143. The extra 16 points are allocated, but no quad refers to
        // them.
        points->SetNumberOfPoints(vtkIdType(Elements + 1) * 16);
        auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
        offsets->SetNumberOfValues(Quads + 1);
        auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
        connectivity->SetNumberOfValues(Quads * 4);
        auto colours = vtkSmartPointer<vtkUnsignedCharArray>::New();
        colours->SetNumberOfComponents(4);
        colours->SetNumberOfTuples(Quads);
        float* p = static_cast<float*>(points->GetVoidPointer(0));
        vtkIdType* offset = offsets->GetPointer(0);
        vtkIdType* ids = connectivity->GetPointer(0);
        unsigned char* colour = colours->GetPointer(0);
        vtkIdType quad = 0;
        for (int i = 0; i < Elements; ++i) {
            for (int bank = 0; bank < 2; ++bank) {
                // Each element owns 16 consecutive points, 8 per bank. Element 1 in bank 1 starts
                // at 16 + 8 = 24.
                const vtkIdType base = 16 * i + 8 * bank;
                for (int k = 0; k < 4; ++k) {
                    const auto& c = layout[std::size_t(i)].corners[std::size_t(k)];
                    float* at = p + 3 * base + 3 * k;
                    // Index 12 is four points of three floats further on, so each pass writes a
                    // corner and its twin, which differs only in y, by 1. For base 24 and k = 2
                    // these are points 26 and 30.
                    at[0] = at[12] = c.x();
                    at[1] = c.y();
                    at[13] = c.y() + 1.0f;
                    at[2] = at[14] = c.z();
                }
                for (const auto& face : Order) {
                    offset[quad] = 4 * quad;
                    for (int k = 0; k < 4; ++k)
                        ids[4 * quad + k] = base + face[k];
                    std::memcpy(colour + 4 * quad, rgba[bank], 4);
                    ++quad;
                }
            }
        }
        // The offsets need a closing entry after the last quad. Here quad is 196,608, so it holds
        // 786,432, the length of the connectivity array.
        offset[quad] = 4 * quad;
        auto cells = vtkSmartPointer<vtkCellArray>::New();
        cells->SetData(offsets, connectivity);
        benchmark::DoNotOptimize(cells.Get());
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_FillFreshArrays)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(BM_RebuildBothBanks, BM_FillFreshArrays, "fresh_arrays");

} // namespace

ZOR_BENCHMARK_MAIN();

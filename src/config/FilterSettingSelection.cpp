/*
 * Maps a frequency in hertz to an older filter band's name by scanning one fixed table. The table
 * is a function-local static, built on the first call and shared by all callers; the pointer below
 * already requests it during static initialisation.
 */
#include "config/FilterSettingSelection.h"

namespace zor::config {

namespace {
[[maybe_unused]] const FilterSettingSelection::BandTable* const bands = FilterSettingSelection::legacyFilterBands();
} // namespace

const FilterSettingSelection::BandTable* FilterSettingSelection::legacyFilterBands()
{
    static const BandTable table{
        {QStringLiteral("a_0.5_MHz"), {220000, 690000}},      {QStringLiteral("b_1.0_MHz"), {700000, 1600000}},
        {QStringLiteral("c_2.25_MHz"), {1600000, 3400000}},   {QStringLiteral("d_5.0_MHz"), {3700000, 6000000}},
        {QStringLiteral("e_7.5_MHz"), {3700000, 9000000}},    {QStringLiteral("f_10.0_MHz"), {7000000, 14000000}},
        {QStringLiteral("g_15.0_MHz"), {10000000, 22000000}}, {QStringLiteral("hWIDE"), {460000, 7000000}},
        {QStringLiteral("iWIDER"), {1600000, 14000000}},      {QStringLiteral("jWIDEST"), {1000000, 22000000}},
    };
    return &table;
}

QString FilterSettingSelection::legacyBandOf(double hertz)
{
    const BandTable& table = *legacyFilterBands();
    // Bands overlap, so key order decides: 650000 Hz lies in a and h and gives "_0.5_MHz", while
    // 695000 misses a and b and gives "WIDE". Only the letter is cut; the underscore stays.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value().first <= hertz && hertz <= it.value().second)
            return it.key().mid(1);
    }
    return QString();
}

} // namespace zor::config

/*
 * Numbers the cumulator kinds from 1, so 0 names none of them.
 */
#pragma once

namespace zor::datasource {

enum class CumulatorType : int { PositionBased = 1, Single = 2, Static = 3, Funnel = 4 };

} // namespace zor::datasource

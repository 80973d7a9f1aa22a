#pragma once

#include "views/class/hslscan/GenericScanItemBrusher.h"

// The brusher of a linear scan: each generic polygon is reshaped so that its beam's ends run level.
class LinearScanItemBrusher : public GenericScanItemBrusher
{
public:
    LinearScanItemBrusher() = default;
    ~LinearScanItemBrusher() override;

    // A polygon whose far side runs level cannot be reshaped: it keeps its generic form.
    QPolygonF drawnPolygon(const QPolygonF& polygon) const override;
};

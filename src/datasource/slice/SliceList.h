#pragma once

#include "datasource/slice/Slice.h"

#include <QList>
#include <QMetaType>
#include <QtGlobal>

namespace zor::datasource {

// Slices handed on as a whole, with the counters that only the position-based cumulator sets.
struct SliceList
{
    QList<Slice> slices;
    qint32 receivedCount = 0;
    qint32 expectedCount = 0;
};

} // namespace zor::datasource

Q_DECLARE_METATYPE(zor::datasource::SliceList)

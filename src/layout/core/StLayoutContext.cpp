/*
 * Streams a layout context through QDataStream and registers those operators with Qt's meta-type
 * system. The five fields carry no tags or version, so both operators must keep one field order.
 */
#include "layout/core/StLayoutContext.h"

void StLayoutContext::registerMetaType()
{
    qRegisterMetaType<StLayoutContext>("StLayoutContext");
    qRegisterMetaTypeStreamOperators<StLayoutContext>("StLayoutContext");
}

QDataStream& operator<<(QDataStream& out, const StLayoutContext& context)
{
    out << context.encoderSetup << context.liveConfig << context.configName << context.scanName << context.probeName;
    return out;
}

QDataStream& operator>>(QDataStream& in, StLayoutContext& context)
{
    StLayoutContext read;
    in >> read.encoderSetup >> read.liveConfig >> read.configName >> read.scanName >> read.probeName;
    // A short or broken stream leaves the context as it was.
    if (in.status() == QDataStream::Ok)
        context = read;
    // Callers learn of a failed read only from the stream's status.
    return in;
}

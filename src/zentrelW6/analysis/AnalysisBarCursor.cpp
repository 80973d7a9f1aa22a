/*
 * Ties the base class's bar to one axis of one point of a session cursor. Only the descriptor is
 * kept: the file, session, cursor and leaf are looked up in the parameter tree again on every
 * call, so a closed file or a deleted cursor gives null instead of a stale pointer. The axis picks
 * the leaf, and limitRange() then narrows that leaf's own limits to the beams or frames that
 * exist.
 */
#include "zentrelW6/analysis/AnalysisBarCursor.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "storage/Storage.h"

#include <QPushButton>

#include <algorithm>

namespace {

// An empty name means that the axis has no leaf; param() turns it into null before it touches the
// tree.
QString analysisBarAxisLeafName(int axis)
{
    switch (axis) {
    case zor::enums::Axis::FOCAL_LAW:
        return QStringLiteral("focalLaw");
    case zor::enums::Axis::AMPLITUDE:
        return QStringLiteral("amplitude");
    case zor::enums::Axis::SCAN_ENCODER:
    case zor::enums::Axis::FRAME:
        return QStringLiteral("scanFrame");
    case zor::enums::Axis::INDEX_ENCODER:
        return QStringLiteral("indexFrame");
    default:
        return QString();
    }
}

} // namespace

AnalysisBarCursor::AnalysisBarCursor(const zor::cursor::AxisDescriptor& descriptor, QWidget* parent,
                                     const QString& name, bool showPlayButton)
    : AnalysisBar(parent, name, showPlayButton)
    , m_descriptor(descriptor)
{
    {
        // Binding waits for this constructor's body because a virtual call made from the base
        // constructor would not reach this class's param(). The block closes the transaction
        // before the first refresh.
        zor::param::Transaction guard;
        bindLeaf(param());
    }
    if (m_descriptor.axis == zor::enums::Axis::AMPLITUDE)
        setPlayButtonHidden(true);
    slotParamSysChanged();
}

AnalysisBarCursor::~AnalysisBarCursor() = default;

zor::session::Cursor* AnalysisBarCursor::cursor() const
{
    zor::param::Transaction guard;
    try {
        zor::param::Param* root = zor::param::System::instance();
        zor::param::Param* file = (*(*root)[QStringLiteral("files")])[m_descriptor.fileKey];
        auto* session = dynamic_cast<zor::session::Session*>((*file)[QStringLiteral("session")]);
        // A missing file or session and a cursor name the session does not know look the same to
        // the callers: null.
        return session ? session->cursorByName(m_descriptor.cursorName) : nullptr;
    } catch (const zor::param::ChildNotFoundException&) {
        return nullptr;
    }
}

zor::param::Leaf* AnalysisBarCursor::param()
{
    const QString leafName = analysisBarAxisLeafName(m_descriptor.axis);
    if (leafName.isEmpty())
        return nullptr;
    zor::param::Transaction guard;
    try {
        zor::session::Cursor* cursor = this->cursor();
        // The sign is tested before the cast to unsigned, where an index of -1 would become
        // 4294967295.
        if (!cursor || m_descriptor.pointIndex < 0)
            return nullptr;
        zor::param::Param* point = cursor->point[unsigned(m_descriptor.pointIndex)];
        return dynamic_cast<zor::param::Leaf*>((*point)[leafName]);
    } catch (const zor::param::ChildNotFoundException&) {
        return nullptr;
    }
}

void AnalysisBarCursor::aboutToWrite()
{
    if (zor::session::Cursor* cursor = this->cursor())
        cursor->wasPositioned.storeDirectly(true);
}

bool AnalysisBarCursor::limitRange(double& minimum, double& maximum) const
{
    const zor::enums::Axis::E axis = m_descriptor.axis;
    if (axis == zor::enums::Axis::FOCAL_LAW) {
        // The beams of the cursor's scan, counted from 1 as the frames are: the leaf itself takes any whole number.
        zor::param::Transaction guard;
        zor::session::Cursor* cursor = this->cursor();
        zor::config::Scan* scan = cursor ? cursor->scan() : nullptr;
        const double beams = scan ? double(scan->beamQty.get().value()) : 0.0;
        // With no scan or no beams the leaf's own limits stay in force.
        if (beams < 1.0)
            return false;
        // The range can only shrink: leaf limits of 0 to 500 with 64 beams give 1 to 64, while 5
        // to 20 stays as it is.
        minimum = std::max(minimum, 1.0);
        maximum = std::min(maximum, beams);
        return true;
    }
    const bool index = axis == zor::enums::Axis::INDEX_ENCODER;
    if (!index && axis != zor::enums::Axis::SCAN_ENCODER && axis != zor::enums::Axis::FRAME)
        return false;
    zor::param::Transaction guard;
    try {
        zor::param::Param* root = zor::param::System::instance();
        auto* file = dynamic_cast<zor::config::File*>((*(*root)[QStringLiteral("files")])[m_descriptor.fileKey]);
        if (!file || !file->config().analysis().get().value())
            return false;
        // The frames the recording holds along the axis: one index line unless both axes are encoded, and the
        // frames one after the other along the scan of a time-based recording.
        const zor::config::EncodersConfig& encoders = file->config().encoders();
        double frames = 0.0;
        // The index axis is tested first, so it takes its own count whatever the encoder setup is.
        if (index)
            frames = double(encoders.indexAxis.frameQty.get().value());
        else if (encoders.setup.isEncoded())
            frames = double(encoders.scanAxis.frameQty.get().value());
        else
            frames = double(file->storage().frameCount());
        // A count of 0 would put the maximum below the minimum of 1.
        if (frames < 1.0)
            return false;
        // The bar shows frames counted from 1.
        minimum = std::max(minimum, 1.0);
        maximum = std::min(maximum, frames);
        return true;
    } catch (const zor::param::ChildNotFoundException&) {
        return false;
    }
}

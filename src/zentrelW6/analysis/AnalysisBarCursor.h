#pragma once

#include "session/AxisDescriptor.h"
#include "zentrelW6/analysis/AnalysisBar.h"

namespace zor::session {
class Cursor;
}

// The analysis bar of one axis of one point of a session cursor: its focal law, amplitude or frame leaf.
class AnalysisBarCursor : public AnalysisBar
{
    Q_OBJECT

public:
    AnalysisBarCursor(const zor::cursor::AxisDescriptor& descriptor, QWidget* parent, const QString& name,
                      bool showPlayButton);
    ~AnalysisBarCursor() override;

    // Null when the file, the cursor or the point is gone, or the axis has no leaf.
    zor::param::Leaf* param() override;

    const zor::cursor::AxisDescriptor& descriptor() const { return m_descriptor; }

protected:
    // The user places the cursor along the axis: it counts as placed before the write, so that the cursors linked
    // to it follow.
    void aboutToWrite() override;
    // The frames a recording holds along a scan or index axis: the replay runs over them and starts again at the
    // first.
    bool limitRange(double& minimum, double& maximum) const override;

private:
    // The cursor of the descriptor, or null; inside the caller's transaction.
    zor::session::Cursor* cursor() const;

    zor::cursor::AxisDescriptor m_descriptor;
};

#pragma once

#include "session/AxisDescriptor.h"
#include "zentrelW6/analysis/AnalysisBar.h"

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

private:
    zor::cursor::AxisDescriptor m_descriptor;
};

#pragma once

#include "zentrelW6/analysis/AnalysisBar.h"

// The analysis bar of the leaf found under an absolute parameter path.
class AnalysisBarParam : public AnalysisBar
{
    Q_OBJECT

public:
    AnalysisBarParam(const QString& path, QWidget* parent, const QString& name, bool showPlayButton);
    ~AnalysisBarParam() override;

    // Null when nothing is at the path or what is there is not a leaf.
    zor::param::Leaf* param() override;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

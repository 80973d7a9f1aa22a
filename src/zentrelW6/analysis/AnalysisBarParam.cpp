/*
 * Binds the base class's bar to the leaf a stored path names, looking the path up again on every
 * call, and binds it before the first refresh.
 */
#include "zentrelW6/analysis/AnalysisBarParam.h"

#include "param/Param.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"

AnalysisBarParam::AnalysisBarParam(const QString& path, QWidget* parent, const QString& name, bool showPlayButton)
    : AnalysisBar(parent, name, showPlayButton)
    , m_path(path)
{
    {
        zor::param::Transaction guard;
        bindLeaf(param());
    }
    slotParamSysChanged();
}

AnalysisBarParam::~AnalysisBarParam() = default;

zor::param::Leaf* AnalysisBarParam::param()
{
    zor::param::Transaction guard;
    return dynamic_cast<zor::param::Leaf*>(zor::param::Param::findByPath(m_path));
}

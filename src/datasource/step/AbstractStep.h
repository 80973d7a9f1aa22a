#pragma once

#include "datasource/step/AbstractStepQObject.h"

namespace zor::datasource {

// A step with its settings record embedded. execute() is the step's whole-run operation: a reader emits everything
// it is set up for, a cumulator or a transformer drops what it holds.
template <class Settings>
class AbstractStep : public AbstractStepQObject
{
public:
    explicit AbstractStep(QObject* parent = nullptr)
        : AbstractStepQObject(parent)
    {}
    AbstractStep(QObject* parent, const Settings& settings)
        : AbstractStepQObject(parent)
        , m_settings(settings)
    {}

    virtual Settings* settings() { return &m_settings; }
    const Settings& currentSettings() const { return m_settings; }
    virtual void setSettings(const Settings& settings) { m_settings = settings; }
    virtual void execute() {}

    void input(const zor::datasource::Slice&) override {}
    void input(const zor::datasource::SliceList&) override {}
    void input(const zor::hcl::FrameData&) override {}

protected:
    Settings m_settings;
};

} // namespace zor::datasource

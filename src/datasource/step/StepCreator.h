#pragma once

#include <QObject>

namespace zor::datasource {

class AbstractStepQObject;

// Makes one kind of step; stateless, so one object with static storage serves every pipeline.
class StepCreator
{
public:
    virtual ~StepCreator() = default;
    virtual AbstractStepQObject* create(QObject* parent) const = 0;
};

} // namespace zor::datasource

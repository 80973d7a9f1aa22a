#pragma once

namespace zor::datasource {

// Base of the settings records that the views hand to the steps of their pipeline.
class AbstractStepSettings
{
public:
    virtual ~AbstractStepSettings() = default;
    virtual bool isValid() const { return true; }

    // Registers the four records as meta-types (the views queue them to their rendering threads); once per process.
    static void registerMetaTypes();
};

} // namespace zor::datasource

#pragma once

#include "param/leaf/LeafRTInput.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

// A run-time measurement a view publishes in its measurement list: never typed in, and invalid while marked as
// having no data (the cursor has nothing under it). It keeps no type names of its own, so that the measurement's
// class sits right above the run-time leaf.
template <class T>
class NoDataMeasurement : public param::LeafRTInput<T>
{
public:
    // context: the translation context of the class's refusal text.
    NoDataMeasurement(param::Param* parent, const QString& name, const QString& uiName, bool withUi,
                      const char* context)
        : param::LeafRTInput<T>(parent, name, T(0), withUi)
        , m_context(context)
    {
        this->setUiName(uiName);
    }

    bool isUiEnabled() const override { return false; }
    int validate(QString& reason) const override
    {
        param::Transaction guard;
        if (m_noData) {
            if (!reason.isNull())
                reason += QCoreApplication::translate(m_context, "No data available for measure calculation.");
            return 0;
        }
        return param::LeafRTInput<T>::validate(reason);
    }

    // A change of the flag changes what a display shows, so it counts as a change of the leaf.
    virtual void setNoData(bool noData)
    {
        param::Transaction guard;
        if (m_noData == noData)
            return;
        m_noData = noData;
        this->markAffected();
    }
    bool hasNoData() const { return m_noData; }

private:
    const char* m_context;
    bool m_noData = false;
};

} // namespace zor::config

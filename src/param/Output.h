#pragma once

#include "param/OutputBase.h"

namespace zor::param {

// A computed value of type T. Derived classes declare their inputs in their constructors and compute the value in
// recalculate; readers hold the parameter lock and read through get, which recalculates first when needed and hands
// the value out by reference, so that large payloads are not copied.
template <class T>
class Output : public OutputBase
{
    ZOR_PARAM_TYPE_NAMES(Output<T>, OutputBase)

public:
    using ValueType = T;

    Output(Param* parent, const QString& name, const T& initial = T())
        : OutputBase(parent, name)
        , m_currentValue(initial)
    {}

    // The value after a refresh; when it cannot be recalculated, the value stored last.
    const T& get() const
    {
        refresh();
        return m_currentValue;
    }

    // The default value, always computable.
    bool recalculate() const override
    {
        m_currentValue = T();
        return true;
    }

    // The value is not restored: the restored inputs give it again at the next refresh.
    void rollback() override
    {
        setDirty();
        if (isAffected())
            setModificationStamp(nextModificationStamp());
        OutputBase::rollback();
    }

protected:
    // For recalculate, which is const.
    T& currentValue() const { return m_currentValue; }

private:
    mutable T m_currentValue;
};

} // namespace zor::param

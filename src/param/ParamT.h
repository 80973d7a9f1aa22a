#pragma once

#include "param/Param.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QByteArray>
#include <QDomElement>
#include <QFileInfo>
#include <QVector>

#include <bitset>

namespace zor::param {

// A run-time value of a type that is no leaf value (layout bytes, a file's location, samples, flags): a parameter
// that takes part in transactions, stamps and notifications, with a committed copy that a cancel restores. It is
// not stored and appears only in debug documents (without its payload). Copies of the implicitly shared Qt payloads
// share one buffer, so commit and rollback copy no elements.
template <class T>
class ParamT : public Param
{
    ZOR_PARAM_TYPE_NAMES(ParamT<T>, Param)

public:
    using ValueType = T;
    using Param::setValue;

    ParamT(Param* parent, const QString& name, const T& value = T())
        : Param(parent, name)
        , m_committed(value)
        , m_current(value)
    {}
    ~ParamT() override = default;

    // The current value; the caller holds the lock.
    const T& get() const { return m_current; }

    // Stores the value, equal or not, with a new stamp and a notification of the dependents. False only for a
    // parameter whose destruction has begun.
    virtual bool setValue(const T& value)
    {
        Transaction guard;
        if (isDying()) {
            HLogger::warn(QStringLiteral("%1.setValue(...) failure: object is dying!\nBacktrace:\n%2")
                              .arg(path(), zor::Exception::backtrace(10).join(QLatin1Char('\n'))));
            return false;
        }
        // The first change of a transaction keeps the value from before it.
        if (!isAffected())
            m_committed = m_current;
        m_current = value;
        setModificationStamp(nextModificationStamp());
        markAffected(false);
        return true;
    }

    // Param
    QDomElement toElement(ParamDoc& document) const override
    {
        if (document.role() == ParamDoc::debug)
            return Param::toElement(document);
        return QDomElement();
    }
    TypeE type() const override { return RUNTIME; }
    void rollback() override
    {
        if (isAffected()) {
            m_current = m_committed;
            setModificationStamp(nextModificationStamp());
        }
        Param::rollback();
    }
    void commit() override
    {
        m_committed = m_current;
        Param::commit();
    }

protected:
    // For the concrete classes that write the payload in place (their element readers, say): the committed value
    // they leave is the one of the last commit.
    T& currentValue() { return m_current; }
    const T& committedValue() const { return m_committed; }

private:
    T m_committed;
    T m_current;
};

extern template class ParamT<QByteArray>;
extern template class ParamT<QFileInfo>;
extern template class ParamT<QVector<short>>;
extern template class ParamT<std::bitset<128>>;

} // namespace zor::param

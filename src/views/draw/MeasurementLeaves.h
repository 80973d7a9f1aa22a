#pragma once

#include "config/file/File.h"
#include "config/inspection/LeafMeasurementDiff.h"
#include "param/ChildNotFoundException.h"
#include "param/leaf/LeafRef.h"
#include "param/Transaction.h"

#include <QChar>
#include <QPointer>
#include <QString>

// The readings a view cursor publishes in its file's measurement pool. Inside a Transaction, between the pool's
// begin and end of child modification.
namespace zor::view::measurement {

inline const QString depthSymbol = QString(QChar(0x21D3));
inline const QString correctedDepthSymbol = QString(QChar(0x21D3)) + QChar(0x22BB);
inline const QString pathSymbol = QString(QChar(0x21D8));
inline const QString surfaceSymbol = QString(QChar(0x21D2));

// The leaf a reading follows: the display-unit companion when there is one.
inline param::Leaf* displayLeaf(param::Leaf& leaf)
{
    param::Leaf* shown = leaf.uiLeaf();
    return shown ? shown : &leaf;
}

// A read-only reference on the display leaf, removed with it.
template <class T>
param::Param* publishReference(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                               param::Leaf& leaf)
{
    auto* target = dynamic_cast<param::LeafT<T>*>(displayLeaf(leaf));
    if (!target)
        target = dynamic_cast<param::LeafT<T>*>(&leaf);
    if (!target)
        throw param::ChildNotFoundException(name + QStringLiteral(": no leaf of the reading's type"));
    auto* reference = new param::LeafRef<T>(&pool, name, target, label, true, true, false);
    reference->addDependency(target);
    return reference;
}

// A reading of a value that may have none (the reflector size of a peak when there is no echo): it follows the
// value's display leaf while the value has one, and reads the value's own text ("--") when it has none, where the
// display leaf would still read its last number.
template <class T>
class OptionalReading : public param::LeafRef<T>
{
    ZOR_PARAM_TYPE_NAMES(OptionalReading<T>, param::LeafRef<T>)

public:
    // Inside a transaction.
    OptionalReading(param::Param* parent, const QString& name, param::LeafT<T>* shown, param::Leaf* value,
                    const QString& label)
        : param::LeafRef<T>(parent, name, shown, label, true, true, false)
        , m_value(value)
    {}

    QString contentsString() const override
    {
        param::Transaction guard;
        const param::Leaf* value = m_value.data();
        QString reason;
        if (value && value != this->target() && value->validate(reason) == 0)
            return value->contentsString();
        return param::LeafRef<T>::contentsString();
    }

private:
    QPointer<param::Leaf> m_value;
};

// A read-only reference on the display leaf of a value that may have none, removed with it.
template <class T>
param::Param* publishOptional(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                              param::Leaf& leaf)
{
    auto* target = dynamic_cast<param::LeafT<T>*>(displayLeaf(leaf));
    if (!target)
        throw param::ChildNotFoundException(name + QStringLiteral(": no leaf of the reading's type"));
    auto* reading = new OptionalReading<T>(&pool, name, target, &leaf, label);
    reading->addDependency(target);
    reading->addDependency(&leaf);
    return reading;
}

// |a - b| of the two display leaves.
template <class T>
param::Param* publishDistance(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                              param::Leaf& a, param::Leaf& b)
{
    return new config::LeafMeasurementDiffAbsolute<T>(&pool, name, displayLeaf(a), displayLeaf(b), label);
}

// a - b of the two display leaves.
template <class T>
param::Param* publishDifference(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                                param::Leaf& a, param::Leaf& b)
{
    return new config::LeafMeasurementDiff<T>(&pool, name, displayLeaf(a), displayLeaf(b), label);
}

} // namespace zor::view::measurement

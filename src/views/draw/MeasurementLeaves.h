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

// The text of a reading whose cursor found no echo: what the info bar shows for it.
inline const QString missingReading = QStringLiteral("--");

// Whether every one of the echo flags holds: a flag that is gone counts as found (a cursor without echo search).
inline bool allFound(const QPointer<param::Leaf>& a, const QPointer<param::Leaf>& b = {})
{
    const auto found = [](const QPointer<param::Leaf>& flag) { return !flag || flag->value().toBool(); };
    return found(a) && found(b);
}

// A reading of a cursor's echo: the target's text while the cursor has found one, "--" while it has not, where the
// target still holds the number of the last echo or a zero.
template <class T>
class EchoReading : public param::LeafRef<T>
{
    ZOR_PARAM_TYPE_NAMES(EchoReading<T>, param::LeafRef<T>)

public:
    // Inside a transaction.
    EchoReading(param::Param* parent, const QString& name, param::LeafT<T>* target, param::Leaf* found,
                const QString& label)
        : param::LeafRef<T>(parent, name, target, label, true, true, false)
        , m_found(found)
    {}

    QString contentsString() const override
    {
        param::Transaction guard;
        return allFound(m_found) ? param::LeafRef<T>::contentsString() : missingReading;
    }

    // Without an echo there is no value to find fault with: the "--" carries no error mark, whatever the target keeps.
    int validate(QString& reason) const override
    {
        param::Transaction guard;
        if (allFound(m_found))
            return param::LeafRef<T>::validate(reason);
        reason.clear();
        return 2;
    }

private:
    QPointer<param::Leaf> m_found;
};

// A read-only reference on the display leaf of an echo reading, "--" while found is false; removed with the leaf.
template <class T>
param::Param* publishEchoReading(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                                 param::Leaf& leaf, param::Leaf& found)
{
    auto* target = dynamic_cast<param::LeafT<T>*>(displayLeaf(leaf));
    if (!target)
        target = dynamic_cast<param::LeafT<T>*>(&leaf);
    if (!target)
        throw param::ChildNotFoundException(name + QStringLiteral(": no leaf of the reading's type"));
    auto* reading = new EchoReading<T>(&pool, name, target, &found, label);
    reading->addDependency(target);
    reading->addDependency(&found);
    return reading;
}

// |a - b| of two echo readings: "--" while either cursor has found no echo, as either reading is.
template <class T>
class EchoDistance : public config::LeafMeasurementDiffAbsolute<T>
{
    ZOR_PARAM_TYPE_NAMES(EchoDistance<T>, config::LeafMeasurementDiffAbsolute<T>)

public:
    // Inside a transaction. foundA, foundB: null for a reading that is always there (a cursor's point).
    EchoDistance(param::Param* parent, const QString& name, param::Leaf* a, param::Leaf* b, param::Leaf* foundA,
                 param::Leaf* foundB, const QString& label)
        : config::LeafMeasurementDiffAbsolute<T>(parent, name, a, b, label)
        , m_foundA(foundA)
        , m_foundB(foundB)
    {
        if (foundA)
            this->addDependency(foundA);
        if (foundB)
            this->addDependency(foundB);
    }

    QString contentsString() const override
    {
        param::Transaction guard;
        return allFound(m_foundA, m_foundB) ? config::LeafMeasurementDiffAbsolute<T>::contentsString() : missingReading;
    }

    int validate(QString& reason) const override
    {
        param::Transaction guard;
        if (allFound(m_foundA, m_foundB))
            return config::LeafMeasurementDiffAbsolute<T>::validate(reason);
        reason.clear();
        return 2;
    }

private:
    QPointer<param::Leaf> m_foundA;
    QPointer<param::Leaf> m_foundB;
};

// |a - b| of the two display leaves of echo readings, "--" while foundA or foundB (either may be null) is false.
template <class T>
param::Param* publishEchoDistance(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                                  param::Leaf& a, param::Leaf& b, param::Leaf* foundA, param::Leaf* foundB)
{
    return new EchoDistance<T>(&pool, name, displayLeaf(a), displayLeaf(b), foundA, foundB, label);
}

// |a - b| of the two display leaves.
template <class T>
param::Param* publishDistance(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                              param::Leaf& a, param::Leaf& b)
{
    return new config::LeafMeasurementDiffAbsolute<T>(&pool, name, displayLeaf(a), displayLeaf(b), label);
}

// a - b of two readings, the first of a cursor's echo: "--" while the cursor has found no echo, as the reading is.
template <class T>
class EchoDifference : public config::LeafMeasurementDiff<T>
{
    ZOR_PARAM_TYPE_NAMES(EchoDifference<T>, config::LeafMeasurementDiff<T>)

public:
    // Inside a transaction.
    EchoDifference(param::Param* parent, const QString& name, param::Leaf* a, param::Leaf* b, param::Leaf* found,
                   const QString& label)
        : config::LeafMeasurementDiff<T>(parent, name, a, b, label)
        , m_found(found)
    {
        this->addDependency(found);
    }

    QString contentsString() const override
    {
        param::Transaction guard;
        return allFound(m_found) ? config::LeafMeasurementDiff<T>::contentsString() : missingReading;
    }

    int validate(QString& reason) const override
    {
        param::Transaction guard;
        if (allFound(m_found))
            return config::LeafMeasurementDiff<T>::validate(reason);
        reason.clear();
        return 2;
    }

private:
    QPointer<param::Leaf> m_found;
};

// a - b of the two display leaves, a a reading of a cursor's echo: "--" while found is false.
template <class T>
param::Param* publishEchoDifference(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                                    param::Leaf& a, param::Leaf& b, param::Leaf& found)
{
    return new EchoDifference<T>(&pool, name, displayLeaf(a), displayLeaf(b), &found, label);
}

// a - b of the two display leaves.
template <class T>
param::Param* publishDifference(config::File::MeasurementsPool& pool, const QString& name, const QString& label,
                                param::Leaf& a, param::Leaf& b)
{
    return new config::LeafMeasurementDiff<T>(&pool, name, displayLeaf(a), displayLeaf(b), label);
}

} // namespace zor::view::measurement

#pragma once

// Private record of a parameter; for the parameter core's own sources only.

#include "param/Param.h"

#include <QByteArray>
#include <QCache>
#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <memory>

namespace zor::param {

// The dependencies or the dependents of a parameter. Most have a few, kept in a short array: a hash set allocates a
// node for each, and building and tearing down a tree of them was a tenth of the work. A parameter that many follow
// (a unit setting, a scan) moves to a hash set. No order: whoever walks one must not depend on it.
class ParamSet
{
public:
    using Snapshot = Param::DependencyList;

    bool contains(const Param* p) const
    {
        if (m_big)
            return m_big->contains(const_cast<Param*>(p));
        return std::find(m_small.cbegin(), m_small.cend(), p) != m_small.cend();
    }
    void insert(Param* p)
    {
        if (m_big) {
            m_big->insert(p);
        } else if (!contains(p)) {
            if (m_small.size() < smallLimit) {
                m_small.append(p);
                return;
            }
            m_big = std::make_unique<QSet<Param*>>(m_small.cbegin(), m_small.cend());
            m_big->insert(p);
            m_small.clear();
        }
    }
    void remove(const Param* p)
    {
        if (m_big) {
            m_big->remove(const_cast<Param*>(p));
            return;
        }
        Param** end = m_small.end();
        Param** found = std::find(m_small.begin(), end, p);
        if (found == end)
            return;
        *found = m_small.last();
        m_small.removeLast();
    }
    bool isEmpty() const { return m_big ? m_big->isEmpty() : m_small.isEmpty(); }
    // Any one of them; the set must not be empty.
    Param* any() const { return m_big ? *m_big->cbegin() : m_small.first(); }
    QSet<Param*> toSet() const { return m_big ? *m_big : QSet<Param*>(m_small.cbegin(), m_small.cend()); }
    // A copy to walk while the set may change.
    Snapshot snapshot() const
    {
        Snapshot copy;
        if (m_big) {
            copy.reserve(m_big->size());
            for (Param* p : *m_big)
                copy.append(p);
        } else {
            copy.append(m_small.constData(), m_small.size());
        }
        return copy;
    }
    template <class F>
    void forEach(F&& f) const
    {
        if (m_big) {
            for (Param* p : *m_big)
                f(p);
        } else {
            for (Param* p : m_small)
                f(p);
        }
    }

private:
    static constexpr int smallLimit = 16;
    QVarLengthArray<Param*, 4> m_small;
    std::unique_ptr<QSet<Param*>> m_big;
};

class ParamPrivate
{
public:
    QList<Param*> children;
    Param* parent = nullptr;
    QString uiTextKey;
    QByteArray helpString;
    QByteArray helpFile;
    QByteArray uiName;
    mutable QString defaultUiNameCache;
    bool shown = true;
    Param::WidgetProps widgetProperties;
    bool affected = false;
    bool dying = false;
    bool onDeathRow = false;
    ParamSet dependents;
    ParamSet dependencies;
    // Cells hold the child found, or null for a remembered miss.
    QCache<QString, Param*> childCache{100};
    quint64 affectedSerial = 0;
    quint64 affectedRecursiveSerial = 0;
    quint64 modificationStamp = Param::nextModificationStamp();
    Param::LockState lockState = Param::NOT_SET;
    int checkState = 0;
    quint64 unlockSerial = 0;
    // Names the parameter in documents of this process ("dependentsAddr"); unique for the life of the process, 0
    // until a document first names it.
    std::atomic<quint64> identity{0};
};

} // namespace zor::param

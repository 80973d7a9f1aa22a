#pragma once

#include "param/Param.h"

#include <QVariant>

namespace zor::param {

// A change filter: passes a notification of one of its dependencies on only when that dependency's own stamp is
// newer than the watcher's, and takes a new stamp each time it does, so that an unchanged dependency gets through
// once at most. Computed parameters keep one as the holder of their inputs; other owners re-arm theirs after
// reacting to it.
class Watcher : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(Watcher, Param)

public:
    // The stamp of a disabled watcher: nothing is newer.
    static constexpr quint64 disabledStamp = ~quint64(0);

    Watcher(Param* parent, const QString& name);
    ~Watcher() override;

    // Watching again from that stamp on; the all-ones stamp disables.
    void rearm(quint64 stamp);
    void disable();
    // Whether a notification got through since the last rearm.
    bool modified() const { return m_modified; }

    // Param
    bool isEnabled(const Param* child = nullptr) const override;
    QVariant value() const override;
    void notifyDependencyAffected(const Param* dependency) override;
    void commit() override;
    QDomElement toElement(ParamDoc& document) const override;

private:
    bool m_modified = false;
};

} // namespace zor::param

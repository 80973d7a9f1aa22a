#pragma once

#include "param/Breaker.h"

#include <QHash>
#include <QString>

#include <memory>

namespace zor::param {

// A breaker that trips only when the text of one of its leaf dependencies differs from the text recorded at its
// last reset. It starts tripped, so it is armed by its consumer's first reset.
class ValueChangedBreaker : public Breaker
{
    ZOR_PARAM_TYPE_NAMES(ValueChangedBreaker, Breaker)

public:
    using Snapshot = QHash<const Param*, QString>;
    using Breaker::setValue;

    ValueChangedBreaker(Param* parent, const QString& name);
    ~ValueChangedBreaker() override;

    // A reset records the texts of the current dependencies (adding to what it holds); tripping forgets them.
    bool setValue(const TType& value) override;

    // Param
    void notifyDependencyAffected(const Param* dependency) override;

private:
    // A leaf dependency's value text; a null text for anything else, which therefore never trips it.
    static void snapshotDependencies(const Param* of, Snapshot& into);

    std::unique_ptr<Snapshot> m_snapshot;
};

} // namespace zor::param

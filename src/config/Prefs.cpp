/*
 * Gives the application's own preferences their starting values and publishes the finished object
 * as the shared instance.
 */
#include "config/Prefs.h"

#include "param/Transaction.h"

namespace zor::config {

void Prefs::AScanDisplayRange::fromElement(const QDomElement& /*element*/) {}

Prefs::Prefs(param::Param* parent, const QString& name)
    : param::Prefs(parent, name)
    , halfSkip(this, QStringLiteral("halfSkip"), BaseType<unsigned int>(1))
    , nbBounceMax(this, QStringLiteral("nbBounceMax"), BaseType<unsigned int>(30))
    , aScanDisplayRange(this, QStringLiteral("aScanDisplayRange"))
{}

Prefs::~Prefs() = default;

Prefs* Prefs::createInstance(param::Param* parent, const QString& name)
{
    param::Transaction guard;
    auto* prefs = new Prefs(parent, name);
    // Registration follows construction, so halfSkip already holds 1 and nbBounceMax 30 when the
    // instance is set.
    setInstance(prefs);
    return prefs;
}

} // namespace zor::config

/*
 * Keeps a table from class names to creator functions behind a mutex and builds parameters from
 * it. registerClass fills the table, and newInstance looks a creator up and then calls it.
 * FactoryT supplies one such table for each base class, and the two instances at the end are built
 * during static initialisation.
 */
#include "param/Factory.h"

#include "param/FactoryT.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "ptwutils/lib/Exception.h"

#include <QHash>

#include <mutex>

namespace zor::param {

struct Factory::Private
{
    mutable std::mutex mutex;
    QHash<QString, Creator> registry;
    QString name;
};

Factory::Factory(const QString& name)
    : d(std::make_unique<Private>())
{
    d->name = name;
}

Factory::~Factory() = default;

void Factory::registerClass(const QString& className, Creator creator)
{
    const std::lock_guard locker(d->mutex);
    // Checked first because QHash::insert would silently replace the creator already there.
    if (d->registry.contains(className))
        throw Exception(QStringLiteral("ParamFactory::Register<") + className +
                            QStringLiteral(">(), class name already registered."),
                        3);
    d->registry.insert(className, creator);
}

Param* Factory::newInstance(Param* parent, const QString& name, const QString& className)
{
    // Carries the creator out of the locked block: std::mutex is not recursive, so a creator that
    // used this factory again would block itself if it were called inside.
    Creator found = nullptr;
    {
        const std::lock_guard locker(d->mutex);
        if (!d->registry.isEmpty())
            found = d->registry.value(className, nullptr);
    }
    if (found)
        return found(parent, name);
    // One multi-argument fill, so that markers inside the names are not expanded again.
    throw Exception(QStringLiteral("FactoryT<%4>::newInstance(parent:%1, new object name:%2, class: %3) no such class "
                                   "\"%3\"\nERROR: Make sure class %3 is registered with the param factory during "
                                   "your module init (ex: Config::Init())")
                        .arg(parent ? parent->objectName() : QStringLiteral("no parent"),
                             name.isNull() ? QStringLiteral("unnamed") : name, className, d->name),
                    5);
}

Factory::Creator Factory::creator(const QString& className) const
{
    const std::lock_guard locker(d->mutex);
    if (d->registry.isEmpty())
        return nullptr;
    return d->registry.value(className, nullptr);
}

QString Factory::name() const
{
    // Needs no lock, as the name is set in the constructor and not changed afterwards.
    return d->name;
}

namespace {
// The default factory and the plain list's factory exist before main.
[[maybe_unused]] const Factory* const defaultFactory = &FactoryT<Param>::instance();
[[maybe_unused]] const Factory* const listFactory = &FactoryT<ParamList>::instance();
} // namespace

} // namespace zor::param

/*
 * Builds the leaves of one storage medium and derives a low space flag from the free space.
 * LowDiskSpace depends on the available leaf, and recalculate() compares that leaf's value with
 * lowSpaceLimit and stores the outcome. The size and mount leaves take no part in it.
 */
#include "device/Storage.h"

#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::device {

using param::LeafT;

Storage::Storage(param::Param* parent, const QString& name, const QString& uiName, bool flag)
    : Param(parent, name)
    , m_flag(flag)
{
    available = new LeafT<datatype::DataSize>(this, QStringLiteral("available"), datatype::DataSize(0), true);
    size = new LeafT<datatype::DataSize>(this, QStringLiteral("size"), datatype::DataSize(0), true);
    isReadOnly = new LeafT<BaseType<bool>>(this, QStringLiteral("isReadOnly"), false);
    isMounted = new LeafT<BaseType<bool>>(this, QStringLiteral("isMounted"), false);
    mountPoint = new LeafT<BaseType<QString>>(this, QStringLiteral("mountPoint"));
    // Created after available, because its constructor adds a dependency on that leaf.
    lowDiskSpace = new LowDiskSpace(this, QStringLiteral("lowDiskSpace"));
    setUiName(uiName);
}

Storage::LowDiskSpace::LowDiskSpace(Storage* parent, const QString& name)
    : LeafOutput<BaseType<bool>>(parent, name)
    , m_storage(parent)
{
    // Without this a change of the free space would leave the stored flag as it was.
    addDependency(parent->available);
}

bool Storage::LowDiskSpace::recalculate() const
{
    param::Transaction guard;
    // Exactly 104857600 free bytes is not low, 104857599 is.
    const double free = m_storage->available->get().value();
    // A value that does not compare (NaN) is not low.
    storedValue() = BaseType<bool>(free < lowSpaceLimit);
    return true;
}

QString Storage::LowDiskSpace::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::LowDiskSpace", "Low Disk Space");
}

QString Storage::LowDiskSpace::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::LowDiskSpace", "Low Space");
}

QString Storage::LowDiskSpace::helpString() const
{
    return QCoreApplication::translate("Parameter::LowDiskSpace",
                                       "Whether or not the storage device is running low on disk space.");
}

} // namespace zor::device

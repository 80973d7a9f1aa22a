#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafT.h"
#include "param/Param.h"
#include "param/list/ParamListT.h"

#include <QString>

namespace zor::device {

// A storage medium of a device with its free space.
class Storage : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::Storage, zor::param::Param)

public:
    class LowDiskSpace;

    // Below this many free bytes a medium counts as low on space (100 MiB).
    static constexpr double lowSpaceLimit = 104857600.0;

    Storage(param::Param* parent, const QString& name, const QString& uiName, bool flag);

    param::LeafT<datatype::DataSize>* available;
    param::LeafT<datatype::DataSize>* size;
    param::LeafT<BaseType<bool>>* isReadOnly;
    param::LeafT<BaseType<bool>>* isMounted;
    param::LeafT<BaseType<QString>>* mountPoint;
    LowDiskSpace* lowDiskSpace;

private:
    QString m_text;
    bool m_flag;
};

class Storage::LowDiskSpace : public param::LeafOutput<BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::Storage::LowDiskSpace, zor::param::LeafOutput<zor::BaseType<bool>>)

public:
    LowDiskSpace(Storage* parent, const QString& name);
    bool recalculate() const override;
    QString uiNameShort() const override;
    QString uiNameLong() const override;
    QString helpString() const override;

private:
    Storage* m_storage;
};

} // namespace zor::device

namespace zor::param {
// Storage items are built directly, never by class name.
template <>
struct ElementHasFactory<device::Storage> : std::false_type
{
};
} // namespace zor::param

#include "param/enums/EnumVariant.h"

#include "param/enums/EnumRegistry.h"

#include <QCoreApplication>
#include <QMetaType>

#include <cstring>

namespace zor {

EnumVariant::EnumVariant(const QVariant& variant)
    : typeId(variant.userType())
{
    if (variant.type() != QVariant::UserType || !EnumRegistry::contains(typeId))
        return;
    // Registered enumerations are held as a signed 32-bit integer; an entry for a type of another size has no value.
    if (QMetaType::sizeOf(typeId) == int(sizeof(qint32)))
        std::memcpy(&value, variant.constData(), sizeof(qint32));
}

bool EnumVariant::isValid() const
{
    const QStringList* names = EnumRegistry::strings(typeId);
    return names && value >= 0 && value < names->size();
}

const QString& EnumVariant::name() const
{
    static const QString none;
    if (!isValid())
        return none;
    return EnumRegistry::strings(typeId)->at(value);
}

QString EnumVariant::translatedName() const
{
    return QCoreApplication::translate("List_Member", name().toUtf8().constData());
}

} // namespace zor

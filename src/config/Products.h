#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// The built-in target-product profiles: small INI texts under ":/products", read once per process and cached.
namespace zor::products {

using ProfileMap = QHash<QString, QVariant>;

// The identifier of the product that new configurations target.
extern const QString defaultId;

// The key/value map of a profile text; throws "Missing ] at line %1." or "Missing = at line %1.".
ProfileMap parse(const QByteArray& bytes);
// Reads and parses a whole file; every failure comes wrapped in "Error reading product file %1, %2".
ProfileMap load(const QString& path);
// Whether the identifier names a built-in profile. Only those ever reach a resource path.
bool exists(const QString& id);
// The cached map of a built-in profile, read on first use; valid until the program ends. Any thread.
const ProfileMap& settings(const QString& id);
// The identifiers of the built-in profiles, in the order of the resource folder.
QStringList availableIds();

// Keys of the default product's profile, empty when absent.
QString uiName();
QString vendorName();
QString applicationName();
QString supportAddress();
QString salesAddress();

// The conversions every reader of a profile value applies.
int toNumber(const QVariant& value);
bool toYesNo(const QVariant& value);

} // namespace zor::products

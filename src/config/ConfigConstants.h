#pragma once

#include <QString>

// Names shared by the configuration library.
namespace zor::config {

// The attribute that carries a parameter class's version in parameter XML.
inline const QString versionAttributeName = QStringLiteral("ver");
// The product that a configuration saved before class version 2 was made for.
inline const QString legacyProductId = QStringLiteral("arvix1664");

} // namespace zor::config

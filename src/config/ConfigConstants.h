#pragma once

#include <QString>

// Names shared by the configuration library.
namespace zor::config {

// The attribute that carries a parameter class's version in parameter XML.
inline const QString versionAttributeName = QStringLiteral("ver");
// The root of the parameter tree and its three branches.
inline const QString rootName = QStringLiteral("System");
inline const QString filesBranchName = QStringLiteral("files");
inline const QString devBranchName = QStringLiteral("dev");
inline const QString prefsBranchName = QStringLiteral("prefs");
// The product that a configuration saved before class version 2 was made for.
inline const QString legacyProductId = QStringLiteral("arvix1664");

} // namespace zor::config

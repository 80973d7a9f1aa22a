#pragma once

#include <QDomElement>

namespace zor::config {

// A copy of an older version's element in which the stored value `from` reads `to`; any other value is kept.
QDomElement withStoredValueRenamed(const QDomElement& element, const QString& from, const QString& to);

} // namespace zor::config

#pragma once

#include <QString>

namespace zor::param {
class Param;
}

namespace zor::gui {

// The help page of a settings row, made from its parameter: its name and help text, what it belongs to, its unit,
// its range or choices and its default, and the settings page that shows it. The build writes one for every row of
// the settings pages; a row that reaches no written page gets this one. Call inside a parameter transaction.
QString helpPageHtml(const param::Param* row, const QString& category);

} // namespace zor::gui

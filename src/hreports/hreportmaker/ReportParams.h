#pragma once

#include <QString>

#include <initializer_list>

#include "hreports/hreportmaker/ReportRow.h"

class QBrush;

namespace zor::param {
class Param;
}

// Reading the parameters of the report's tables by their key under their owner.
namespace zor::report {

// Report texts in their translation contexts.
QString reportMsg(const char* text);
QString makerText(const char* text);
// The fills of a table's header cells and of its other cells.
const QBrush& headerBrush();
const QBrush& cellBrush();

// The leaf through which the parameter shows its value in the user's units, or the parameter itself.
param::Param* uiParam(param::Param* parameter);
// The owner's child of that key, as its UI leaf; ChildNotFoundException when there is none.
param::Param* key(param::Param* owner, const char* name);
// The value of a leaf as a number (an enumeration's value); 0 for what is not a leaf.
int intValue(param::Param* parameter);
bool boolValue(param::Param* parameter);
// One row with an empty label for each key, in order.
void addKeyRows(ReportTable* table, param::Param* owner, std::initializer_list<const char*> keys);

} // namespace zor::report

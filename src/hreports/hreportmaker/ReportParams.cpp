/*
 * Looks up report parameters by key and turns them into numbers, flags and table rows, telling
 * leaves from other parameters by dynamic_cast, so that a null or a parameter that is no leaf
 * gives 0, false or itself.
 */
#include "hreports/hreportmaker/ReportParams.h"

#include "hreports/hreportmaker/HReportMaker.h"
#include "param/Param.h"
#include "param/enums/EnumVariant.h"
#include "param/leaf/Leaf.h"

#include <QCoreApplication>

namespace zor::report {

QString reportMsg(const char* text)
{
    return QCoreApplication::translate("ReportMsg", text);
}

QString makerText(const char* text)
{
    return QCoreApplication::translate("HReportMaker", text);
}

param::Param* uiParam(param::Param* parameter)
{
    auto* leaf = dynamic_cast<param::Leaf*>(parameter);
    return leaf ? leaf->uiLeaf() : parameter;
}

param::Param* key(param::Param* owner, const char* name)
{
    return uiParam((*owner)[QLatin1String(name)]);
}

int intValue(param::Param* parameter)
{
    auto* leaf = dynamic_cast<param::Leaf*>(parameter);
    if (!leaf)
        return 0;
    const QVariant value = leaf->value();
    // The enumeration is tried first; another value goes through toInt(), which gives 0 for what
    // does not convert.
    const EnumVariant asEnum(value);
    return asEnum.isValid() ? int(asEnum.value) : value.toInt();
}

bool boolValue(param::Param* parameter)
{
    auto* leaf = dynamic_cast<param::Leaf*>(parameter);
    return leaf && leaf->value().toBool();
}

void addKeyRows(ReportTable* table, param::Param* owner, std::initializer_list<const char*> keys)
{
    // A missing key throws out of the loop, with the rows of the keys before it already in the
    // table.
    for (const char* name : keys)
        HReportMaker::addRow(table, QString(), key(owner, name));
}

} // namespace zor::report

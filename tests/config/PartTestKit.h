#pragma once

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/part/Part.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

namespace zor::config::test {

// An open file whose changes are checked, as while the user edits it.
class CheckedFile : public OpenFile
{
public:
    explicit CheckedFile(const QString& name = QStringLiteral("file1"))
        : OpenFile(name, QString())
    {
        setChecks(*file, true);
    }
};

// The keys of a parameter's children without the watchers and display-unit companions.
inline QStringList keysOf(const param::Param& param)
{
    QStringList names;
    for (const param::Param* child : param.children()) {
        if (!child->objectName().startsWith(QLatin1String("inputWatcher_")) &&
            !child->objectName().endsWith(QLatin1String("_ui")))
            names << child->objectName();
    }
    return names;
}

// Replaces the part's weld by one of that class and commits; false when the change is refused.
inline bool setWeldClass(Part& part, const QString& className)
{
    param::Transaction guard;
    part.weldHolder->replaceChild(part.weld(), className);
    return guard.validateAndCommitOrCancel();
}

// A document holding the text as its one element.
inline param::ParamDoc documentOf(const QString& xml)
{
    param::ParamDoc doc;
    doc.setContent(xml);
    return doc;
}

// The part's own element after a normal save.
inline QDomElement savedElement(const Part& part, param::ParamDoc& doc)
{
    param::Transaction guard;
    doc = param::ParamDoc(&part, param::ParamDoc::normal);
    return doc.documentElement();
}

} // namespace zor::config::test

#include "commonUI/menubuilder/MenuBuilder.h"

#include "config/file/File.h"
#include "param/leaf/MenuCategory.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QSettings>

QString MenuBuilder::addCategory(const QString& fileId, const QString& pageId, const QString& title, bool defaultOpen)
{
    zor::param::Transaction guard;
    try {
        zor::param::Param* root = zor::param::System::instance();
        auto* file = dynamic_cast<zor::config::File*>((*(*root)[QStringLiteral("files")])[fileId]);
        if (!file)
            return pageId;
        zor::param::ParamList& misc = file->misc();
        // An existing category keeps its title and its state.
        if (misc.findChild(pageId))
            return pageId;
        misc.beginModifyChildren();
        auto* category = new zor::param::MenuCategory(&misc, pageId, title, false);
        const bool open = QSettings().value(zor::param::MenuCategory::settingsKey(pageId), defaultOpen).toBool();
        // The category's own setter: nothing when locked, and the state is written back only when it changed.
        category->setValue(zor::param::MenuCategory::TType(open));
        misc.endModifyChildren();
    } catch (const zor::Exception&) {
        // No such file: no category, and the page's top-level entry simply does not resolve.
    }
    return pageId;
}

QString MenuBuilder::filled(const QString& entry, const QStringList& values)
{
    QString out;
    out.reserve(entry.size());
    for (int i = 0; i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (c == QLatin1Char('%') && i + 1 < entry.size() && entry.at(i + 1).isDigit()) {
            int j = i + 1;
            int number = 0;
            while (j < entry.size() && entry.at(j).isDigit() && number < 1000)
                number = number * 10 + entry.at(j++).digitValue();
            if (number >= 1 && number <= values.size()) {
                out += values.at(number - 1);
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QStringList MenuBuilder::filled(const QStringList& entries, const QStringList& values)
{
    QStringList out;
    out.reserve(entries.size());
    for (const QString& entry : entries)
        out << filled(entry, values);
    return out;
}

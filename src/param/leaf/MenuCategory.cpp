#include "param/leaf/MenuCategory.h"

#include "param/Transaction.h"

#include <QCoreApplication>
#include <QSettings>

namespace zor::param {

MenuCategory::MenuCategory(Param* parent, const QString& name, const QString& title, bool value)
    : LeafInput<BaseType<bool>>(parent, name, TType(value), false)
    , m_title(title)
{}

MenuCategory::~MenuCategory() = default;

QString MenuCategory::settingsKey(const QString& name)
{
    return QStringLiteral("menuStates/") + name;
}

QString MenuCategory::uiNameShort() const
{
    return QCoreApplication::translate("Menu_Category", m_title.toUtf8().constData());
}

Param::WidgetProps MenuCategory::widgetProperties() const
{
    return Param::WidgetProps(Param::WP_UNLOCKED | Param::WP_SHORTMENU_VISIBLE | Param::WP_MENU_CATEGORY);
}

bool MenuCategory::setValue(const TType& value)
{
    bool changed = false;
    QVariant stored;
    {
        Transaction guard;
        changed = LeafT<TType>::setValue(value);
        if (changed)
            stored = this->value();
    }
    // A page opened as the settings have it writes nothing: each write syncs the whole settings file to disk, and a
    // file's tool pages open dozens of categories.
    if (changed) {
        QSettings settings;
        const QString key = settingsKey(objectName());
        if (settings.value(key) != stored)
            settings.setValue(key, stored);
    }
    return changed;
}

} // namespace zor::param

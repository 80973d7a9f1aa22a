#pragma once

#include "param/value/BaseType.h"
#include "param/leaf/LeafInput.h"

namespace zor::param {

// The boolean leaf of one settings page: its value says whether the page is open, and every change of it is
// remembered in the per-user settings under "menuStates/" and the leaf's name, so that it survives a restart.
class MenuCategory : public LeafInput<BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(MenuCategory, LeafInput<BaseType<bool>>)

public:
    using LeafT<TType>::setValue;

    MenuCategory(Param* parent, const QString& name, const QString& title, bool value = false);
    ~MenuCategory() override;

    static QString settingsKey(const QString& name);

    QString title() const { return m_title; }
    QString uiNameShort() const override;
    Param::WidgetProps widgetProperties() const override;
    bool setValue(const TType& value) override;

private:
    QString m_title;
    QString m_second;
};

} // namespace zor::param

#pragma once

#include "param/leaf/LeafInput.h"
#include "param/Param.h"

namespace zor::session {

// The common base of the option groups of the 2D and 3D view models.
class ViewOptions : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(ViewOptions, param::Param)

public:
    template <class T>
    class LeafOption;

    ViewOptions(param::Param* parent, const QString& name);
    ~ViewOptions() override;
};

// A stored option of a view. The view layer switches it off where it means nothing for the kind of view; a
// switched-off option is hidden, cannot be edited and is neither written to nor read from ordinary documents.
template <class T>
class ViewOptions::LeafOption : public param::LeafInput<T>
{
    ZOR_PARAM_TYPE_NAMES(ViewOptions::LeafOption<T>, param::LeafInput<T>)

public:
    using TType = T;
    using param::LeafInput<T>::setValue;

    LeafOption(param::Param* parent, const QString& name, const TType& initial = TType())
        : param::LeafInput<T>(parent, name, initial, param::hasDisplayCompanion<T>)
    {}
    ~LeafOption() override = default;

    // The switch alone decides, whatever the parent or the locks say.
    bool isEnabled(const param::Param* /*child*/ = nullptr) const override { return enabled; }
    bool isUiEnabled() const override { return enabled; }
    QString contentsPrefix() const override
    {
        return QStringLiteral("LeafOption:") + param::LeafInput<T>::contentsPrefix();
    }

    bool optionEnabled() const { return enabled; }
    // The dependents hear of a change; no new stamp. Inside the transaction.
    void setEnabled(bool on)
    {
        if (on == enabled)
            return;
        enabled = on;
        this->markAffected(false);
    }

    bool enabled = true;
};

} // namespace zor::session

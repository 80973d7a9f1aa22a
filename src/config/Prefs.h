#pragma once

#include "param/LeafInput.h"
#include "param/LeafRTInput.h"
#include "param/LeafTEnum.h"
#include "param/Prefs.h"

namespace zor::config {

// The application's preferences: the parameter core's general settings followed by the application's own.
class Prefs : public param::Prefs
{
    ZOR_PARAM_TYPE_NAMES(Prefs, param::Prefs)

public:
    // How many half skips the overlays draw.
    class OverlayNbSkips : public param::LeafInput<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::OverlayNbSkips, param::LeafInput<BaseType<unsigned int>>)

    public:
        using LeafInput::LeafInput;
    };

    // The largest number of bounces followed.
    class BounceNbSkips : public param::LeafInput<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::BounceNbSkips, param::LeafInput<BaseType<unsigned int>>)

    public:
        using LeafInput::LeafInput;
    };

    // The amplitude range of the A-scan display; run-time only, and a stored element never sets it.
    class AScanDisplayRange : public param::LeafRTInput<param::EnumValueOf<enums::Prefs::AScanDisplayRange>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AScanDisplayRange,
                             param::LeafRTInput<param::EnumValueOf<enums::Prefs::AScanDisplayRange>>)

    public:
        using LeafRTInput::LeafRTInput;

        void fromElement(const QDomElement& element) override;
    };

    Prefs(param::Param* parent, const QString& name);
    ~Prefs() override;

    // Builds the preferences inside a transaction and records them as the process-wide instance.
    static Prefs* createInstance(param::Param* parent, const QString& name);

    OverlayNbSkips halfSkip;
    BounceNbSkips nbBounceMax;
    AScanDisplayRange aScanDisplayRange;
};

} // namespace zor::config

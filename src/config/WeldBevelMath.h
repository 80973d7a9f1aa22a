#pragma once

#include "config/ParamClassTexts.h"
#include "param/LeafOutput.h"
#include "param/MeasuredTypes.h"
#include "param/Param.h"

#include <QCoreApplication>
#include <QString>

namespace zor::config {

class Weld;

// The computations and small steps that the weld kinds share: the part's thickness, bevel heights, root faces.
namespace weldbevel {

// The widget flags of every weld leaf.
constexpr int leafFlags = param::Param::WP_SHORTMENU_VISIBLE | param::Param::WP_ANALYSISMODE_ENABLED;

// The thickness of the part that holds the weld; logs the internal error and answers false when there is none.
bool partThickness(const Weld& weld, const char* where, double& thickness);

// Makes the output follow the thickness of the part that holds the weld; logs the internal error when there is none.
void watchThickness(param::LeafOutput<datatype::Length>& output, const Weld& weld, const char* where);

// The height of a straight bevel; the tangent in single precision, as the stored heights were always computed.
double straightBevelHeight(double width, double rootGap, double angle);

// What remains of the thickness between a top and a bottom bevel; false (logged) when the weld has no part.
bool rootFace(const Weld& weld, const char* where, const param::LeafOutput<datatype::Length>& top,
              const param::LeafOutput<datatype::Length>& bottom, double& face);

// 2 when the face is out of its range; otherwise 0, the advice (translated in the context) added to a non-null reason.
int validateRootFace(const param::LeafOutput<datatype::Length>& face, QString& reason, const char* context,
                     const char* advice);

template <class L>
void copyValue(L& target, const L& source)
{
    target.setValue(source.get());
}

// The right straight bevel follows the left one.
template <class B>
void copyStraightBevel(B& target, const B& source)
{
    copyValue(target.width, source.width);
    copyValue(target.angle, source.angle);
}

// The right curved bevel is the left one's mirror image in its own frame: the X offset keeps its sign.
template <class B>
void copyCurveBevel(B& target, const B& source)
{
    copyValue(target.width, source.width);
    copyValue(target.offset, source.offset);
    copyValue(target.offsetX, source.offsetX);
    copyValue(target.radius, source.radius);
}

} // namespace weldbevel
} // namespace zor::config

// Defines the root gap and the bevel location of a double weld kind, the same in all of them.
#define ZOR_WELD_ROOT_GAP_AND_LOCATION_DEFINE(WeldClass, BevelClass)                                                   \
    WeldClass::RootGap::RootGap(Weld* weld, const QString& name)                                                       \
        : LeafInput(weld, name, ::zor::datatype::Length(0), true)                                                      \
    {                                                                                                                  \
        setValue(defaultValue());                                                                                      \
    }                                                                                                                  \
    WeldClass::RootGap::~RootGap() = default;                                                                          \
    ZOR_PARAM_CLASS_TEXTS_DEFINE(WeldClass::RootGap, "Parameter::RootGap", "Root Gap", "Root Gap",                     \
                                 "Root gap distance.", "help/en/part_weld_root_gap.html",                              \
                                 ::zor::config::weldbevel::leafFlags)                                                  \
    ::zor::datatype::Length WeldClass::RootGap::defaultValue() const                                                   \
    {                                                                                                                  \
        return ::zor::datatype::Length(2);                                                                             \
    }                                                                                                                  \
    ::zor::datatype::Length WeldClass::RootGap::max() const                                                            \
    {                                                                                                                  \
        return ::zor::datatype::Length(10000);                                                                         \
    }                                                                                                                  \
    ::zor::datatype::Length WeldClass::RootGap::step() const                                                           \
    {                                                                                                                  \
        return ::zor::datatype::Length(0.5);                                                                           \
    }                                                                                                                  \
    WeldClass::BevelClass::Location::~Location() = default;                                                            \
    QString WeldClass::BevelClass::Location::uiNameShort() const                                                       \
    {                                                                                                                  \
        return QCoreApplication::translate("Parameter::Location", "Location");                                         \
    }                                                                                                                  \
    QString WeldClass::BevelClass::Location::uiNameLong() const                                                        \
    {                                                                                                                  \
        return QCoreApplication::translate("Parameter::Location", "Bevel Location");                                   \
    }                                                                                                                  \
    QString WeldClass::BevelClass::Location::helpString() const                                                        \
    {                                                                                                                  \
        return QCoreApplication::translate("Parameter::Location", "Location of the bevel.");                           \
    }                                                                                                                  \
    bool WeldClass::BevelClass::Location::isShown() const                                                              \
    {                                                                                                                  \
        return false;                                                                                                  \
    }

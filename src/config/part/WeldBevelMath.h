#pragma once

#include "config/ParamClassTexts.h"
#include "param/leaf/LeafOutput.h"
#include "param/value/MeasuredTypes.h"
#include "param/Param.h"
#include "param/Transaction.h"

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

// Defines the root faces and the widths across the groove of a double weld kind, the same in all of them. The root
// faces have no display companion: its own range check would report the generic text before the root face's own.
// Their advice keeps the translation context it always had.
#define ZOR_WELD_FACES_AND_WIDTHS_DEFINE(WeldClass)                                                                    \
    WeldClass::RootFaceLeft::RootFaceLeft(WeldClass* weld, const QString& name)                                        \
        : LeafOutput(weld, name, false)                                                                                \
        , m_weld(weld)                                                                                                 \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        addInput(&weld->topLeftBevel.height);                                                                          \
        addInput(&weld->bottomLeftBevel.height);                                                                       \
        ::zor::config::weldbevel::watchThickness(*this, *weld, #WeldClass "::RootFaceLeft::ctor");                     \
    }                                                                                                                  \
    WeldClass::RootFaceLeft::~RootFaceLeft() = default;                                                                \
    ZOR_PARAM_CLASS_TEXTS_DEFINE(WeldClass::RootFaceLeft, "Parameter::RootFaceLeft", "Face Left", "Root Face Left",    \
                                 "Length of root face left.", "help/en/part_weld_root_face_left_right.html",           \
                                 ::zor::config::weldbevel::leafFlags)                                                  \
    ::zor::datatype::Length WeldClass::RootFaceLeft::step() const                                                      \
    {                                                                                                                  \
        return ::zor::datatype::Length(0.5);                                                                           \
    }                                                                                                                  \
    bool WeldClass::RootFaceLeft::recalculate() const                                                                  \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        double face = 0.0;                                                                                             \
        if (!::zor::config::weldbevel::rootFace(*m_weld, #WeldClass "::RootFaceLeft::recalculate",                     \
                                                m_weld->topLeftBevel.height, m_weld->bottomLeftBevel.height, face))    \
            return false;                                                                                              \
        storedValue() = ::zor::datatype::Length(face);                                                                 \
        return true;                                                                                                   \
    }                                                                                                                  \
    int WeldClass::RootFaceLeft::validate(QString& reason) const                                                       \
    {                                                                                                                  \
        return ::zor::config::weldbevel::validateRootFace(                                                             \
            *this, reason, "WeldAsymetricalDoubleV::RootFaceLeft",                                                     \
            QT_TRANSLATE_NOOP("WeldAsymetricalDoubleV::RootFaceLeft",                                                  \
                              "Root face left cannot be smaller than 0. Increase Part Thickness or "                   \
                              "reduce Bottom/Top left bevel height."));                                                \
    }                                                                                                                  \
    WeldClass::RootFaceRight::RootFaceRight(WeldClass* weld, const QString& name)                                      \
        : LeafOutput(weld, name, false)                                                                                \
        , m_weld(weld)                                                                                                 \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        addInput(&weld->topRightBevel.height);                                                                         \
        addInput(&weld->bottomRightBevel.height);                                                                      \
        ::zor::config::weldbevel::watchThickness(*this, *weld, #WeldClass "::RootFaceRight::ctor");                    \
    }                                                                                                                  \
    WeldClass::RootFaceRight::~RootFaceRight() = default;                                                              \
    ZOR_PARAM_CLASS_TEXTS_DEFINE(WeldClass::RootFaceRight, "Parameter::RootFaceRight", "Face Right",                   \
                                 "Root Face Right", "Length of root face right.",                                      \
                                 "help/en/part_weld_root_face_left_right.html", ::zor::config::weldbevel::leafFlags)   \
    ::zor::datatype::Length WeldClass::RootFaceRight::step() const                                                     \
    {                                                                                                                  \
        return ::zor::datatype::Length(0.5);                                                                           \
    }                                                                                                                  \
    bool WeldClass::RootFaceRight::recalculate() const                                                                 \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        double face = 0.0;                                                                                             \
        if (!::zor::config::weldbevel::rootFace(*m_weld, #WeldClass "::RootFaceRight::recalculate",                    \
                                                m_weld->topRightBevel.height, m_weld->bottomRightBevel.height, face))  \
            return false;                                                                                              \
        storedValue() = ::zor::datatype::Length(face);                                                                 \
        return true;                                                                                                   \
    }                                                                                                                  \
    int WeldClass::RootFaceRight::validate(QString& reason) const                                                      \
    {                                                                                                                  \
        return ::zor::config::weldbevel::validateRootFace(                                                             \
            *this, reason, "WeldAsymetricalDoubleV::RootFaceRight",                                                    \
            QT_TRANSLATE_NOOP("WeldAsymetricalDoubleV::RootFaceRight",                                                 \
                              "Root face right cannot be smaller than 0. Increase Part Thickness or "                  \
                              "reduce Bottom/Top right bevel height."));                                               \
    }                                                                                                                  \
    WeldClass::TopBevelWidth::TopBevelWidth(WeldClass* weld, const QString& name)                                      \
        : LeafOutput(weld, name, true)                                                                                 \
        , m_weld(weld)                                                                                                 \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        addInput(&weld->topLeftBevel.width);                                                                           \
        addInput(&weld->topRightBevel.width);                                                                          \
    }                                                                                                                  \
    WeldClass::TopBevelWidth::~TopBevelWidth() = default;                                                              \
    ZOR_PARAM_CLASS_TEXTS_DEFINE(WeldClass::TopBevelWidth, "Parameter::TopBevelWidth", "Top Bevel Width",              \
                                 "Top Bevel Width",                                                                    \
                                 "Length of top bevel from one side to the other, including the gap.",                 \
                                 "help/en/part_weld_bevel_width.html", ::zor::config::weldbevel::leafFlags)            \
    ::zor::datatype::Length WeldClass::TopBevelWidth::step() const                                                     \
    {                                                                                                                  \
        return ::zor::datatype::Length(0.5);                                                                           \
    }                                                                                                                  \
    bool WeldClass::TopBevelWidth::recalculate() const                                                                 \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        storedValue() = ::zor::datatype::Length(m_weld->topLeftBevel.width.get().value() +                             \
                                                m_weld->topRightBevel.width.get().value());                            \
        return true;                                                                                                   \
    }                                                                                                                  \
    WeldClass::BottomBevelWidth::BottomBevelWidth(WeldClass* weld, const QString& name)                                \
        : LeafOutput(weld, name, true)                                                                                 \
        , m_weld(weld)                                                                                                 \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        addInput(&weld->bottomLeftBevel.width);                                                                        \
        addInput(&weld->bottomRightBevel.width);                                                                       \
    }                                                                                                                  \
    WeldClass::BottomBevelWidth::~BottomBevelWidth() = default;                                                        \
    ZOR_PARAM_CLASS_TEXTS_DEFINE(WeldClass::BottomBevelWidth, "Parameter::BottomBevelWidth", "Bottom Bevel Width",     \
                                 "Bottom Bevel Width",                                                                 \
                                 "Length of bottom bevel from one side to the other, including the gap.",              \
                                 "help/en/part_weld_bevel_width.html", ::zor::config::weldbevel::leafFlags)            \
    ::zor::datatype::Length WeldClass::BottomBevelWidth::step() const                                                  \
    {                                                                                                                  \
        return ::zor::datatype::Length(0.5);                                                                           \
    }                                                                                                                  \
    bool WeldClass::BottomBevelWidth::recalculate() const                                                              \
    {                                                                                                                  \
        ::zor::param::Transaction guard;                                                                               \
        storedValue() = ::zor::datatype::Length(m_weld->bottomLeftBevel.width.get().value() +                          \
                                                m_weld->bottomRightBevel.width.get().value());                         \
        return true;                                                                                                   \
    }

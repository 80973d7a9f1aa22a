#pragma once

#include "config/ParamTexts.h"
#include "param/Breaker.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/value/Transform.h"
#include "param/value/TransformStack.h"

#include <type_traits>

class QDomElement;

namespace zor::config {

class Config;

// The texts of an axis's parameter classes: every "%1" names the axis ("Scan" or "Index").
#define ZOR_ENCODER_AXIS_TEXTS                                                                                         \
    QString uiNameShort() const override;                                                                              \
    QString uiNameMedium() const override;                                                                             \
    QString uiNameLong() const override;                                                                               \
    QString helpString() const override;                                                                               \
    QString helpFile() const override;                                                                                 \
    WidgetProps widgetProperties() const override;

using EncoderSetupValue = param::EnumValueOf<enums::Encoder::Setup>;
using EncoderAxisIdValue = param::EnumValueOf<enums::Encoder::AxisId>;
using EncoderTypeValue = param::EnumValueOf<enums::Encoder::Type>;
using EncoderCoverageValue = param::EnumValueOf<enums::Encoder::Coverage>;

// How the frames of a recording are placed: by time, along one encoded scan axis, or on a raster of a scan and an
// index axis; where that area lies on the part; and the frame number of a pair of axis positions.
class EncodersConfig : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(EncodersConfig, param::Param)

public:
    class Name : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::Name, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class Setup : public param::LeafInput<EncoderSetupValue>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::Setup, param::LeafInput<EncoderSetupValue>)

    public:
        using LeafInput::LeafInput;
        ZOR_PARAM_TEXTS_DECLARE

        // "Scan Axis Only" and "Scan & Index Axes" are encoded, "Time Based" is not.
        bool isEncoded() const;

        // Version 1 named "Time Based" "None".
        void fromElement(const QDomElement& element) override;
        unsigned elementVersion() const override;
    };

    // One encoder axis: "scanAxis" (axis 0) or "indexAxis" (axis 1), a regular grid of frames along it.
    class Encoder : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder, param::Param)

    public:
        // A child of an axis: reaches its axis.
        template <class Base>
        class Child : public Base
        {
        public:
            using Base::Base;

            // The value for a reader that holds the lock already: no nested guard unless a recalculation is due.
            typename Base::TType held() const
            {
                if constexpr (std::is_base_of_v<param::LeafOutput<typename Base::TType>, Base>) {
                    if (this->isDirty())
                        return this->get();
                }
                return this->storedValue();
            }

            // A value out of range blocks nothing while the set-up leaves the axis out.
            int validateWhileEnabled(QString& reason) const
            {
                if (!this->isEnabled(nullptr))
                    return 2;
                return Base::validate(reason);
            }
            // The template translated in the context, each "%1" filled with the axis's untranslated name; a text
            // without that place ("Axis ID") is the translation alone.
            QString axisText(const char* context, const char* text) const
            {
                const QString translated = QCoreApplication::translate(context, text);
                if (!translated.contains(QLatin1String("%1")))
                    return translated;
                const auto id = static_cast<enums::Encoder::AxisId::E>(axis().axis());
                return translated.arg(EncoderAxisIdValue(id).toString());
            }

        protected:
            Encoder& axis() const { return *static_cast<Encoder*>(const_cast<Child*>(this)->parentParam()); }
        };

        class Id : public Child<param::LeafOutput<EncoderAxisIdValue>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Id, param::LeafOutput<EncoderAxisIdValue>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS
            bool recalculate() const override;
        };

        class Type : public Child<param::LeafInput<EncoderTypeValue>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Type, param::LeafInput<EncoderTypeValue>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS

            // "Differential" only where the device lists the "DF" encoder signal, "Manual" only on the index axis.
            bool isInRange(const TType& value) const override;
            // Two hardware encoders must be of one kind.
            int validate(QString& reason) const override;
        };

        class Resolution : public Child<param::LeafInput<datatype::TickPerLength>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Resolution, param::LeafInput<datatype::TickPerLength>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS

            // A manual axis has no hardware to set.
            bool isShown() const override;
            int validate(QString& reason) const override;
            int decimals() const override;
            TType defaultValue() const override;
            TType max() const override;
            TType min() const override;
            TType step() const override;
        };

        class AxisName : public Child<param::LeafInput<BaseType<QString>>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::AxisName, param::LeafInput<BaseType<QString>>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS
            ChoiceList enumValues(bool onlyInRange) const override;
        };

        class Start : public Child<param::LeafInput<datatype::Position>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Start, param::LeafInput<datatype::Position>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS
            int validate(QString& reason) const override;
            TType max() const override;
            TType min() const override;
            TType step() const override;
        };

        // Never listed, yet editable: setting it sets the resolution.
        class TickWidth : public Child<param::LeafOutput<datatype::Length>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::TickWidth, param::LeafOutput<datatype::Length>)

        public:
            using Child::Child;
            using LeafOutput::setValue;
            ZOR_ENCODER_AXIS_TEXTS
            bool isShown() const override;
            bool isUiEnabled() const override;
            TType defaultValue() const override;
            TType min() const override;
            TType step() const override;
            bool setValue(const TType& value) override;
            bool recalculate() const override;
        };

        class Step : public Child<param::LeafInput<datatype::Length>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Step, param::LeafInput<datatype::Length>)

        public:
            Step(Encoder* axis, const QString& name);
            ZOR_ENCODER_AXIS_TEXTS
            int validate(QString& reason) const override;
            TType defaultValue() const override;
            TType min() const override;
            TType max() const override;
            TType step() const override;
        };

        class Distance : public Child<param::LeafInput<datatype::Length>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Distance, param::LeafInput<datatype::Length>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS
            int validate(QString& reason) const override;
            TType defaultValue() const override;
            TType max() const override;
            TType step() const override;
            TType min() const override;
        };

        class Coverage : public Child<param::LeafInput<EncoderCoverageValue>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Coverage, param::LeafInput<EncoderCoverageValue>)

        public:
            using Child::Child;
            // The index axis always covers spots.
            bool isEnabled(const Param* child = nullptr) const override;
        };

        class Invert : public Child<param::LeafInput<BaseType<bool>>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Invert, param::LeafInput<BaseType<bool>>)

        public:
            using Child::Child;
            using LeafInput::setValue;
            ZOR_ENCODER_AXIS_TEXTS

            bool isShown() const override;
            // A change makes the session read the set-up again.
            bool setValue(const TType& value) override;
        };

        class FirstFramePos : public Child<param::LeafOutput<datatype::Position>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::FirstFramePos, param::LeafOutput<datatype::Position>)

        public:
            using Child::Child;
            bool recalculate() const override;
        };

        class FrameQty : public Child<param::LeafOutput<BaseType<unsigned int>>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::FrameQty, param::LeafOutput<BaseType<unsigned int>>)

        public:
            using Child::Child;
            bool recalculate() const override;
        };

        // Computed from the grid; setting it sets the distance.
        class Stop : public Child<param::LeafOutput<datatype::Position>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::Stop, param::LeafOutput<datatype::Position>)

        public:
            using Child::Child;
            using LeafOutput::setValue;
            ZOR_ENCODER_AXIS_TEXTS
            bool isUiEnabled() const override;
            int validate(QString& reason) const override;
            TType defaultValue() const override;
            TType max() const override;
            TType min() const override;
            bool setValue(const TType& value) override;
            bool recalculate() const override;
        };

        class ResetPosition : public param::Breaker
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::ResetPosition, param::Breaker)

        public:
            using Breaker::Breaker;

            // Trips when playing or recording starts from anything but a pause.
            void notifyDependencyAffected(const Param* dependency) override;
        };

        class ResetPositionTo : public Child<param::LeafInput<datatype::Position>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::ResetPositionTo, param::LeafInput<datatype::Position>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS

            // A manual index axis has no encoder to reset: disabled, any value accepted.
            bool isEnabled(const Param* child = nullptr) const override;
            int validate(QString& reason) const override;
            // Takes over a start changed after it, and on a manual index axis the start at every reset.
            void notifyDependencyAffected(const Param* dependency) override;
        };

        // A run-time flag whose type path is built on the stored boolean leaf's, as the velocity wizard's current
        // reflector and the encoded file size keep the stored input's level.
        class InCalibration : public Child<param::LeafRTInput<BaseType<bool>>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::InCalibration, param::LeafInput<BaseType<bool>>)

        public:
            using Child::Child;
            QString uiNameShort() const override;
            QString uiNameMedium() const override;
        };

        // The axis speed at which the encoder gives the beam former 162337 ticks per second.
        class EncodingSpeedBFMax : public Child<param::LeafOutput<datatype::Velocity>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::EncodingSpeedBFMax, param::LeafOutput<datatype::Velocity>)

        public:
            using Child::Child;
            ZOR_ENCODER_AXIS_TEXTS
            // An estimate: it never blocks a transaction.
            bool isValid(QString& reason) const override;
            bool recalculate() const override;
        };

        class PhysTolerance : public Child<param::LeafOutput<datatype::Length>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::PhysTolerance, param::LeafOutput<datatype::Length>)

        public:
            using Child::Child;
            bool recalculate() const override;
        };

        class PhysRangeStart : public Child<param::LeafOutput<datatype::Position>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::PhysRangeStart, param::LeafOutput<datatype::Position>)

        public:
            using Child::Child;
            bool recalculate() const override;
        };

        class PhysRangeStop : public Child<param::LeafOutput<datatype::Position>>
        {
            ZOR_PARAM_TYPE_NAMES(EncodersConfig::Encoder::PhysRangeStop, param::LeafOutput<datatype::Position>)

        public:
            using Child::Child;
            bool recalculate() const override;
        };

        Encoder(EncodersConfig* owner, const QString& name, int axis);
        ~Encoder() override;

        int axis() const { return m_axis; }
        bool isIndexAxis() const { return m_axis == enums::Encoder::AxisId::INDEX; }
        EncodersConfig& group() const { return *m_group; }

        // The number of the grid step nearest to the position: within half a step of a frame position, the lower
        // half-step boundary included. 0 for a step of 0 or a position that gives no finite number.
        int stepAt(double position) const;
        double gridPosition(double position) const;
        // Inside the physical range, its upper bound excluded.
        bool isInPhysRange(double position) const;

        // Param
        bool isEnabled(const Param* child = nullptr) const override;
        TypeE type() const override;
        unsigned elementVersion() const override;
        // Versions 1 and 2 lack the reset position and the coverage: both are added on a copy.
        void fromElement(const QDomElement& element) override;
        // While the axis reads its own element: a start read there is not one the reset position follows.
        bool isLoading() const { return m_loading; }

    private:
        const int m_axis;
        EncodersConfig* const m_group;
        bool m_loading = false;

    public:
        Id id;
        Type encoderType;
        Resolution resolution;
        AxisName axisName;
        Start start;
        TickWidth tickWidth;
        Step step;
        Distance distance;
        Coverage coverage;
        Invert invert;
        FirstFramePos firstFramePos;
        FrameQty frameQty;
        Stop stop;
        ResetPosition resetPosition;
        ResetPositionTo resetPositionTo;
        InCalibration inCalibration;
        EncodingSpeedBFMax encodingSpeedBFMax;
        PhysTolerance physTolerance;
        PhysRangeStart physRangeStart;
        PhysRangeStop physRangeStop;
    };

    // The frames of the whole raster.
    class FrameQty : public param::LeafOutput<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::FrameQty, param::LeafOutput<BaseType<unsigned int>>)

    public:
        FrameQty(EncodersConfig* owner, const QString& name);
        bool recalculate() const override;

    private:
        EncodersConfig* m_group;
    };

    class EncAreaCLPos : public param::LeafInput<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::EncAreaCLPos, param::LeafInput<datatype::Position>)

    public:
        using LeafInput::LeafInput;
        ZOR_PARAM_TEXTS_DECLARE
        QString uiNameMedium() const override;
    };

    class EncAreaCLOffset : public param::LeafInput<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::EncAreaCLOffset, param::LeafInput<datatype::Position>)

    public:
        using LeafInput::LeafInput;
        ZOR_PARAM_TEXTS_DECLARE
        QString uiNameMedium() const override;
    };

    // On a pipe only quarter turns are allowed.
    class EncAreaRotation : public param::LeafInput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::EncAreaRotation, param::LeafInput<datatype::Angle>)

    public:
        EncAreaRotation(EncodersConfig* owner, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        QString uiNameMedium() const override;
        TType step() const override;
        TType min() const override;
        TType max() const override;
        bool isInRange(const TType& value) const override;

    private:
        bool onPipe() const;
    };

    class TimedRecording : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::TimedRecording, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
        ZOR_PARAM_TEXTS_DECLARE
        bool isShown() const override;
    };

    class RecordingDuration : public param::LeafInput<datatype::Lapse>
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::RecordingDuration, param::LeafInput<datatype::Lapse>)

    public:
        using LeafInput::LeafInput;
        ZOR_PARAM_TEXTS_DECLARE
        // Microseconds: 10 s by default, from 1 s to one hour in whole seconds.
        int decimals() const override;
        TType defaultValue() const override;
        TType max() const override;
        TType min() const override;
        TType step() const override;
    };

    // The transform that puts an encoder position in front of the encoding-area transform.
    class ContextMatrix : public param::Transform
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::ContextMatrix, param::Transform)

    public:
        using Transform::Transform;
        ~ContextMatrix() override;

        // The encoding-area transform of the matrix's configuration; none off a configuration.
        Transform* parentTransform(param::Context context) const override;
        virtual const Config* config() const = 0;
    };

    class NullContextMatrix : public ContextMatrix
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::NullContextMatrix, ContextMatrix)

    public:
        using ContextMatrix::ContextMatrix;
        bool recalculate() const override;
        const Config* config() const override;
    };

    // A translation by (x, y, 0), outside the tree and owned by its creator: x is the index-axis position, y the
    // scan-axis position.
    class TempContextMatrix : public ContextMatrix
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::TempContextMatrix, ContextMatrix)

    public:
        TempContextMatrix(const Config* config, double x, double y);
        ~TempContextMatrix() override;
        bool recalculate() const override;
        const Config* config() const override;

    private:
        const Config* m_config;
        double m_x;
        double m_y;
    };

    // Places the encoding area on the part: a translation by (offset, position, 0), then the rotation about -Z.
    class EncAreaTransform : public param::Transform
    {
        ZOR_PARAM_TYPE_NAMES(EncodersConfig::EncAreaTransform, param::Transform)

    public:
        EncAreaTransform(EncodersConfig* owner, const QString& name);
        bool recalculate() const override;
        // The head of the configuration's own transform for the context.
        Transform* parentTransform(param::Context context) const override;

    private:
        EncodersConfig* m_group;
    };

    EncodersConfig(param::Param* parent, const QString& key);
    ~EncodersConfig() override;

    Encoder& encoder(bool index) { return index ? indexAxis : scanAxis; }
    const Encoder& encoder(bool index) const { return index ? indexAxis : scanAxis; }

    bool isInArea(double scanPosition, double indexPosition) const;
    // Frames are numbered along the scan axis first; each index step adds the scan axis's frame count. Computed
    // in 64 bits and clamped to the int range.
    int frameIndexAt(double scanPosition, double indexPosition) const;

    // Param
    bool isEnabled(const Param* child = nullptr) const override;
    // Reads the setup before the other children.
    void fromElement(const QDomElement& element) override;
    TypeE type() const override;
    // The context designates a context matrix; none gives "nullCtxMatrix".
    param::TransformStack transform(param::Context context) const override;

    Name name;
    Setup setup;
    Encoder scanAxis;
    Encoder indexAxis;
    FrameQty frameQty;
    EncAreaCLPos encodingAreaCenterLinePosition;
    EncAreaCLOffset encodingAreaCenterLineOffset;
    EncAreaRotation encodingAreaRotation;
    TimedRecording timedRecording;
    RecordingDuration recordingDuration;
    NullContextMatrix nullCtxMatrix;
    EncAreaTransform eaTransform;
};

} // namespace zor::config

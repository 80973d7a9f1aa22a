#pragma once

#include "config/Weld.h"
#include "param/LeafInput.h"
#include "param/LeafOutput.h"
#include "param/LeafTEnum.h"
#include "param/PolyParamHolder.h"

#include <QHash>
#include <QString>

namespace zor::config {

// The inspected part of a configuration: its geometry and the weld that runs through it.
class Part : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(Part, param::Param)

public:
    using VelocityTable = QHash<QString, double>;

    // Default wave velocities (mm/µs), also the "Steel" entries of the material tables.
    static constexpr double defaultLongWaveVelocity = 5.89;
    static constexpr double defaultShearWaveVelocity = 3.24;

    class PartGeometry : public param::LeafInput<param::EnumValueOf<enums::Part::Geometry>>
    {
        ZOR_PARAM_TYPE_NAMES(Part::PartGeometry, param::LeafInput<param::EnumValueOf<enums::Part::Geometry>>)

    public:
        using LeafInput::LeafInput;

        bool isPipe() const;
        bool isPlate() const;
        bool isOutsidePipe() const;
        bool isInsidePipe() const;
    };

    class Diameter : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Part::Diameter, param::LeafInput<datatype::Length>)

    public:
        using LeafInput::LeafInput;
    };

    // Half the diameter.
    class Radius : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Part::Radius, param::LeafOutput<datatype::Length>)

    public:
        Radius(Part* part, const QString& name);

        bool recalculate() const override;

    private:
        Part* m_part;
    };

    Part(param::Param* parent, const QString& name);
    ~Part() override;

    TypeE type() const override;
    unsigned elementVersion() const override;

    Weld* weld() const;

    // Longitudinal and shear velocities of common materials by exact name (31 and 30 entries).
    static const VelocityTable* longWaveVelocities();
    static const VelocityTable* shearWaveVelocities();

    PartGeometry partGeometry;
    Diameter diameter;
    Radius radius;
    param::PolyParamHolder<Weld>* weldHolder;
};

} // namespace zor::config

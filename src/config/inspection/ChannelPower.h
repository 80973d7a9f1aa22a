#pragma once

#include "device/UT.h"
#include "param/leaf/LeafOutput.h"
#include "param/value/MeasuredTypes.h"
#include "param/list/ParamListItemSelection.h"

#include <QPointer>

// The average power that the pulsing of a scan draws from a pulser circuit of the selected device, per channel.
// The scan hands over its inputs by key: its "prf", its transmitting-probe selection "probeNameTx" (whose probe has
// a "pulseWidth"), and, through the configuration's "inspection", the pulser voltage of its technology ("voltagePA"
// or "voltageMono") and the device selection "device". They must exist when the output is built.
class ChannelPower : public zor::param::LeafOutput<zor::datatype::Power>
{
    ZOR_PARAM_TYPE_NAMES(ChannelPower, zor::param::LeafOutput<zor::datatype::Power>)

public:
    using Selection = zor::param::ParamList::ItemSelection;

    ChannelPower(zor::param::Param* scan, const QString& name, bool phasedArray);
    ~ChannelPower() override;

    // (V - drop)^2 x pulse width / (resistance x pulse period); 0 and false without device or probe.
    bool recalculate() const override;

    // The "power" of the selected UT's "pa" circuit for a phased-array scan, of its "ut" circuit otherwise.
    // ChildNotFoundException when no UT is selected.
    virtual zor::device::UT::Power* powerCircuit() const;
    virtual double loadResistance(const zor::device::UT::Power& circuit) const = 0;
    virtual double voltageDrop(const zor::device::UT::Power& circuit) const = 0;

    bool isPhasedArray() const { return m_phasedArray; }
    Selection* deviceSelection() const { return m_deviceSelection.data(); }

protected:
    // The owner's child of that key as the class it is read through; ChildNotFoundException or BadCastException.
    template <class T>
    static T* keyedChild(zor::param::Param* owner, const QString& key)
    {
        zor::param::Param* child = (*owner)[key];
        if (T* cast = dynamic_cast<T*>(child))
            return cast;
        throw zor::param::Param::BadCastExceptionT<T>(child, T::staticTypeName(), owner->path() + QLatin1Char('/'),
                                                      QString());
    }

private:
    bool m_phasedArray;
    QPointer<Selection> m_probeSelection;
    QPointer<Selection> m_deviceSelection;
    zor::param::LeafT<zor::datatype::Frequency>* m_prf;
    zor::param::LeafT<zor::datatype::ElectricPotential>* m_voltage;
};

/*
 * This fixture builds a small parameter tree that scan outputs can be tested against without a
 * full configuration. SetUp creates the device list, the inspection, the probes and the scans in
 * the order in which they refer to each other, and TearDown removes them from the users back to
 * what they use. Tests then add probes and scans or change leaves through the helpers, each change
 * inside a transaction. HOME points to a temporary directory for the length of each test.
 */
#pragma once

#include "device/Device.h"
#include "device/List.h"
#include "device/UT.h"
#include "hcl/Hcl.h"
#include "param/LeafT.h"
#include "param/ParamList.h"
#include "param/ParamListItemSelection.h"
#include "param/ParamListT.h"
#include "param/Transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zor::config::test {

// The few parameters of a configuration that the scan outputs read, with the keys the real classes give them: an
// inspection with its device selection over the local device's UTs and its two pulser voltages, a probe list, and
// one scan with its PRF, element count and transmitting-probe selection. The "dev" branch is the real one.
class ScanStandIn : public ::testing::Test
{
protected:
    using Selection = param::ParamList::ItemSelection;
    template <class T>
    using Leaf = param::LeafT<T>;

    void SetUp() override
    {
        m_home = qgetenv("HOME");
        // HOME is redirected before hcl::init, so code that looks it up from here on finds the
        // temporary directory instead of the user's own.
        qputenv("HOME", m_homeDir.path().toLocal8Bit());
        zor::hcl::init();
        // The whole tree is built in one transaction. The guards in addProbe and addScan nest
        // inside it.
        param::Transaction guard;
        root = new param::Param(nullptr, QStringLiteral("System"));
        // The device list has to exist before the selection below, which chooses among the local
        // device's UTs.
        device::List::create(root, QStringLiteral("dev"));
        config = new param::Param(root, QStringLiteral("config"));
        inspection = new param::Param(config, QStringLiteral("inspection"));
        deviceSelection = new param::ParamListT<device::UT>::ItemSelection(
            inspection, QStringLiteral("device"), device::List::localDevice()->ut, true);
        deviceSelection->setValue(QStringLiteral("emu-arvix1664"));
        voltagePA = new Leaf<datatype::ElectricPotential>(inspection, QStringLiteral("voltagePA"),
                                                          datatype::ElectricPotential(100));
        voltageMono = new Leaf<datatype::ElectricPotential>(inspection, QStringLiteral("voltageMono"),
                                                            datatype::ElectricPotential(100));
        probes = new param::ParamList(config, QStringLiteral("probes"));
        // The first probe must exist before the first scan, because addScan selects probe1 by
        // name.
        pulseWidth = addProbe(QStringLiteral("probe1"), 0.1);
        scans = new param::Param(config, QStringLiteral("scans"));
        scan = addScan(QStringLiteral("scan0"));
    }

    void TearDown() override
    {
        {
            param::Transaction guard;
            // Scans go first, as the configuration deletes them: their outputs unsubscribe from the inspection.
            delete scans;
            // The selection over the device's UTs goes with the configuration, so nothing refers
            // to the list when it is destroyed next.
            delete config;
        }
        device::List::destroy();
        {
            param::Transaction guard;
            // The root goes last, as the device branch was created under it.
            delete root;
        }
        zor::hcl::cleanup();
        qputenv("HOME", m_home);
    }

    // Returns the pulse width leaf, not the probe, since the width is what the tests change. The
    // probe itself belongs to the probe list.
    Leaf<datatype::Lapse>* addProbe(const QString& name, double width)
    {
        param::Transaction guard;
        auto* probe = new param::Param(probes, name);
        return new Leaf<datatype::Lapse>(probe, QStringLiteral("pulseWidth"), datatype::Lapse(width));
    }

    // The defaults of 1000 Hz, 16 elements and probe1, together with 100 V, 0.1 us and a 50 ohm
    // load, amount to 0.32 W.
    param::Param* addScan(const QString& name)
    {
        param::Transaction guard;
        auto* s = new param::Param(scans, name);
        new Leaf<datatype::Frequency>(s, QStringLiteral("prf"), datatype::Frequency(1000));
        new Leaf<BaseType<unsigned int>>(s, QStringLiteral("activatedElements"), 16u);
        auto* tx = new Selection(s, QStringLiteral("probeNameTx"), probes, true);
        tx->setValue(QStringLiteral("probe1"));
        return s;
    }

    template <class T>
    static Leaf<T>* leaf(param::Param* owner, const char* key)
    {
        // The cast gives null when the child has another value type, so T must match the type the
        // leaf was created with.
        return dynamic_cast<Leaf<T>*>((*owner)[QLatin1String(key)]);
    }
    Leaf<datatype::Frequency>* prf(param::Param* s) const { return leaf<datatype::Frequency>(s, "prf"); }
    Leaf<BaseType<unsigned int>>* elements(param::Param* s) const
    {
        return leaf<BaseType<unsigned int>>(s, "activatedElements");
    }
    Selection* probeSelection(param::Param* s) const
    {
        return dynamic_cast<Selection*>((*s)[QStringLiteral("probeNameTx")]);
    }

    // These pointers do not own anything: the tree deletes its children, and after TearDown none
    // of them may be used.
    param::Param* root = nullptr;
    param::Param* config = nullptr;
    param::Param* inspection = nullptr;
    Selection* deviceSelection = nullptr;
    Leaf<datatype::ElectricPotential>* voltagePA = nullptr;
    Leaf<datatype::ElectricPotential>* voltageMono = nullptr;
    param::ParamList* probes = nullptr;
    Leaf<datatype::Lapse>* pulseWidth = nullptr;
    param::Param* scans = nullptr;
    param::Param* scan = nullptr;

private:
    // The directory is a member and so outlives TearDown; it is removed only after HOME has been
    // restored.
    QTemporaryDir m_homeDir;
    QByteArray m_home;
};

} // namespace zor::config::test

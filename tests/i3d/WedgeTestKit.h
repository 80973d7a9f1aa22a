/*
 * Gives a test one open file with a single probe and setters for its wedge type, contact surface
 * and part geometry. The constructor opens the file, fills it, starts the transaction and then
 * fetches the probe, and the setters write to the live config under that transaction. On
 * destruction the changes are cancelled first, and the file closes after that.
 */
#pragma once

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ProbeTestKit.h"

#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "param/Transaction.h"

#include <QString>

namespace zor::i3d::test {

using Length = datatype::Length;
using Angle = datatype::Angle;

// A file of one probe of that class whose settings the test changes inside a transaction it never commits: the
// objects under test read them through their own nested transactions.
class ProbeOnWedge
{
public:
    explicit ProbeOnWedge(const QString& probeClass = QStringLiteral("config::Probe1d"))
        : open(QStringLiteral("file1"), QString())
    {
        // Runs before the transaction below starts, so the final cancel covers the test's own
        // settings and not this set-up.
        config::test::setUp(open.file->config(), {probeClass}, {});
        guard = std::make_unique<param::Transaction>();
        probe = config::test::probeAt(open.file->config(), 0);
    }
    ~ProbeOnWedge()
    {
        param::Transaction::cancel();
        guard.reset();
    }
    ProbeOnWedge(const ProbeOnWedge&) = delete;
    ProbeOnWedge& operator=(const ProbeOnWedge&) = delete;

    config::Wedge* wedge() const { return probe->wedge(); }
    config::Part& part() const { return open.file->config().part(); }
    void setType(enums::Wedge::Type::E type) const { probe->wedge()->type.setValue(config::WedgeTypeValue(type)); }
    bool setSurface(enums::Wedge::ContactSurface::E surface) const
    {
        // Passes on the result of setValue, unlike the other setters, so a test can check it.
        return wedge()->contactSurface.setValue(config::WedgeContactSurfaceValue(surface));
    }
    void setGeometry(enums::Part::Geometry::E geometry, double diameter = 200, double thickness = 10) const
    {
        part().partGeometry.setValue(config::PartGeometryValue(geometry));
        part().diameter.setValue(Length(diameter));
        part().thickness.setValue(Length(thickness));
    }
    QString name() const { return probe->objectName(); }
    static QString fileId() { return QStringLiteral("file1"); }

    // Declared before the guard: members are destroyed in reverse order, so the file outlives the
    // transaction.
    const config::test::OpenFile open;
    std::unique_ptr<param::Transaction> guard;
    config::Probe* probe = nullptr;
};

} // namespace zor::i3d::test

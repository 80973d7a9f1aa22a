// The debug window's set-up tests: TCG curve ends, wedge documents read back, the first wedge's angles and a
// curved wedge on a pipe. Their output goes to the debug message stream; a failure to the error log.
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/curve/Curve.h"
#include "config/curve/CurveList.h"
#include "config/curve/CurveProxy.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "flc/FocalLawTxRx.h"
#include "flc/ProbeWedge3D.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QDebug>
#include <QMessageBox>
#include <QVariant>

#include <cmath>
#include <initializer_list>
#include <utility>

using zor::param::Transaction;

namespace {

void logFailure(const char* command, const zor::Exception& e)
{
    HLogger::error(QStringLiteral("Exception received in MainWindowDbg::%1 ").arg(QLatin1String(command)) +
                   e.message());
}

zor::config::Config& defaultConfig()
{
    zor::config::File* file = zor::config::File::defaultFile();
    if (!file)
        throw zor::Exception(QStringLiteral("No file is open"), zor::Exception::MissingChild);
    return file->config();
}

zor::config::Scan& firstScan(zor::config::Config& config)
{
    const auto& scans = config.scans().children();
    if (scans.isEmpty())
        throw zor::Exception(QStringLiteral("The file has no scan"), zor::Exception::MissingChild);
    return *static_cast<zor::config::Scan*>(scans.first());
}

zor::config::Probe& firstProbe(zor::config::Config& config)
{
    const auto& probes = config.probes().children();
    if (probes.isEmpty())
        throw zor::Exception(QStringLiteral("The file has no probe"), zor::Exception::MissingChild);
    return *static_cast<zor::config::Probe*>(probes.first());
}

// A leaf written through its value, as a document or the tree would; a computed leaf refuses and logs it.
void set(zor::param::Param& leaf, const QVariant& value)
{
    leaf.setValue(value);
}

// A choice by its number.
void choose(zor::param::Param& leaf, unsigned choice)
{
    leaf.setValue(QVariant(choice));
}

// Written only when it differs, so that an equal value does not count as a change.
void setIfDifferent(zor::param::Param& leaf, double value)
{
    if (std::abs(leaf.value().toDouble() - value) > 1e-9)
        leaf.setValue(QVariant(value));
}

QString pointText(const zor::math::Point3d& p)
{
    return QStringLiteral("%1, %2, %3").arg(p.x(), 0, 'g').arg(p.y(), 0, 'g').arg(p.z(), 0, 'g');
}

QString wedgeDocument(zor::config::Wedge& wedge, zor::param::ParamDoc::RoleE role, int indent)
{
    return zor::param::ParamDoc(&wedge, role).toString(indent);
}

// The angles of the first probe's wedge beside those of the first scan's first focal law; nothing without them.
void printAngles(zor::config::Config& config)
{
    zor::config::Probe& probe = firstProbe(config);
    zor::config::Scan& scan = firstScan(config);
    const QVector<zor::flc::FocalLawTxRx>& laws = scan.focalLawList.get();
    zor::config::Wedge* wedge = probe.wedge();
    if (laws.isEmpty() || !wedge)
        return;
    const zor::math::Point3d centre = probe.flcProbeWedge3D->get().centre;
    const zor::math::Point3d exit = laws.first().tx.exitPoint;
    const zor::math::Point3d focus = laws.first().tx.focusPoint;
    // A point straight below another (same x) is 0 degrees off the vertical, also where both lie on the surface
    // (0 / 0 would print nan).
    const auto angle = [](double dx, double dz) { return dx == 0.0 ? 0.0 : std::atan(dx / dz) * 180.0 / M_PI; };
    const double incidence = angle(exit.x() - centre.x(), exit.z() - centre.z());
    const double refracted = angle(centre.x() - focus.x(), centre.z() - focus.z());
    const QString separator(59, QLatin1Char('='));
    qDebug() << separator;
    qDebug() << "WEDGE elem center =" << pointText(centre);
    qDebug() << "FLC   exit point  =" << pointText(exit);
    qDebug() << "WEDGE focus point =" << pointText(focus);
    qDebug() << "-------------------";
    qDebug() << "WEDGE       cut angle=" << wedge->cutAngle.contentsString();
    qDebug() << "FLC   incidence angle=" << QVariant(incidence).toString();
    qDebug() << "WEDGE refracted angle=" << wedge->refractedAngle.contentsString();
    qDebug() << "FLC   refracted angle=" << QVariant(refracted).toString();
    qDebug() << separator;
}

// The depth of the first focal law's exit point, then the angles.
void printExitDepthAndAngles(zor::config::Config& config)
{
    const QVector<zor::flc::FocalLawTxRx>& laws = firstScan(config).focalLawList.get();
    if (!laws.isEmpty())
        qDebug() << laws.first().tx.exitPoint.z();
    printAngles(config);
}

} // namespace

void MainWindowDbg::runTestTcgSanity()
{
    try {
        Transaction guard;
        zor::config::Scan& scan = firstScan(defaultConfig());
        zor::config::CurveList& list = scan.tcgCurveList;
        const int n = int(scan.bucketsPerBeam.get().value());
        using Points = std::initializer_list<std::pair<int, double>>;
        const Points cases[] = {
            {},
            {{1, 5.0}},
            {{-1, 5.0}},
            {{n, 5.0}},
            {{n - 1, 5.0}},
            {{n - 2, 5.0}},
            {{-1, 1.0}, {n + 1, 5.0}},
            {{2, 1.0}, {n - 2, 5.0}},
        };
        bool first = true;
        for (const Points& points : cases) {
            list.clear();
            const QSharedPointer<zor::CurveProxy> entry = list.curveForEdit(0);
            if (!entry || !entry->curve)
                throw zor::Exception(QStringLiteral("The TCG list gives focal law 0 no curve"),
                                     zor::Exception::MissingChild);
            Curve& curve = *entry->curve;
            curve.pointsBelow(n);
            // The first case computes the empty curve, then one point at sample 0.
            if (first)
                curve.addPointAtSample(0, 5.0);
            first = false;
            for (const auto& point : points)
                curve.addPointAtSample(point.first, point.second);
            curve.pointsBelow(n);
        }
        guard.validateAndCommitOrCancel();
    } catch (const zor::Exception& e) {
        logFailure("runTestTcgSanity", e);
    }
}

void MainWindowDbg::runTestProbeWedge()
{
    using zor::param::ParamDoc;
    try {
        Transaction guard;
        zor::config::Config& config = defaultConfig();
        zor::param::Param* added = config.probes().addNewItem(QString());
        if (!added)
            throw zor::Exception(QStringLiteral("The probe list made no probe"), zor::Exception::MissingChild);
        const QString name = added->objectName();
        // A change of probe type or wedge type replaces the object: each is looked up again by name.
        const auto probe = [&config, &name]() -> zor::config::Probe& {
            auto* current = dynamic_cast<zor::config::Probe*>(config.probes().findChild(name));
            if (!current)
                throw zor::Exception(QStringLiteral("The new probe is gone"), zor::Exception::MissingChild);
            return *current;
        };
        choose(probe().userType, 3);
        const auto wedge = [&probe]() -> zor::config::Wedge& { return *probe().wedge(); };
        struct Case
        {
            const char* heading;
            const char* applying;
            const char* labels[6];
        };
        const Case cases[] = {
            {"\n\n\n=== PREPARING TEST A ===\n",
             nullptr,
             {"a1\n", "a1debug\n", "a2\n", "a2debug\n", "a1 == a2", "a1debug == a2debug"}},
            {"\n\n\n=== PREPARING TEST B ===\n",
             "=== APPLYING B1 ===\n",
             {"b1\n", "b1debug\n", "b2\n", "b2debug\n", "b1 == b2", "b1debug == b2debug"}},
            {"\n\n\n=== PREPARING TEST C ===\n",
             "=== APPLYING c1 ===\n",
             {"c1\n", "c1debug\n", "c2\n", "c2debug\n", "c1 == c2", "c1debug == c2debug"}},
        };
        QString lastFirst;
        QString lastSecond;
        QString lastFirstIndented;
        QString lastSecondIndented;
        for (int c = 0; c < 3; ++c) {
            const Case& test = cases[c];
            if (c == 2)
                choose(wedge().type, 0);
            qDebug() << test.heading;
            if (c == 0) {
                choose(wedge().type, 2);
                set(wedge().customizeWedge, true);
                set(wedge().length, 20.0);
                set(wedge().xOffset, 10.0);
            } else {
                choose(wedge().type, c == 1 ? 2 : 1);
                set(wedge().customizeWedge, false);
                choose(wedge().waveMode, 1);
                if (c == 2)
                    set(wedge().refractedAngle, 70.0);
                set(wedge().xOffset, 21.0);
            }
            const ParamDoc first(&wedge(), ParamDoc::normal);
            const ParamDoc firstDebug(&wedge(), ParamDoc::debug);
            qDebug() << test.labels[0] << first.toString(1);
            qDebug() << test.labels[1] << firstDebug.toString(1);
            choose(wedge().type, 0);
            if (test.applying)
                qDebug() << test.applying;
            probe().wedgeHolder->applyDocToChild(first, &wedge());
            const QString second = wedgeDocument(wedge(), ParamDoc::normal, 1);
            const QString secondDebug = wedgeDocument(wedge(), ParamDoc::debug, 1);
            qDebug() << test.labels[2] << second;
            qDebug() << test.labels[3] << secondDebug;
            lastFirst = first.toString(-1);
            lastSecond = wedgeDocument(wedge(), ParamDoc::normal, -1);
            lastFirstIndented = first.toString(1);
            lastSecondIndented = second;
            qDebug() << test.labels[4] << (lastFirst == lastSecond);
            qDebug() << test.labels[5] << (firstDebug.toString(-1) == wedgeDocument(wedge(), ParamDoc::debug, -1));
        }
        if (lastFirst != lastSecond) {
            qDebug() << "========";
            qDebug() << "c1=" << lastFirstIndented;
            qDebug() << "========";
            qDebug() << "c2=" << lastSecondIndented;
            qDebug() << "========";
        }
        guard.validateAndCommitOrCancel();
    } catch (const zor::Exception& e) {
        logFailure("runTestProbeWedge", e);
    }
}

void MainWindowDbg::printAnglesFor1stWedge()
{
    try {
        Transaction guard;
        printAngles(defaultConfig());
    } catch (const zor::Exception&) {
        // No probe, scan or focal law: nothing to print.
    }
}

void MainWindowDbg::runTestCurvedWedge()
{
    qDebug() << "===== BEGIN runTestCurvedWedge =====";
    try {
        {
            Transaction guard;
            zor::config::Config& config = defaultConfig();
            if (int(config.userState().get().value()) != 0) {
                zor::gui::MessageBox::postMessage(QMessageBox::Warning, QStringLiteral("must be in stop"));
                return;
            }
            config.probes().setQty(1, QString());
            choose(firstProbe(config).userType, 3);
            choose(firstProbe(config).wedge()->type, 1);
            // The type changes replaced the probe and its wedge.
            zor::config::Probe& probe = firstProbe(config);
            zor::config::Wedge* wedge = probe.wedge();
            config.scans().setQty(1, QString());
            choose(firstScan(config).userType, 4);
            zor::config::Scan& scan = firstScan(config);
            zor::config::Part& part = config.part();
            choose(part.partGeometry, 1);
            set(part.radius, 30.0);
            set(part.thickness, 16.0);
            set(part.longWaveVelocity, 3.2);
            set(part.shearWaveVelocity, 3.24);
            choose(part.weld()->direction, 1);
            set(probe.frequency, 5000000.0);
            setIfDifferent(*probe.pulseWidth, 0.1);
            set(*probe.elementSizeDim1, 0.76);
            set(*probe.elementSizeDim2, 12.0);
            set(wedge->customizeWedge, true);
            choose(wedge->contactSurface, 2);
            set(wedge->xOffset, 10.0);
            set(wedge->radius, 30.0);
            choose(wedge->waveMode, 1);
            set(wedge->refractedAngle, 12.0);
            setIfDifferent(wedge->lwVelocity, 2.33);
            set(wedge->backHeight, 8.6);
            set(wedge->height, 11.17);
            set(wedge->width, 29.2);
            set(wedge->length, 20.0);
            set(wedge->probeSideDistance, 8.6);
            set(scan.startPath, 0.0);
            set(scan.rangePath, 305.0);
            choose(scan.waveMode, 0);
            set(scan.manualPrf, 3000.0);
            choose(scan.prfControl, 1);
            choose(scan.subSamplingSelector, 7);
            set(scan.probeNameTx, probe.objectName());
            setIfDifferent(probe.wedgePos->scanOffset, 0.0);
            setIfDifferent(probe.wedgePos->indexOffset, 0.0);
            setIfDifferent(probe.wedgePos->rotationZ, 90.0);
            guard.validateAndCommitOrCancel();
        }
        {
            Transaction guard;
            zor::config::Config& config = defaultConfig();
            printExitDepthAndAngles(config);
            choose(config.part().partGeometry, 2);
            zor::config::Wedge* wedge = firstProbe(config).wedge();
            choose(wedge->contactSurface, 4);
            set(wedge->radius, 14.0);
            guard.validateAndCommitOrCancel();
        }
        Transaction guard;
        printExitDepthAndAngles(defaultConfig());
        guard.validateAndCommitOrCancel();
    } catch (const zor::Exception& e) {
        logFailure("runTestCurvedWedge", e);
    }
}

#pragma once

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/inspection/EncodersConfig.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

namespace zor::config::test {

// An open file whose changes are checked, as while the user edits it.
class CheckedEncodersFile : public OpenFile
{
public:
    explicit CheckedEncodersFile(const QString& name = QStringLiteral("file1"))
        : OpenFile(name, QString())
    {
        // One conventional scan: triggering at the pulse rate ("Span") is allowed with one encoded axis.
        setUpForAnyGeometry(file->config());
        setChecks(*file, true);
    }

    EncodersConfig& encoders() const { return file->config().encoders(); }
};

inline void setSetup(EncodersConfig& encoders, enums::Encoder::Setup::E setup)
{
    encoders.setup.setValue(EncoderSetupValue(setup));
}

// Start, step, distance and coverage of one axis, in the open transaction.
inline void setGrid(EncodersConfig::Encoder& axis, double start, double step, double distance,
                    enums::Encoder::Coverage::E coverage)
{
    axis.start.setValue(datatype::Position(start));
    axis.step.setValue(datatype::Length(step));
    axis.distance.setValue(datatype::Length(distance));
    axis.coverage.setValue(EncoderCoverageValue(coverage));
}

// Applies the text as the element of the parameter, in one transaction; answers whether it committed. An exception
// of the load is passed on after the transaction was cancelled.
inline bool loadElement(param::Param& target, const QString& xml)
{
    param::Transaction guard;
    param::ParamDoc doc;
    doc.setContent(xml);
    try {
        target.fromElement(doc.documentElement());
    } catch (...) {
        param::Transaction::cancel();
        throw;
    }
    return guard.validateAndCommitOrCancel();
}

} // namespace zor::config::test

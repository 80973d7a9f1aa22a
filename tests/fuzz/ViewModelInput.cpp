/*
 * Runs the bytes through the input guard, the parser and a whole-document apply on a view model,
 * then judges the model by the bytes it writes. One session, built on the first call, serves the
 * later ones; newModel adds models to it and dropModel takes them out. A refusal compares the
 * model's bytes before and after; an accepted document compares the first model's bytes with those
 * of a second model that was fed them. Input that the guard or the parser turns away ends with
 * null before a model is made.
 */
#include "fuzz/ViewModelInput.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "fuzz/ConfigTree.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/xml/XmlInputGuard.h"
#include "ptwutils/lib/Exception.h"
#include "session/RegisterClasses.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "session/view/View3dModel.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>

#include <cmath>
#include <exception>

namespace zor::fuzz {

namespace {

using param::ParamDoc;
using param::Transaction;

// Builds the file, its probe and its scan in one transaction and keeps the session in a static, so
// later calls skip the setup.
session::Session* viewModelSession()
{
    static session::Session* owner = nullptr;
    if (owner)
        return owner;
    session::registerClasses();
    ensureConfigTree();
    Transaction guard;
    auto* file = new config::File(config::FileList::instance(), QStringLiteral("viewModelFuzz"), QString());
    config::Config& config = file->config();
    // Empties the scan list first, so that the scan added below is at index 0, where newModel
    // takes it.
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    config.probes().addNamedChild(QStringLiteral("probe"), QStringLiteral("config::Probe1d"));
    config.scans().addNamedChild(QStringLiteral("scan"), QStringLiteral("config::SScan"));
    guard.validateAndCommitOrCancel();
    owner = dynamic_cast<session::Session*>(&file->session());
    return owner;
}

// A new model of the class in the session's views, a C-scan of the file's scan for a 2D one.
session::View* newModel(session::Session* owner, const QString& name, bool threeD)
{
    Transaction guard;
    if (threeD)
        return new session::View3dModel(&owner->views, name);
    auto* view = new session::View2dData(&owner->views, name);
    view->viewType.setValue(session::View2dData::View2dTypeValue(enums::View2dType::C_SCAN));
    // The reference must be the name viewModelSession gave the scan, since setScan below hands
    // over that same scan.
    view->scanRefId.setValue(BaseType<QString>(QStringLiteral("scan")));
    view->setScan(owner->file()->config().scans()[0u]);
    guard.validateAndCommitOrCancel();
    return view;
}

// The view is not to be used after this, so callers take its bytes and check its thresholds first.
void dropModel(session::Session* owner, session::View* view)
{
    Transaction guard;
    owner->views.removeChild(view);
    guard.validateAndCommitOrCancel();
}

// The model's stored state; the models differ only by name.
QByteArray written(const session::View* view)
{
    Transaction guard;
    ParamDoc document(view, ParamDoc::normal);
    // Gives every document the same root tag, so that the bytes of "fuzzView" and "fuzzBack" can
    // be compared.
    document.documentElement().setTagName(QStringLiteral("view"));
    return document.toByteArray(-1);
}

// Applies the document whole; false for a refusal (invalid or thrown).
bool applied(const ParamDoc& document, session::View* view, const char*& problem)
{
    problem = nullptr;
    try {
        return document.applyWhole(view);
    } catch (const zor::Exception&) {
        // A zor::Exception is an ordinary refusal and leaves problem null; another std::exception
        // also answers false but sets problem, which callers test to tell the two apart.
        return false;
    } catch (const std::exception&) {
        problem = "applying threw something else than a zor::Exception";
        return false;
    }
}

// Checks the ranges a 2D model must keep after an accepted document; a 3D model fails the cast and
// passes.
const char* badThresholds(const session::View* view)
{
    const auto* model = dynamic_cast<const session::View2dData*>(view);
    if (!model)
        return nullptr;
    Transaction guard;
    const double low = model->options.lowThreshold.get().value();
    const double high = model->options.highThreshold.get().value();
    // Must come before the range test: comparisons with NaN are false, so a NaN threshold would
    // pass it.
    if (!std::isfinite(low) || !std::isfinite(high))
        return "a palette threshold is not finite";
    // The thresholds must be at least 1 apart, less a small tolerance for rounding: 10 and 11
    // pass, 10 and 10.5 do not.
    if (low < -300 || high > 300 || high - low < 1 - 1e-9)
        return "the palette thresholds lie outside their range";
    const double zoom = model->options.zoom.get().value();
    if (!std::isfinite(zoom))
        return "the zoom is not finite";
    // As unsigned, a negative start becomes a huge number, so one comparison catches it as well as
    // a start past the maximum.
    if (unsigned(model->options.frameStart.get().value()) > unsigned(model->options.frameStart.max().value()))
        return "the frame window runs past the last frame";
    return nullptr;
}

} // namespace

const char* viewModelInput(const uint8_t* data, size_t size)
{
    session::Session* owner = viewModelSession();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    param::XmlInputGuard::Problem guardProblem;
    if (!param::XmlInputGuard::check(bytes, &guardProblem))
        return nullptr;
    ParamDoc document;
    try {
        document.fromByteArray(bytes);
    } catch (const zor::Exception&) {
        return nullptr;
    }
    // A root without a class attribute gives an empty string here and so a 2D model.
    const bool threeD =
        document.documentElement().attribute(QStringLiteral("class")) == QLatin1String("session::View3dModel");
    session::View* view = newModel(owner, QStringLiteral("fuzzView"), threeD);
    const QByteArray before = written(view);
    const char* problem = nullptr;
    const bool accepted = applied(document, view, problem);
    if (problem)
        return problem;
    if (!accepted) {
        // Compared before dropModel, while the model is still in the session.
        const bool unchanged = written(view) == before;
        dropModel(owner, view);
        return unchanged ? nullptr : "a refused document changed the model";
    }
    problem = badThresholds(view);
    const QByteArray once = written(view);
    // The bytes are taken and the model dropped before a threshold problem is returned, so that
    // this failure leaves no model in the shared session.
    dropModel(owner, view);
    if (problem)
        return problem;
    session::View* back = newModel(owner, QStringLiteral("fuzzBack"), threeD);
    ParamDoc again;
    again.fromByteArray(once);
    const bool reread = applied(again, back, problem);
    const QByteArray twice = written(back);
    dropModel(owner, back);
    if (problem)
        return problem;
    if (!reread)
        return "what an accepted document wrote is refused";
    // Compares bytes, so a value that changes between being written and being applied again is
    // caught even when both documents are accepted.
    if (twice != once)
        return "what an accepted document wrote reads back otherwise";
    return nullptr;
}

} // namespace zor::fuzz

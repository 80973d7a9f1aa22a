#include "commonUI/mainwindowdbg/RandomTestGenerator.h"

#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "hcl/Device.h"
#include "param/leaf/Leaf.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/CursorPos.h"
#include "session/Session.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zor::systemtest {

using param::Param;

namespace {

int draw(int n)
{
    return MainWindowDbg::randomNumber() % n;
}

void addCursors(QList<Param*>& targets, Param* list)
{
    if (!list)
        return;
    for (Param* cursor : list->children()) {
        targets << cursor;
        for (Param* child : cursor->children()) {
            if (dynamic_cast<session::CursorPos*>(child))
                targets << child;
            for (Param* entry : child->children())
                if (dynamic_cast<session::CursorPos*>(entry))
                    targets << entry;
        }
    }
}

} // namespace

bool isTestableLeaf(param::Leaf* leaf)
{
    param::Transaction guard;
    if (!leaf->isUiEnabled() || !leaf->isShown())
        return false;
    config::File* file = nullptr;
    try {
        file = config::File::fileOf(leaf);
    } catch (const zor::Exception&) {
        return false;
    }
    const int flags = int(leaf->widgetProperties());
    config::Config& config = file->config();
    if (config.inspection().lockSetup.get().value() && !(flags & Param::WP_UNLOCKED))
        return false;
    if (config.analysis().get().value() && !(flags & Param::WP_ANALYSISMODE_ENABLED))
        return false;
    switch (int(config.userState().get().value())) {
    case 3:
        return flags & Param::WP_RECMODE_ENABLED;
    case 2:
        return flags & Param::WP_PAUSEMODE_ENABLED;
    case 1:
        return flags & Param::WP_PLAYMODE_ENABLED;
    default: {
        auto* session = dynamic_cast<session::Session*>(&file->session());
        const bool free = !session || !session->device() || int(session->device()->status()) == 0;
        return free && !(flags & Param::WP_STOPMODE_DISABLED);
    }
    }
}

RandomTestGenerator::RandomTestGenerator(unsigned number)
    : QObject(nullptr)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("random %1").arg(number));
    connect(m_timer, &QTimer::timeout, this, &RandomTestGenerator::run);
    MainWindowDbg::seedRandom(quint32(QDateTime::currentDateTime().time().msec()));
    m_timer->start(draw(10));
    run();
}

RandomTestGenerator::~RandomTestGenerator()
{
    delete m_timer;
}

void RandomTestGenerator::run()
{
    runConfigTest();
    m_timer->start(draw(5));
}

void RandomTestGenerator::runConfigTest()
{
    param::Transaction guard;
    try {
        Param* files = param::System::instance()->findChild(QStringLiteral("files"));
        if (!files || files->children().isEmpty())
            return;
        auto* file = dynamic_cast<config::File*>(files->children().at(draw(files->children().size())));
        if (!file || draw(100) < 5)
            return;
        config::Config& config = file->config();
        QList<Param*> targets{&config.inspection(), &config.part(), &config.encoders(),
                              &config.encoders().encoder(false), &config.encoders().encoder(true)};
        for (Param* probe : config.probes().children()) {
            targets << probe << probe->findChild(QStringLiteral("wedgePos"));
            if (auto* p = dynamic_cast<config::Probe*>(probe))
                targets << p->wedge();
        }
        for (Param* scan : config.scans().children())
            targets << scan << scan->findChild(QStringLiteral("velocityWizard"))
                    << scan->findChild(QStringLiteral("tcg"));
        Param& session = file->session();
        addCursors(targets, session.findChild(QStringLiteral("cursors")));
        addCursors(targets, session.findChild(QStringLiteral("annotations")));
        if (Param* views = session.findChild(QStringLiteral("views")))
            targets << views->children();
        targets.removeAll(nullptr);
        if (!targets.isEmpty())
            testRandomLeaf(targets.at(draw(targets.size())));
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("CONFIG TEST : ") + QString::fromUtf8(e.what()));
    }
}

void RandomTestGenerator::testRandomLeaf(Param* target)
{
    const QString prefix = QStringLiteral("RANDOM TEST - %1: ");
    for (int attempt = 0; attempt < 15; ++attempt) {
        const QList<Param*> children = target->children();
        if (children.isEmpty())
            return;
        Param* child = children.at(draw(children.size()));
        const int kind = int(child->type());
        auto* leaf = dynamic_cast<param::Leaf*>(child);
        if (kind < Param::LEAF || kind > Param::RUNTIME || !leaf || !isTestableLeaf(leaf))
            continue;
        const QString type = leaf->typeName();
        const QString before = leaf->contentsString();
        if (leaf->isEnumerable() || !leaf->enumValues(true).isEmpty()) {
            const param::Leaf::ChoiceList choices = leaf->enumValues(true);
            if (choices.isEmpty()) {
                HLogger::info(
                    (prefix + QStringLiteral("\"%2\": CANNOT TEST, choiceList all filtered out")).arg(type, before));
                return;
            }
            const param::Leaf::Choice& choice = choices.at(draw(choices.size()));
            HLogger::info((prefix + QStringLiteral("\"%2\" --> \"%3\" (%4)"))
                              .arg(type, before, choice.first, choice.second.toString()));
            leaf->setValue(choice.second);
            return;
        }
        const int meta = leaf->valueMetaType();
        if (meta == QMetaType::Int || meta == QMetaType::UInt || meta == QMetaType::ULongLong ||
            meta == QMetaType::Double) {
            const QVariant traitsValue = leaf->traits(false);
            const param::Leaf::Traits traits = traitsValue.canConvert<param::Leaf::Traits>()
                                                   ? traitsValue.value<param::Leaf::Traits>()
                                                   : param::Leaf::Traits();
            const double minimum = traits.at(param::Leaf::Traits::Minimum).toDouble();
            const double maximum = traits.at(param::Leaf::Traits::Maximum).toDouble();
            const double step = traits.at(param::Leaf::Traits::Step).toDouble();
            const double current = leaf->value().toDouble();
            const double lo = std::max(minimum, current - 100 * step);
            const double hi = std::min(maximum, current + 100 * step);
            const int n = int(std::fabs(100 * (hi - lo)));
            if (n == 0)
                return;
            const double value = lo + draw(n) / 100.0;
            HLogger::info((prefix + QStringLiteral("\"%2\" --> \"%3\"")).arg(type, before, QString::number(value)));
            leaf->setValue(QVariant(value));
            return;
        }
        if (meta == QMetaType::QString) {
            const QString text = QStringLiteral("Random Test %1").arg(MainWindowDbg::randomNumber());
            HLogger::info((prefix + QStringLiteral("\"%2\" --> \"%3\"")).arg(type, before, text));
            leaf->setValue(QVariant(text));
            return;
        }
        HLogger::info((prefix + QStringLiteral("CANNOT TEST (not a numerical, string or enumerable type)")).arg(type));
    }
}

} // namespace zor::systemtest

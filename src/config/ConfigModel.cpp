#include "config/ConfigModel.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "param/leaf/Leaf.h"
#include "param/Transaction.h"

namespace zor::config {

namespace {

using P = param::Param;

bool editableInState(int state, P::WidgetProps wp)
{
    switch (state) {
    case enums::UserState::STOP:
        return !(wp & P::WP_STOPMODE_DISABLED);
    case enums::UserState::PLAY:
        return bool(wp & P::WP_PLAYMODE_ENABLED);
    case enums::UserState::PAUSE:
        return bool(wp & P::WP_PAUSEMODE_ENABLED);
    case enums::UserState::RECORD:
        return bool(wp & P::WP_RECMODE_ENABLED);
    default:
        return true;
    }
}

} // namespace

ConfigModel::ConfigModel(param::Param* root, QObject* parent, const QString& name)
    : Model(root, parent, name)
    , m_config(std::make_unique<QPointer<Config>>())
{}

ConfigModel::~ConfigModel() = default;

Config* ConfigModel::config() const
{
    return m_config->data();
}

void ConfigModel::connectWatched(Config* config, bool connect)
{
    param::Transaction guard;
    param::Param* watched[] = {&config->inspection().lockSetup, &config->inspection().shortMenu, &config->userState(),
                               &config->analysis()};
    for (param::Param* p : watched) {
        if (connect)
            p->connectAffected(this, SLOT(emitRefreshAll()));
        else
            QObject::disconnect(p, nullptr, this, SLOT(emitRefreshAll()));
    }
}

void ConfigModel::setConfig(Config* config)
{
    if (config == m_config->data())
        return;
    if (Config* old = m_config->data())
        connectWatched(old, false);
    *m_config = config;
    if (config)
        connectWatched(config, true);
    emitRefreshAll();
}

QVariant ConfigModel::hidden(const param::Param* p, const Config* config) const
{
    if (!p->isShown())
        return true;
    if (p->widgetProperties() & P::WP_SHORTMENU_VISIBLE)
        return false;
    return config && config->inspection().shortMenu.get().value();
}

QVariant ConfigModel::traits(const param::Param* p, const Config* config) const
{
    const auto* leaf = dynamic_cast<const param::Leaf*>(p);
    if (!leaf)
        return QVariant();
    const bool ui = !config || int(config->userState().get().value()) == enums::UserState::STOP;
    const QVariant answer = leaf->traits(ui);
    return answer.isValid() ? answer : QVariant();
}

QVariant ConfigModel::helpFile(const param::Param* p) const
{
    // The property "helpFile" reads this virtual; calling it spares the meta-object lookup on every painted row.
    const QString file = p->helpFile();
    if (file.isEmpty())
        return QVariant();
    try {
        const File* owner = File::fileOf(p);
        const QVariant prefix = owner->config().productMap().get().value(QStringLiteral("documentationPrefix"));
        return QString(prefix.toString() + QLatin1Char('/') + file);
    } catch (const zor::Exception&) {
        // A parameter outside every open file, such as a preference, has no product documentation.
        return QVariant();
    }
}

QVariant ConfigModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role != HiddenRole && role != TraitsRole && role != HelpFileRole)
        return Model::data(index, role);
    if (index.column() >= columns().size())
        return QVariant();
    param::Transaction guard;
    const param::Param* p = paramForIndex(index);
    if (!p || p->isDying())
        return QVariant();
    const Config* config = m_config->data();
    switch (role) {
    case HiddenRole:
        return hidden(p, config);
    case TraitsRole:
        return traits(p, config);
    default:
        return helpFile(p);
    }
}

Qt::ItemFlags ConfigModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    param::Transaction guard;
    Qt::ItemFlags f = Model::flags(index);
    const Config* config = m_config->data();
    if (!config || f == Qt::NoItemFlags)
        return f;
    const param::Param* p = paramForIndex(index);
    // The states guard the set-up; the session's gates and cursors stay the user's to move while analysing.
    if (const auto* file = dynamic_cast<const File*>(config->parentParam());
        file && p->isSelfOrDescendantOf(&file->session()))
        return f;
    const P::WidgetProps wp = p->widgetProperties();
    bool editable = editableInState(int(config->userState().get().value()), wp);
    if (!(wp & P::WP_UNLOCKED) && config->inspection().lockSetup.get().value())
        editable = false;
    if (!(wp & P::WP_ANALYSISMODE_ENABLED) && config->analysis().get().value())
        editable = false;
    if (!editable)
        f &= ~Qt::ItemFlags(Qt::ItemIsEditable);
    return f;
}

} // namespace zor::config

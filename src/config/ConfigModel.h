#pragma once

#include "param/model/Model.h"

#include <QPointer>

#include <memory>

namespace zor::config {

class Config;

// The item model through which the parameter tree view shows and edits one open file's configuration: it hides
// what the short menu leaves out, takes editing away where the acquisition state, a locked set-up or the analysis
// forbid it, offers the plain limits while acquiring, and places help pages in the product's documentation.
class ConfigModel : public param::Model
{
    Q_OBJECT

public:
    // A null root gives an empty placeholder parameter: no rows until setRoot.
    ConfigModel(param::Param* root, QObject* parent = nullptr, const QString& name = QString());
    ~ConfigModel() override;

    // Follows the configuration (or none) and refreshes every row; the same configuration again does nothing.
    void setConfig(Config* config);
    // Null without one, and once the configuration is destroyed.
    Config* config() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant hidden(const param::Param* p, const Config* config) const;
    QVariant traits(const param::Param* p, const Config* config) const;
    QVariant helpFile(const param::Param* p) const;
    void connectWatched(Config* config, bool connect);

    std::unique_ptr<QPointer<Config>> m_config;
};

} // namespace zor::config

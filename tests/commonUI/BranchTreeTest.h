#pragma once

#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamTreeView.h"
#include "param/System.h"

#include <gtest/gtest.h>

#include <memory>

namespace zor::commonui::test {

// A parameter tree view over the system root and a branch of rows below it, named after the test's own branch.
class BranchTreeTest : public ::testing::Test
{
protected:
    explicit BranchTreeTest(const QString& branchName)
        : m_name(branchName)
    {}
    void SetUp() override
    {
        branch = std::make_unique<Branch>(m_name);
        view = std::make_unique<ParamTreeView>(nullptr, QStringLiteral("tree"));
        view->resize(400, 300);
        view->setRoot(param::System::instance(), false);
    }
    void TearDown() override
    {
        view.reset();
        branch.reset();
    }

    // The entries name rows of the branch; ">" keeps its meaning.
    void show(const QStringList& entries)
    {
        QStringList paths;
        const QString prefix = m_name + QLatin1Char('/');
        for (const QString& entry : entries)
            paths << (entry.startsWith(QLatin1Char('>')) ? QLatin1Char('>') + prefix + entry.mid(1) : prefix + entry);
        view->setParams(paths);
        view->show();
        processEvents();
    }
    QModelIndex at(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const
    {
        return view->model()->index(row, column, parent);
    }

    std::unique_ptr<Branch> branch;
    std::unique_ptr<ParamTreeView> view;

private:
    QString m_name;
};

} // namespace zor::commonui::test

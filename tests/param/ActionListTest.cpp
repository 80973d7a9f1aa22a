/*
 * Pins the type names of the action classes and checks that a list of actions keeps its content
 * when it is handed an XML element.
 */
#include "param/ActionList.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::param;

TEST(ActionListTest, typeNamesAreThoseFilesAndFactoriesUse)
{
    EXPECT_EQ(Action::staticTypeName(), QStringLiteral("param::Action"));
    EXPECT_EQ(ActionList::staticTypeName(), QStringLiteral("param::ActionList"));
    EXPECT_EQ(ActionList::staticTypePath(), QStringLiteral("[QObject][Param][param::ParamList]"
                                                           "[param::ParamListT<param::Action>][param::ActionList]"));
}

TEST(ActionListTest, hasNoFactoryAndIgnoresParameterXml)
{
    // Opened before the list, so that building it, adding the action and the fromElement() call
    // fall into one transaction, which the last line has to commit.
    Transaction trans;
    std::unique_ptr<ActionList> actions(new ActionList(nullptr, QStringLiteral("action")));
    EXPECT_EQ(actions->elementFactory(), nullptr);
    new Action(actions.get(), QStringLiteral("save"));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<action><open class=\"param::Action\"/></action>")));
    // A list that read this element would gain "open" or lose "save".
    actions->fromElement(doc.documentElement());
    ASSERT_EQ(actions->children().size(), 1);
    EXPECT_EQ(actions->children().first()->objectName(), QStringLiteral("save"));
    EXPECT_TRUE(trans.validateAndCommitOrCancel());
}

/*
 * Checks the view models that a session keeps in its views list: how a node gets its class, how
 * its gate selections choose among the session's cursors, and how those choices link views into
 * chains. A selection holds a cursor's name, the cursor names its owner view, and that view has a
 * scan; the gate rules tested here follow that path. Changes are made in a Transaction, often in a
 * block of its own that closes before the result is read. The chain tests start from three views
 * with one gate each, and the last test watches isExtractor follow the same links.
 */
#include "param/FactoryT.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "session/view/ViewModelFixture.h"

#include <gtest/gtest.h>

namespace zor::session {
namespace {

using param::Transaction;
using test::ViewModelFixture;

class ViewModelTest : public ViewModelFixture
{
protected:
    // Makes a bare view with neither scan nor kind, for tests that look at defaults or set the
    // kind themselves; addView fills in both.
    View2dData* add2d(const QString& name)
    {
        Transaction guard;
        return new View2dData(&session.views, name);
    }
    // Keeps the order of the children, and comparing string lists depends on order, so moving a
    // child in a model fails the tests that use this.
    static QStringList childNames(const param::Param& param)
    {
        QStringList names;
        for (const param::Param* child : param.children())
            names.append(child->objectName());
        return names;
    }
    // A choice is a pair: first is the text shown to the user, second the value that is stored.
    // Only the stored values are collected here.
    static QStringList choiceValues(const param::Leaf::ChoiceList& choices)
    {
        QStringList values;
        for (const auto& choice : choices)
            values.append(choice.second.toString());
        return values;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Nodes and their type

TEST_F(ViewModelTest, aNewNodeReadsItsClassTypeAndStartsEmpty)
{
    View2dData* view = add2d(QStringLiteral("v2d"));
    View* plain = nullptr;
    View3dModel* model = nullptr;
    {
        Transaction guard;
        plain = new View(&session.views, QStringLiteral("plain"));
        model = new View3dModel(&session.views, QStringLiteral("v3d"));
    }
    Transaction guard;
    // The type leaf is filled from the class of the node, without a test setting it: 0 for the
    // base View, 1 for View2dData, 2 for View3dModel. classType() has to agree with it.
    EXPECT_EQ(int(plain->type.get().value()), 0);
    EXPECT_EQ(int(view->type.get().value()), 1);
    EXPECT_EQ(int(model->type.get().value()), 2);
    EXPECT_EQ(view->classType(), 1);
    EXPECT_EQ(model->classType(), 2);
    // The type is locked because changing it means replacing the node by one of another class, not
    // just storing a number.
    EXPECT_TRUE(view->type.isLocked());
    EXPECT_FALSE(view->type.isUiEnabled());
    EXPECT_EQ(view->type.uiNameShort(), QStringLiteral("View Type"));
    EXPECT_EQ(int(view->type.widgetProperties()), int(param::Param::WP_SHORTMENU_VISIBLE));

    EXPECT_EQ(childNames(*view),
              (QStringList{"type", "title", "index", "scanRefId", "viewType", "masterCursor", "referenceCursor",
                           "statQImageRendering", "statQImagePerSec", "statCalculatePeaks", "statPaintEvent",
                           "statPaintEventPerSec", "options", "encoderPos"}));
    // The first four names match those of the 2D view. The 3D model adds only options, so it has
    // no viewType and no gate selections.
    EXPECT_EQ(childNames(*model), (QStringList{"type", "title", "index", "scanRefId", "options"}));
    EXPECT_EQ(view->viewKind(), 0);
    EXPECT_TRUE(QString(view->masterCursor.get()).isEmpty());
    EXPECT_TRUE(QString(view->referenceCursor.get()).isEmpty());
    EXPECT_EQ(view->statQImageRendering.get().value(), 0.0);
    EXPECT_EQ(view->statQImagePerSec.get().value(), 0.0);
    EXPECT_EQ(view->statCalculatePeaks.get().value(), 0.0);
    EXPECT_EQ(view->statPaintEvent.get().value(), 0.0);
    EXPECT_EQ(view->statPaintEventPerSec.get().value(), 0.0);
    EXPECT_NE(view->statPaintEvent.uiLeaf(), &view->statPaintEvent);
    EXPECT_EQ(view->hview(), nullptr);
    EXPECT_EQ(view->scan(), nullptr);
    EXPECT_EQ(view->typeName(), QStringLiteral("session::View2dData"));
    EXPECT_EQ(model->options.typeName(), QStringLiteral("session::ViewOptions3dModel"));
    EXPECT_EQ(view->options.typeName(), QStringLiteral("session::ViewOptions2dData"));
}

// The value VIEW stands for the 2D class, while the base class belongs to NO_TYPE. A value with no
// class, here 3, must throw instead of falling back to the base class, and the message has to
// carry the value's text, which reads (BAD) for a value the enum does not know.
TEST_F(ViewModelTest, classNameOfAValueWithoutClassThrowsAMisuseNamingTheValue)
{
    EXPECT_EQ(View::classNameOf(ViewTypeValue(enums::ViewType::VIEW)), QStringLiteral("session::View2dData"));
    EXPECT_EQ(View::classNameOf(ViewTypeValue(enums::ViewType::VIEW_3D)), QStringLiteral("session::View3dModel"));
    EXPECT_EQ(View::classNameOf(ViewTypeValue(enums::ViewType::NO_TYPE)), QStringLiteral("session::View"));
    try {
        View::classNameOf(ViewTypeValue(enums::ViewType::E(3)));
        // Reached only if the call above returned. Without it a missing exception would let the
        // test pass with nothing checked.
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), zor::Exception::Misuse);
        EXPECT_TRUE(e.message().contains(QStringLiteral(" no class defined for enum value \"")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("(BAD)\""))) << e.message().toStdString();
    }
}

// Three attempts on one node: locked, the write is refused; unlocked with the value it already
// has, the write reports no change and the node stays; unlocked with another value, the node gives
// way to one of the other class.
TEST_F(ViewModelTest, theTypeLeafReplacesTheNodeOnlyWhenUnlockedAndForAnotherValue)
{
    add2d(QStringLiteral("v"));
    {
        Transaction guard;
        EXPECT_FALSE(session.views[QStringLiteral("v")]->type.setValue(ViewTypeValue(enums::ViewType::VIEW_3D)));
    }
    {
        Transaction guard;
        View* view = session.views[QStringLiteral("v")];
        // The unlocking holds for the current transaction only, so the next block has to unlock
        // again.
        view->type.unlockForCurrentTransaction();
        EXPECT_FALSE(view->type.setValue(ViewTypeValue(enums::ViewType::VIEW)));
        EXPECT_EQ(session.views[QStringLiteral("v")], view);
    }
    {
        Transaction guard;
        View* view = session.views[QStringLiteral("v")];
        view->type.unlockForCurrentTransaction();
        // After this succeeds the local pointer no longer stands for the node in the list. Code
        // that changes a type must look the view up again by name, as the checks below do.
        EXPECT_TRUE(view->type.setValue(ViewTypeValue(enums::ViewType::VIEW_3D)));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    // Still one child under the old name: the new node takes the place of the old one and is not
    // added beside it.
    ASSERT_EQ(session.views.children().size(), 1);
    View* replaced = session.views[QStringLiteral("v")];
    EXPECT_NE(dynamic_cast<View3dModel*>(replaced), nullptr);
    EXPECT_EQ(int(replaced->type.get().value()), 2);
}

TEST_F(ViewModelTest, theFactoryCreatesEveryModelClassByName)
{
    Transaction guard;
    const struct
    {
        const char* className;
        int classType;
    } cases[] = {{"session::View", 0}, {"session::View2dData", 1}, {"session::View3dModel", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // The item comes back as a plain Param, so the cast also proves that the factory built a
        // class derived from View and not some other parameter.
        param::Param* made = session.views.addNewItem(QLatin1String(c.className));
        auto* view = dynamic_cast<View*>(made);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->classType(), c.classType);
        EXPECT_EQ(view->typeName(), QLatin1String(c.className));
    }
    // A ruler is not a view and cannot be made through the views list, so its own factory is asked
    // whether the class name is registered.
    auto& rulers = param::FactoryT<View2dData::Ruler>::instance();
    ASSERT_NE(rulers.creator(QStringLiteral("session::View2dData::Ruler")), nullptr);
}

TEST_F(ViewModelTest, aSavedViewReadsBackIntoANewNodeOfItsClass)
{
    View2dData* view = addView(QStringLiteral("v"), enums::View2dType::B_SCAN);
    {
        Transaction guard;
        view->title.setValue(BaseType<QString>(QStringLiteral("Left | B-scan")));
        guard.validateAndCommitOrCancel();
    }
    const param::ParamDoc saved(view, param::ParamDoc::normal);
    // The copy starts with no title, no scan name and kind 0. The title and scan name found on it
    // afterwards can therefore only have come from the saved document, and B_SCAN would show up as
    // a kind other than 0 if it had been saved.
    View2dData* copy = add2d(QStringLiteral("copy"));
    saved.applyTo(copy);
    Transaction guard;
    EXPECT_EQ(QString(copy->title.get()), QStringLiteral("Left | B-scan"));
    EXPECT_EQ(QString(copy->scanRefId.get()), scan->objectName());
    // The kind is run-time state: the view that draws the model sets it.
    EXPECT_EQ(copy->viewKind(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Gate selections

TEST_F(ViewModelTest, theGateSelectionsCarryTheirTextsAndFlags)
{
    View2dData* view = add2d(QStringLiteral("v"));
    Transaction guard;
    EXPECT_EQ(view->masterCursor.uiNameShort(), QStringLiteral("Data Gate"));
    EXPECT_EQ(view->masterCursor.helpString(), QStringLiteral("Gate used for data extraction."));
    EXPECT_EQ(view->masterCursor.helpFile(), QStringLiteral("help/en/view_data_gate.html"));
    EXPECT_EQ(int(view->masterCursor.widgetProperties()), 87);
    EXPECT_EQ(view->referenceCursor.uiNameShort(), QStringLiteral("Reference Gate"));
    EXPECT_EQ(view->referenceCursor.helpString(), QStringLiteral("Gate to use for reference extraction."));
    EXPECT_EQ(view->referenceCursor.helpFile(), QStringLiteral("help/en/view_ref_gate.html"));
    EXPECT_EQ(int(view->referenceCursor.widgetProperties()), 87);
    // Both gate selections offer cursors, and this is the list in which the stored name is looked
    // up.
    EXPECT_EQ(view->masterCursor.targetList(), &session.cursors);
    EXPECT_EQ(view->viewType.uiNameShort(), QStringLiteral("View Type"));
    EXPECT_EQ(view->statQImagePerSec.uiNameShort(), QStringLiteral("Stat QImage (processFct) Per Second"));
}

// Only the data gate is this open: the same master cursor that it accepts is refused by the
// reference selection. Being hidden and being selectable are separate answers, since the data gate
// is hidden here and still accepts a cursor.
TEST_F(ViewModelTest, anAScanAcceptsAnyCursorAndHidesBothSelections)
{
    View2dData* view = addView(QStringLiteral("ascan"), enums::View2dType::A_SCAN);
    Cursor* master = addCursor(QStringLiteral("m"), QStringLiteral("ascan"), enums::CursorType::MASTER);
    Transaction guard;
    EXPECT_TRUE(view->masterCursor.isSelectable(master));
    EXPECT_FALSE(view->masterCursor.isShown());
    EXPECT_FALSE(view->referenceCursor.isShown());
    EXPECT_FALSE(view->referenceCursor.isSelectable(master));
}

// Each refused cursor fails for a reason of its own: m has the right owner but is no gate, g2 is a
// gate whose owner shows the other scan, and g3 names an owner that does not exist, so no scan can
// be found for it.
TEST_F(ViewModelTest, aCScanAcceptsOnlyGatesOfItsOwnScan)
{
    View2dData* view = addView(QStringLiteral("cscan"), enums::View2dType::C_SCAN);
    addView(QStringLiteral("other"), enums::View2dType::A_SCAN, otherScan);
    Cursor* ownGate = addCursor(QStringLiteral("g1"), QStringLiteral("cscan"));
    Cursor* master = addCursor(QStringLiteral("m"), QStringLiteral("cscan"), enums::CursorType::MASTER);
    Cursor* otherGate = addCursor(QStringLiteral("g2"), QStringLiteral("other"));
    Cursor* orphan = addCursor(QStringLiteral("g3"), QStringLiteral("nowhere"));
    Transaction guard;
    EXPECT_TRUE(view->masterCursor.isShown());
    EXPECT_TRUE(view->referenceCursor.isShown());
    const QList<View2dData::CursorSelection*> selections{&view->masterCursor, &view->referenceCursor};
    // One rule serves both selections; they differ only in their lists of choices and their
    // defaults, checked after the loop.
    for (View2dData::CursorSelection* selection : selections) {
        SCOPED_TRACE(selection->objectName().toStdString());
        EXPECT_TRUE(selection->isSelectable(ownGate));
        EXPECT_FALSE(selection->isSelectable(master));
        EXPECT_FALSE(selection->isSelectable(otherGate));
        EXPECT_FALSE(selection->isSelectable(orphan));
    }
    // Of the four cursors only g1 is left, and it is also the default of the data gate. The
    // reference list keeps an entry with an empty value in front, so a view can do without a
    // reference gate.
    EXPECT_EQ(choiceValues(view->masterCursor.enumValues(true)), QStringList{"g1"});
    EXPECT_EQ(QString(view->masterCursor.defaultValue()), QStringLiteral("g1"));
    EXPECT_EQ(choiceValues(view->referenceCursor.enumValues(true)), (QStringList{"", "g1"}));
}

// The choices name the gates as the views draw them; two scans' gates of one name are told apart by their scans.
TEST_F(ViewModelTest, theGateChoicesCarryTheNamesTheViewsShow)
{
    View2dData* cScan = addView(QStringLiteral("cscan"), enums::View2dType::C_SCAN);
    View2dData* aScan = addView(QStringLiteral("ascan"), enums::View2dType::A_SCAN);
    addView(QStringLiteral("other"), enums::View2dType::A_SCAN, otherScan);
    Cursor* own = addCursor(QStringLiteral("cursor1"), QStringLiteral("cscan"));
    Cursor* other = addCursor(QStringLiteral("cursor2"), QStringLiteral("other"));
    {
        Transaction guard;
        own->shortName.setValue(BaseType<QString>(QStringLiteral("G1")));
        other->shortName.setValue(BaseType<QString>(QStringLiteral("G1")));
        select(cScan->masterCursor, QStringLiteral("cursor1"));
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    const auto names = [](const param::Leaf::ChoiceList& choices) {
        QStringList result;
        for (const auto& choice : choices)
            result.append(choice.first);
        return result;
    };
    // The C-scan accepts gates of its own scan only, so just one G1 is left and needs no addition.
    // The stored value is still cursor1; only the shown text is G1.
    EXPECT_EQ(names(cScan->masterCursor.enumValues(true)), QStringList{"G1"});
    EXPECT_EQ(cScan->masterCursor.contentsString(), QStringLiteral("G1"));
    // The A-scan accepts the gates of both scans, so two choices would read G1. Each then gets its
    // scan's name in brackets, with the order of the cursors kept.
    EXPECT_EQ(names(aScan->masterCursor.enumValues(false)),
              (QStringList{QStringLiteral("G1 (") + scan->uiNameShort() + QLatin1Char(')'),
                           QStringLiteral("G1 (") + otherScan->uiNameShort() + QLatin1Char(')')}));
}

TEST_F(ViewModelTest, theReferenceChoicesBeginWithAbsoluteInterfaceEvenWithoutCursors)
{
    View2dData* view = addView(QStringLiteral("cscan"));
    Transaction guard;
    // No cursor exists yet, so the single choice is the fixed one. Its value is empty and thus
    // names no cursor, and a new view already has it selected, which makes it the default.
    const auto choices = view->referenceCursor.enumValues(false);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.first().first, QStringLiteral("Absolute/Interface"));
    EXPECT_TRUE(choices.first().second.toString().isEmpty());
    EXPECT_TRUE(view->referenceCursor.isDefault());
}

// A null from itemUnlessDefault has two meanings: the name matches no cursor, or the selection is
// at its default. Callers that must tell them apart need isDefault or tryItem as well.
TEST_F(ViewModelTest, aSelectionNamingNoCursorGivesNoItemAndTheDefaultGivesNone)
{
    View2dData* view = addView(QStringLiteral("cscan"));
    Cursor* gate = addCursor(QStringLiteral("g1"), QStringLiteral("cscan"));
    Cursor* second = addCursor(QStringLiteral("g2"), QStringLiteral("cscan"));
    select(view->masterCursor, QStringLiteral("ghost"));
    {
        Transaction guard;
        EXPECT_EQ(view->masterCursor.tryItem(), nullptr);
        EXPECT_EQ(view->masterCursor.itemUnlessDefault(), nullptr);
        // The default is g1, the first gate the view accepts, so the unknown name ghost counts as
        // a choice of its own even though it leads to no cursor.
        EXPECT_FALSE(view->masterCursor.isDefault());
    }
    select(view->masterCursor, QStringLiteral("g1"));
    select(view->referenceCursor, QStringLiteral("g2"));
    Transaction guard;
    EXPECT_EQ(view->masterCursor.tryItem(), gate);
    // Choosing g1 by hand equals the default, so tryItem finds the gate while itemUnlessDefault
    // hides it. The reference gate defaults to the empty entry, so there g2 is a real choice and
    // is returned.
    EXPECT_TRUE(view->masterCursor.isDefault());
    EXPECT_EQ(view->masterCursor.itemUnlessDefault(), nullptr);
    EXPECT_FALSE(view->referenceCursor.isDefault());
    EXPECT_EQ(view->referenceCursor.itemUnlessDefault(), second);
}

// The groups overlap, so they cannot be treated as one classification: kinds 5 and 25 are both
// gate extraction and encoded, 6 and 19 both gate extraction and scrolling. No kind is both
// encoded and scrolling. Kind 40 is the one merged encoded C-scan, yet it is not in the encoded
// group.
TEST_F(ViewModelTest, theKindGroupsFollowTheViewKind)
{
    View2dData* view = add2d(QStringLiteral("v"));
    const QList<int> gateKinds{4, 5, 6, 7, 19, 25, 36, 40};
    const QList<int> encodedKinds{5, 24, 25, 26, 27, 28, 29};
    const QList<int> scrollingKinds{6, 18, 19, 20, 21, 22, 23};
    // Runs over 0 to 46, so a kind wrongly added to a group fails as well as one left out. A kind
    // numbered 47 or higher needs this bound raised.
    for (int kind = 0; kind < 47; ++kind) {
        SCOPED_TRACE(kind);
        Transaction guard;
        view->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::E(kind)));
        EXPECT_EQ(view->isGateExtractionView(), gateKinds.contains(kind));
        EXPECT_EQ(view->isEncodedView(), encodedKinds.contains(kind));
        EXPECT_EQ(view->isScrollingView(), scrollingKinds.contains(kind));
        EXPECT_EQ(view->isMergedCScanEncoded(), kind == 40);
    }
}

// The view owns neither its drawer nor its scan and must notice when either goes away, or it would
// be left holding a dangling pointer.
TEST_F(ViewModelTest, theGuardedPointersClearThemselvesWhenTheirObjectsDie)
{
    View2dData* view = addView(QStringLiteral("v"));
    auto* drawer = new QObject;
    view->setHView(drawer);
    EXPECT_EQ(view->hview(), drawer);
    EXPECT_EQ(view->scan(), scan);
    delete drawer;
    EXPECT_EQ(view->hview(), nullptr);
    // Setting up again replaces the scans of the configuration. The fixture's scan and otherScan
    // still hold the old addresses, so nothing after this line may use them.
    config::test::setUp(config, {"config::Probe1d"}, {"config::SScan"});
    EXPECT_EQ(view->scan(), nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Upstream

class ViewUpstreamTest : public ViewModelTest
{
protected:
    // Views v1, v2, v3; each gate named after its owner.
    ViewUpstreamTest()
    {
        for (const char* name : {"v1", "v2", "v3"}) {
            // The views are C-scans on the first scan, so each of the three gates is selectable in
            // each view and a test can link them in either direction.
            views.append(addView(QLatin1String(name)));
            addCursor(QStringLiteral("gate_") + QLatin1String(name), QLatin1String(name));
        }
    }
    // Counts from 1 to match the names: v(1) is views.at(0), the view called v1, and gateOf(1) is
    // gate_v1.
    View2dData* v(int i) const { return views.at(i - 1); }
    static QString gateOf(int i) { return QStringLiteral("gate_v%1").arg(i); }

    QList<View2dData*> views;
};

// One view is upstream of another when the other takes a gate the first one owns, directly or
// through views between them. Here v3 takes gate_v2 from v2, and v2 takes gate_v1 from v1, so v1
// is upstream of both. v1 also takes its own gate, which must not make it upstream of itself.
TEST_F(ViewUpstreamTest, aViewIsUpstreamOfTheViewsItsGatesFeedButNeverOfItself)
{
    select(v(2)->masterCursor, gateOf(1));
    select(v(3)->masterCursor, gateOf(2));
    select(v(1)->masterCursor, gateOf(1));
    EXPECT_FALSE(v(1)->isUpstreamOf(v(1)));
    EXPECT_TRUE(v(1)->isUpstreamOf(v(2)));
    EXPECT_FALSE(v(2)->isUpstreamOf(v(1)));
    EXPECT_TRUE(v(1)->isUpstreamOf(v(3)));
    EXPECT_TRUE(v(2)->isUpstreamOf(v(3)));
    EXPECT_TRUE(v(1)->isUpstreamOrSame(v(1)));
    EXPECT_TRUE(v(1)->isUpstreamOrSame(v(3)));
    EXPECT_FALSE(v(3)->isUpstreamOrSame(v(1)));
}

TEST_F(ViewUpstreamTest, aChainAlternatingDataAndReferenceGatesIsFoundOnlyByTheRecursiveForm)
{
    // v2 refers to v1's gate, v3 extracts from v2's gate.
    select(v(1)->masterCursor, gateOf(1));
    // Taking its own gate ends the data chain at v2: going back from v3 by data gates reaches v2
    // and stays there. v1 is reached only by changing over to v2's reference gate.
    select(v(2)->masterCursor, gateOf(2));
    select(v(2)->referenceCursor, gateOf(1));
    select(v(3)->masterCursor, gateOf(2));
    EXPECT_TRUE(v(1)->isUpstreamOf(v(2)));
    EXPECT_TRUE(v(1)->isUpstreamOrSame(v(3)));
    // isUpstreamOf finds a reference gate when v2 itself is asked about, but does not change from
    // data to reference gates on the way. A caller that needs the mixed chain must use
    // isUpstreamOrSame, and accept that it also says yes for the view itself.
    EXPECT_FALSE(v(1)->isUpstreamOf(v(3)));
}

// The links have the shape of v1 and v2 in the test before, where the reference gate made v1
// upstream. Once the data gate's cursor is gone the answer is false although the reference gate
// still leads to v1.
TEST_F(ViewUpstreamTest, aDataGateNamingADeletedCursorAnswersFalse)
{
    addCursor(QStringLiteral("doomed"), QStringLiteral("v2"));
    select(v(2)->masterCursor, QStringLiteral("doomed"));
    select(v(2)->referenceCursor, gateOf(1));
    {
        Transaction guard;
        session.cursors.removeChild(session.cursors[QStringLiteral("doomed")]);
        guard.validateAndCommitOrCancel();
    }
    EXPECT_FALSE(v(1)->isUpstreamOf(v(2)));
    EXPECT_FALSE(v(1)->isUpstreamOrSame(v(2)));
}

// v1 and v2 take each other's gates in both selections, so going back from v1 leads to v2, then to
// v1 again, without end. Asking about v3, which is not in the circle, makes the search run through
// all of it: it has to stop and answer false. Within the circle both directions are true.
TEST_F(ViewUpstreamTest, viewsFeedingEachOtherEndTheChainInsteadOfLooping)
{
    select(v(1)->masterCursor, gateOf(2));
    select(v(2)->masterCursor, gateOf(1));
    select(v(1)->referenceCursor, gateOf(2));
    select(v(2)->referenceCursor, gateOf(1));
    EXPECT_FALSE(v(3)->isUpstreamOf(v(1)));
    EXPECT_FALSE(v(3)->isUpstreamOrSame(v(1)));
    EXPECT_TRUE(v(1)->isUpstreamOf(v(2)));
    EXPECT_TRUE(v(2)->isUpstreamOrSame(v(1)));
}

// ---------------------------------------------------------------------------------------------------------------
// Ruler

TEST_F(ViewModelTest, aRulerDescribesItsAxisWithAnEmptyInterpolator)
{
    Transaction guard;
    // The ruler is built under a plain parameter, without a view or session. Declared first, the
    // holder is destroyed last, so it outlives its child.
    param::Param holder(nullptr, QStringLiteral("holder"));
    View2dData::Ruler ruler(&holder, QStringLiteral("ruler"));
    EXPECT_EQ(childNames(ruler), (QStringList{"axis", "display"}));
    EXPECT_EQ(ruler.axis.uiNameShort(), QStringLiteral("Axis"));
    EXPECT_EQ(ruler.axis.uiNameLong(), QStringLiteral("Axis"));
    EXPECT_EQ(ruler.axis.helpString(), QStringLiteral("The axis represented by this ruler."));
    EXPECT_EQ(int(ruler.axis.widgetProperties()), int(param::Param::WP_SHORTMENU_VISIBLE));
    EXPECT_EQ(ruler.display.uiNameShort(), QStringLiteral("Display ruler"));
    EXPECT_EQ(ruler.display.helpString(), QStringLiteral("Whether or not we should show this ruler."));
    EXPECT_EQ(int(ruler.axis.get().value()), 0);
    EXPECT_FALSE(ruler.display.get().value());
    EXPECT_TRUE(ruler.axis.interpolator().isNull());
    EXPECT_EQ(ruler.axis.interpolator().kind(), interpolation::Interpolator::None);
    // Without an interpolator an input maps to 0.0 and not to itself, so 0 here does not mean a
    // position on the axis.
    EXPECT_EQ(ruler.axis.map(5.0), 0.0);
    interpolation::Interpolator linear;
    // The line through (0, 0) and (10, 20) has slope 2, so 5 maps to 10.
    linear.setLinear(math::Vector2d(0, 0), math::Vector2d(10, 20));
    ruler.axis.setInterpolator(linear);
    EXPECT_DOUBLE_EQ(ruler.axis.map(5.0), 10.0);
    ruler.axis.clearInterpolator();
    EXPECT_TRUE(ruler.axis.interpolator().isNull());
    EXPECT_EQ(ruler.axis.interpolator().kind(), interpolation::Interpolator::None);
}

} // namespace
} // namespace zor::session

// The flag is not set by the test at any point. It has to follow three kinds of change: a view's
// selection, the list of views, and the owner of the cursor.
TEST_F(ViewModelTest, aCursorIsAnExtractionSourceWhileAnotherViewTakesItAsMasterCursor)
{
    addView(QStringLiteral("sscan"), enums::View2dType::SL_SCAN);
    View2dData* aScan = addView(QStringLiteral("ascan"), enums::View2dType::A_SCAN);
    Cursor* angular = addCursor(QStringLiteral("a1"), QStringLiteral("sscan"), enums::CursorType::ANGULAR);
    Cursor* own = addCursor(QStringLiteral("m1"), QStringLiteral("ascan"), enums::CursorType::MASTER);
    Cursor* frame = addCursor(QStringLiteral("f1"), QStringLiteral("sscan"), enums::CursorType::FRAME_EXTRACTOR);
    Cursor* cart = addCursor(QStringLiteral("x1"), QStringLiteral("sscan"), enums::CursorType::CARTESIAN_EXTRACTOR);
    // Opens a new transaction for each reading, so a check sees the state after the preceding
    // change was committed.
    const auto extractor = [](Cursor* cursor) {
        Transaction guard;
        return cursor->isExtractor.get().value();
    };
    // A view's own master cursor is not extracted from; the cartesian extractor always is, a frame extractor only
    // while another view takes its frame.
    select(aScan->masterCursor, QStringLiteral("m1"));
    EXPECT_FALSE(extractor(angular));
    // m1 is taken by ascan, but ascan also owns it, so no other view extracts from it.
    EXPECT_FALSE(extractor(own));
    EXPECT_FALSE(extractor(frame));
    EXPECT_TRUE(extractor(cart));
    select(aScan->masterCursor, QStringLiteral("f1"));
    EXPECT_TRUE(extractor(frame));
    // The A-scan takes its beam from the angular cursor, then from its own again.
    select(aScan->masterCursor, QStringLiteral("a1"));
    EXPECT_TRUE(extractor(angular));
    select(aScan->masterCursor, QStringLiteral("m1"));
    EXPECT_FALSE(extractor(angular));
    // A view made later (as the views make their models) that takes it, and that view's going.
    View2dData* second = nullptr;
    {
        Transaction guard;
        second = dynamic_cast<View2dData*>(session.views.addNewItem(View2dData::staticTypeName()));
        ASSERT_NE(second, nullptr);
        second->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::A_SCAN));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    select(second->masterCursor, QStringLiteral("a1"));
    EXPECT_TRUE(extractor(angular));
    {
        Transaction guard;
        // second is the last view taking a1, since ascan went back to m1 before. Removing the view
        // must therefore clear the flag even though no selection was changed.
        session.views.removeChild(second);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_FALSE(extractor(angular));
    // Owned by the view that takes it: its own master cursor.
    select(aScan->masterCursor, QStringLiteral("a1"));
    {
        Transaction guard;
        // Until here ascan takes a1 from sscan, which makes it a source. Moving the owner to ascan
        // turns the same selection into a view taking its own cursor, so the flag must drop on a
        // change of owner alone.
        angular->ownerView.setValue(QStringLiteral("ascan"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_FALSE(extractor(angular));
}

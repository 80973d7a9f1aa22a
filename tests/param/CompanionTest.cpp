/*
 * Checks leaves that come with a companion, the second leaf answered by uiLeaf(), which shows the
 * value in the current unit system or in world coordinates. Further tests cover references that
 * forward to another leaf, adjusted inputs that keep the raw value beside the limited one, and the
 * transform chains that map points. Leaves are built inside an open Transaction. A change marks
 * the dependents dirty, and the next get() brings them up to date.
 */
#include "param/LeafTestKit.h"
#include "param/UnitsTestKit.h"

#include "param/FactoryT.h"
#include "param/leaf/LeafInputAdj.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafRef.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/value/FrozenTransformStack.h"
#include "param/value/Transform.h"

namespace zor::param {
namespace {

using namespace unitstest;
using leaftest::ErrorLog;
using namespace datatype;

// Keeps the order of children(), so the tests can check which child was built first and not only
// which ones exist.
QStringList childNames(const Param& p)
{
    QStringList names;
    for (const Param* child : p.children())
        names << child->objectName();
    return names;
}

// The simplest computed leaf: recalculate() copies a fixed value into the stored one, so what
// get() answers has come through the recalculation.
template <class T>
class Constant : public LeafOutput<T>
{
public:
    Constant(Param* parent, const QString& name, bool withUi, T value = T())
        : LeafOutput<T>(parent, name, withUi)
        , value(value)
    {}
    bool recalculate() const override
    {
        // The base class depends on T, so without this-> the compiler would not look for
        // storedValue() in it.
        this->storedValue() = value;
        return true;
    }
    T value;
};

class CompanionTest : public UnitsTree
{
};

TEST_F(CompanionTest, computedLeafWithUiHasItsCompanionFirstThenItsWatcher)
{
    Transaction guard;
    auto* x = new Constant<Length>(scan, QStringLiteral("x"), true);
    EXPECT_EQ(childNames(*x), (QStringList{QStringLiteral("x_ui"), QStringLiteral("inputWatcher_x")}));
    EXPECT_EQ(x->uiLeaf()->objectName(), QStringLiteral("x_ui"));
    // The companion has a watcher of its own, named after it, but no further companion.
    EXPECT_EQ(childNames(*x->uiLeaf()), QStringList{QStringLiteral("inputWatcher_x_ui")});
    EXPECT_EQ(x->uiLeaf()->leafType(), Leaf::UI);
    EXPECT_EQ(x->uiLeaf()->typeName(), QStringLiteral("param::LeafUI<datatype::Length>"));

    auto* plain = new Constant<Length>(scan, QStringLiteral("y"), false);
    EXPECT_EQ(childNames(*plain), QStringList{QStringLiteral("inputWatcher_y")});
    EXPECT_EQ(plain->uiLeaf(), plain);

    // Asking for a companion is not enough, the type has a say too: a Gain leaf stays its own
    // uiLeaf() in spite of the true.
    auto* gain = new Constant<Gain>(scan, QStringLiteral("g"), true);
    EXPECT_EQ(gain->uiLeaf(), gain);
    // An unnamed leaf still gives its companion a usable name, built from a placeholder and the
    // same suffix.
    auto* unnamed = new Constant<Length>(scan, QString(), true);
    EXPECT_EQ(unnamed->uiLeaf()->objectName(), QStringLiteral("un-named_object_ui"));
}

TEST_F(CompanionTest, storedLeafWithUiKeepsItsValueAndTheCompanionStartsAtZero)
{
    Transaction guard;
    auto* x = new LeafT<Length>(scan, QStringLiteral("probeCenterFromBack"), Length(3.0), true);
    ASSERT_NE(x->uiLeaf(), x);
    EXPECT_EQ(x->uiLeaf()->objectName(), QStringLiteral("probeCenterFromBack_ui"));
    EXPECT_DOUBLE_EQ(x->get().value(), 3.0);
    EXPECT_EQ(x->oldValueString(), QStringLiteral("3"));
    // In the units in force here 3 stays 3. The dependency on unitSystem is what lets the
    // companion follow a later switch.
    EXPECT_DOUBLE_EQ(ui(x)->get().value(), 3.0);
    EXPECT_TRUE(ui(x)->dependencies().contains(unitSystem));
}

// As the encoder position's actual axis values are built.
TEST_F(CompanionTest, runTimeInputWithUiFollowsTheUnitSystemAndIsStoredWithItsCompanionNowhere)
{
    Transaction guard;
    // 25.4 mm is exactly one inch, so after the switch to imperial units the companion has to
    // answer 1.0.
    auto* actual = new LeafRTInput<Position>(scan, QStringLiteral("scanAxisActual"), Position(25.4), true);
    ASSERT_NE(actual->uiLeaf(), actual);
    // No watcher here: in contrast to the computed leaves above, a run-time input has just its
    // companion as a child.
    EXPECT_EQ(childNames(*actual), QStringList{QStringLiteral("scanAxisActual_ui")});
    EXPECT_EQ(actual->uiLeaf()->leafType(), Leaf::UI);
    EXPECT_DOUBLE_EQ(actual->get().value(), 25.4);
    setImperial(true);
    EXPECT_DOUBLE_EQ(ui(actual)->get().value(), 1.0);
    EXPECT_EQ(ui(actual)->unit(), 8);

    const QByteArray normal = ParamDoc(scan, ParamDoc::normal, 0).toByteArray(1);
    // Searched without the opening bracket, so that this also rules out scanAxisActual_ui, which
    // begins with the same text.
    EXPECT_FALSE(normal.contains("scanAxisActual")) << normal.constData();
    const QByteArray debug = ParamDoc(scan, ParamDoc::debug, 0).toByteArray(1);
    EXPECT_TRUE(debug.contains("<scanAxisActual ")) << debug.constData();

    auto* plain = new LeafRTInput<Position>(scan, QStringLiteral("indexAxisActual"));
    EXPECT_EQ(plain->uiLeaf(), plain);
}

TEST_F(CompanionTest, pointGetsAWorldCompanionThatRefusesWrites)
{
    // Moves points by 10 along x, which makes local and world coordinates easy to tell apart.
    struct Shifted : Transform
    {
        using Transform::Transform;
        bool recalculate() const override
        {
            // The matrix is kept between runs, so each recalculation starts from the identity;
            // otherwise the translations would add up.
            matrix().setToIdentity();
            matrix().translate(10.0, 0.0, 0.0);
            return true;
        }
    };
    // A node with a coordinate system of its own: the leaves below it are mapped through shift.
    struct Frame : Param
    {
        using Param::Param;
        TransformStack transform(Context context) const override { return TransformStack(shift, context); }
        Transform* shift = nullptr;
    };
    Transaction guard;
    auto* frame = new Frame(&root, QStringLiteral("frame"));
    // shift is null up to here, as it is itself a child of the frame. It is set before a leaf
    // exists below the frame that could need the transform.
    frame->shift = new Shifted(frame, QStringLiteral("shift"));
    auto* p = new Constant<Point>(frame, QStringLiteral("p"), true, Point(1.0, 2.0, 3.0));
    EXPECT_EQ(childNames(*p).first(), QStringLiteral("p_world"));
    auto* world = dynamic_cast<LeafUI<Point>*>(p->uiLeaf());
    ASSERT_TRUE(world);
    EXPECT_TRUE(world->dependencies().contains(frame->shift));
    // Local x is 1 and the shift adds 10, which gives 11.
    EXPECT_DOUBLE_EQ(world->get().x, 11.0);
    EXPECT_EQ(world->decimals(), 2);
    ErrorLog log;
    // The world position is derived from p, so a write is refused with a logged message and p
    // keeps its own x of 1.
    EXPECT_FALSE(world->setValue(Point(0.0, 0.0, 0.0)));
    EXPECT_NE(log.take().find("LeafUI<datatype::Point3d>::setValue: operation not supported"), std::string::npos);
    EXPECT_DOUBLE_EQ(p->get().x, 1.0);
}

TEST_F(CompanionTest, frequencyCreatedByClassNameHasItsCompanion)
{
    registerLeafFactories();
    Transaction guard;
    // newInstance() has no argument that asks for a companion, yet the frequency gets one.
    Param* f = FactoryT<LeafT<Frequency>>::instance().newInstance(scan, QStringLiteral("f"),
                                                                  QStringLiteral("param::LeafT<datatype::Frequency>"));
    ASSERT_TRUE(f);
    EXPECT_EQ(childNames(*f), QStringList{QStringLiteral("f_ui")});
}

// References

class LeafRefTest : public UnitsTree
{
protected:
    // The guard ends with the constructor, so the leaves are committed before a test opens its own
    // transaction.
    LeafRefTest()
    {
        Transaction guard;
        a = new LeafT<Length>(scan, QStringLiteral("a"), Length(1.0));
        b = new LeafT<Length>(scan, QStringLiteral("b"), Length(2.0));
        a->setUiName(QStringLiteral("Alpha"));
        // QString() gives the reference no name of its own, so it answers the names of a.
        ref = new LeafRef<Length>(scan, QStringLiteral("ref"), a, QString(), false, false, false);
    }
    LeafT<Length>* a = nullptr;
    LeafT<Length>* b = nullptr;
    LeafRef<Length>* ref = nullptr;
};

TEST_F(LeafRefTest, forwardsValueNamesAndWrites)
{
    Transaction guard;
    EXPECT_DOUBLE_EQ(ref->get().value(), 1.0);
    EXPECT_EQ(ref->uiNameShort(), a->uiNameShort());
    EXPECT_EQ(ref->leafType(), Leaf::Ref);
    EXPECT_TRUE(ref->contentsPrefix().startsWith(QStringLiteral("Ref")));
    // The write goes through to the target, and both leaves then read 4. Writing 4 again changes
    // nothing and is answered with false.
    EXPECT_TRUE(ref->setValue(Length(4.0)));
    EXPECT_DOUBLE_EQ(a->get().value(), 4.0);
    EXPECT_DOUBLE_EQ(ref->get().value(), 4.0);
    EXPECT_FALSE(ref->setValue(Length(4.0)));
    EXPECT_DOUBLE_EQ(ref->max().value(), a->max().value());
}

TEST_F(LeafRefTest, ownNameReplacesShortAndLongButNotMedium)
{
    Transaction guard;
    auto* named = new LeafRef<Length>(scan, QStringLiteral("n"), a, QStringLiteral(""), true, false, false);
    EXPECT_EQ(named->uiNameShort(), QString(""));
    EXPECT_EQ(named->uiNameLong(), QString(""));
    EXPECT_EQ(named->uiNameMedium(), a->uiNameMedium());
    // Being disabled in the user interface is no write protection: setValue() still reaches the
    // target.
    EXPECT_FALSE(named->isUiEnabled());
    EXPECT_TRUE(named->setValue(Length(7.0)));
}

TEST_F(LeafRefTest, retargetingFollowsTheNewTargetOnly)
{
    Transaction guard;
    // Clears the dirty state, so that isDirty() can show below whether setting the same target
    // again did anything.
    ref->get();
    const quint64 stamp = ref->lastModified(false, false);
    ref->setReference(a);
    EXPECT_EQ(ref->lastModified(false, false), stamp);
    EXPECT_FALSE(ref->isDirty());
    ref->setReference(b);
    // Reading the new target also clears the dirty state. Without this get() the check after the
    // change of a would say nothing.
    EXPECT_DOUBLE_EQ(ref->get().value(), 2.0);
    // The reference no longer follows a, so 9 must not reach it, while the change of b after it
    // must.
    a->setValue(Length(9.0));
    EXPECT_FALSE(ref->isDirty());
    b->setValue(Length(3.0));
    EXPECT_TRUE(ref->isDirty());
    EXPECT_DOUBLE_EQ(ref->get().value(), 3.0);
}

TEST_F(LeafRefTest, leavesWithItsTargetWhenAsked)
{
    ParamList* sources = nullptr;
    ParamList* pool = nullptr;
    LeafT<Length>* target = nullptr;
    LeafRef<Length>* kept = nullptr;
    {
        // Committed in a block of its own, so that the removal below is a separate transaction.
        Transaction guard;
        sources = new ParamList(&root, QStringLiteral("sources"), 0, 10);
        pool = new ParamList(&root, QStringLiteral("pool"), 0, 10);
        target = new LeafT<Length>(sources, QStringLiteral("t"), Length(1.0));
        // The second flag is the difference between the two references: with true the reference is
        // removed together with its target, with false it stays in the pool.
        new LeafRef<Length>(pool, QStringLiteral("gone"), target, QString(), true, true, false);
        kept = new LeafRef<Length>(pool, QStringLiteral("kept"), target, QString(), true, false, false);
        // Read once so that it is up to date; only then does the later check show that losing the
        // target does not make it dirty.
        kept->get();
    }
    Transaction guard;
    sources->removeChild(target);
    EXPECT_EQ(childNames(*pool), QStringList{QStringLiteral("kept")});
    EXPECT_FALSE(kept->isDirty());
}

TEST_F(LeafRefTest, vanishedTargetAnswersDefaults)
{
    Transaction guard;
    ref->get();
    // Deletes the target itself, with the reference still pointing at it. The reference has to
    // notice this and must not touch the old address.
    delete a;
    a = nullptr;
    // Makes the reference work out its value again without a target. It then answers 1, the value
    // a had when it was last read, and refuses writes.
    ref->invalidate();
    EXPECT_FALSE(ref->isUiEnabled());
    EXPECT_FALSE(ref->setValue(Length(5.0)));
    EXPECT_DOUBLE_EQ(ref->get().value(), 1.0);
    EXPECT_EQ(ref->max().value(), 1e9);
    QString reason;
    EXPECT_EQ(ref->validate(reason), 2);
}

TEST_F(LeafRefTest, referenceWithUiGetsACompanionForMeasuredTypesOnly)
{
    Transaction guard;
    auto* measured = new LeafRef<Length>(scan, QStringLiteral("m"), a, QString(), false, false, true);
    EXPECT_EQ(measured->uiLeaf()->objectName(), QStringLiteral("m_ui"));
    auto* text = new LeafT<BaseType<QString>>(scan, QStringLiteral("s"));
    // Both references ask for a companion with the last flag, but a text has no unit to convert
    // and the reference stays its own uiLeaf().
    auto* textRef = new LeafRef<BaseType<QString>>(scan, QStringLiteral("sr"), text, QString(), false, false, true);
    EXPECT_EQ(textRef->uiLeaf(), textRef);
}

// Adjusted inputs

class Zone : public LeafInputAdj<Position>
{
public:
    Zone(Param* parent, LeafT<Position>* upper)
        : LeafInputAdj<Position>(parent, QStringLiteral("zoneStart"), Position(0.0), true)
        , upper(upper)
    {
        // Without this dependency a change of upper would not make the zone dirty, and get() would
        // go on answering the old limit.
        addDependency(upper);
    }
    Position adjust(const Position& raw) const override
    {
        // Raw 60 with upper at 50 gives 50; once upper is 100, the same raw value gives 60.
        return Position(std::min(raw.value(), upper->get().value()));
    }
    LeafT<Position>* upper;
};

// The beam range of a calibration zone, with the guard for a start beyond the quantity.
class BeamRange : public LeafInputAdj<BaseType<unsigned int>>
{
public:
    BeamRange(Param* parent, LeafT<BaseType<unsigned int>>* quantity, LeafT<BaseType<unsigned int>>* start)
        : LeafInputAdj<BaseType<unsigned int>>(parent, QStringLiteral("beamRange"), 1024u, false)
        , quantity(quantity)
        , start(start)
    {
        // Both leaves enter into adjust(), so a change of either has to trigger a new calculation.
        addDependency(quantity);
        addDependency(start);
    }
    BaseType<unsigned int> min() const override { return 1u; }
    BaseType<unsigned int> adjust(const BaseType<unsigned int>& raw) const override
    {
        const unsigned q = quantity->get().value();
        const unsigned s = start->get().value();
        // Has to come before the subtraction: the numbers are unsigned, so 64 - 80 would wrap
        // round to 4294967280 and limit nothing. Equal numbers belong here too, because a range of
        // 0 would lie below min().
        if (s >= q)
            return min();
        // A quantity of 64 with a start of 10 leaves 54: raw 1024 is cut to 54, while raw 20 would
        // pass unchanged.
        return raw.value() > q - s ? BaseType<unsigned int>(q - s) : raw;
    }
    LeafT<BaseType<unsigned int>>* quantity;
    LeafT<BaseType<unsigned int>>* start;
};

TEST_F(CompanionTest, adjustedInputKeepsTheRawValueAndShowsTheLimitedOne)
{
    Transaction guard;
    auto* upper = new LeafT<Position>(scan, QStringLiteral("upper"), Position(50.0));
    auto* zone = new Zone(scan, upper);
    EXPECT_EQ(childNames(*zone), (QStringList{QStringLiteral("zoneStart_ui"), QStringLiteral("inputWatcher_zoneStart"),
                                              QStringLiteral("realLeaf")}));
    EXPECT_TRUE(zone->setValue(Position(60.0)));
    EXPECT_DOUBLE_EQ(zone->realLeaf().get().value(), 60.0);
    EXPECT_DOUBLE_EQ(zone->get().value(), 50.0);
    // A difference of 1e-10 is too small to count as a change, so the write is answered with
    // false.
    EXPECT_FALSE(zone->setValue(Position(60.0 + 1e-10)));
    // Raising the limit brings back the 60 without a new write, which works only because the raw
    // value was kept.
    upper->setValue(Position(100.0));
    EXPECT_TRUE(zone->isDirty());
    EXPECT_DOUBLE_EQ(zone->get().value(), 60.0);
    EXPECT_TRUE(zone->contentsPrefix().startsWith(QStringLiteral("inputAdj:Output:")));
    EXPECT_EQ(zone->realLeaf().leafType(), Leaf::Input);
    // Just the raw leaf is stored; the limited value can be calculated from it again.
    EXPECT_TRUE(zone->realLeaf().isStored());
    EXPECT_FALSE(zone->isStored());
    EXPECT_TRUE(zone->isUiEnabled());
    // Locking the outer leaf also closes the way to the raw leaf through its setValue().
    zone->setLockState(Param::LOCKED);
    EXPECT_FALSE(zone->isUiEnabled());
    EXPECT_FALSE(zone->setValue(Position(1.0)));
}

TEST_F(CompanionTest, beamRangeWithAStartBeyondTheQuantityIsTheMinimum)
{
    Transaction guard;
    auto* quantity = new LeafT<BaseType<unsigned int>>(scan, QStringLiteral("beamQty"), 64u);
    auto* start = new LeafT<BaseType<unsigned int>>(scan, QStringLiteral("beamStart"), 10u);
    auto* range = new BeamRange(scan, quantity, start);
    EXPECT_EQ(range->get().value(), 54u);
    // The start now lies beyond the 64 beams, so the range falls back to the minimum of 1. The raw
    // 1024 is untouched by either limit.
    start->setValue(BaseType<unsigned int>(80u));
    EXPECT_EQ(range->get().value(), 1u);
    EXPECT_EQ(range->realLeaf().get().value(), 1024u);
}

// Transforms

class Translation : public Transform
{
public:
    // outer is the next transform of the chain, or null where the chain ends.
    Translation(Param* parent, const QString& name, double x, double y, double z, Transform* outer = nullptr)
        : Transform(parent, name)
        , x(x)
        , y(y)
        , z(z)
        , outer(outer)
    {}
    bool recalculate() const override
    {
        ++count;
        matrix().setToIdentity();
        matrix().translate(x, y, z);
        return true;
    }
    Transform* parentTransform(Context) const override { return outer; }
    double x, y, z;
    Transform* outer;
    // Counts the recalculations; mutable because recalculate() is const.
    mutable int count = 0;
};

TEST(TransformTest, chainMapsHeadFirstAndInvertsBack)
{
    Param root;
    Transaction guard;
    auto* outer = new Translation(&root, QStringLiteral("outer"), 10.0, 0.0, 0.0);
    auto* head = new Translation(&root, QStringLiteral("head"), 1.0, 2.0, 3.0, outer);
    const TransformStack stack(head, 0);
    // The head moves the origin to (1, 2, 3), then outer adds 10 to x, which gives (11, 2, 3). The
    // inverse has to undo outer first and head last.
    const math::Point3d mapped = stack.map(math::Point3d(0.0, 0.0, 0.0));
    EXPECT_EQ(mapped, math::Point3d(11.0, 2.0, 3.0));
    EXPECT_EQ(stack.inverseMap(math::Point3d(11.0, 2.0, 3.0)), math::Point3d(0.0, 0.0, 0.0));
    // Lazy: only a changed transform recalculates.
    const int outerCount = outer->count;
    stack.map(QVector3D(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(outer->count, outerCount);
}

TEST(TransformTest, rotationThenTranslationIsNotTranslationThenRotation)
{
    struct Rotation : Transform
    {
        Rotation(Param* parent, Transform* outer)
            : Transform(parent, QStringLiteral("r"))
            , outer(outer)
        {}
        bool recalculate() const override
        {
            matrix().setToIdentity();
            matrix().rotate(90.0, 0.0, 0.0, 1.0);
            return true;
        }
        Transform* parentTransform(Context) const override { return outer; }
        Transform* outer;
    };
    Param root;
    Transaction guard;
    auto* t = new Translation(&root, QStringLiteral("t"), 10.0, 0.0, 0.0);
    auto* r = new Rotation(&root, t);
    // The head turns (1, 0, 0) by 90 degrees into (0, 1, 0), and t then moves it to (10, 1, 0). In
    // the wrong order the result would be (0, 11, 0).
    const QVector3D mapped = TransformStack(r, 0).map(QVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(mapped.x(), 10.0f, 1e-6);
    EXPECT_NEAR(mapped.y(), 1.0f, 1e-6);
    const QVector3D back = TransformStack(r, 0).inverseMap(mapped);
    EXPECT_NEAR(back.x(), 1.0f, 1e-6);
    EXPECT_NEAR(back.y(), 0.0f, 1e-6);
}

TEST(TransformTest, frozenStackMapsAndInvertsExactlyAsTheLiveOne)
{
    struct Turn : Transform
    {
        Turn(Param* parent, Transform* outer)
            : Transform(parent, QStringLiteral("turn"))
            , outer(outer)
        {}
        bool recalculate() const override
        {
            matrix().setToIdentity();
            // A skew axis followed by a translation mixes all three coordinates, so swapped steps
            // would show in the result.
            matrix().rotate(37.0, 0.3, 0.5, 0.8);
            matrix().translate(0.25, -4.0, 9.5);
            return true;
        }
        Transform* parentTransform(Context) const override { return outer; }
        Transform* outer;
    };
    Param root;
    Transaction guard;
    auto* outer = new Translation(&root, QStringLiteral("outer"), 10.0, -3.0, 0.5);
    auto* turn = new Turn(&root, outer);
    auto* head = new Translation(&root, QStringLiteral("head"), 1.0, 2.0, 3.0, turn);
    const TransformStack stack(head, 0);
    // Built from the live stack and then compared with it, in both directions, for each point
    // below. The rotation sits between two translations, so the order of the links matters.
    const FrozenTransformStack frozen(stack);
    for (const math::Point3d& p :
         {math::Point3d(0.0, 0.0, 0.0), math::Point3d(1.5, -7.25, 30.0), math::Point3d(-120.0, 0.001, 44.0)}) {
        EXPECT_EQ(frozen.map(p), stack.map(p));
        EXPECT_EQ(frozen.inverseMap(p), stack.inverseMap(p));
    }
}

TEST(TransformTest, singularMatrixInvertsToTheIdentityAndWDivides)
{
    Matrix4d singular;
    // A scale of 0 wipes out x and cannot be undone; inverted() answers the identity for such a
    // matrix.
    singular.scale(0.0, 1.0, 1.0);
    EXPECT_TRUE(singular.inverted().isIdentity());
    Matrix4d projective;
    // With this entry w becomes 2, and map() divides by it: (2, 4, 6) turns into (1, 2, 3).
    projective(3, 3) = 2.0;
    EXPECT_EQ(projective.map(QVector3D(2.0f, 4.0f, 6.0f)), QVector3D(1.0f, 2.0f, 3.0f));
}

TEST(TransformTest, rootAnswersTheIdentityStackAtSinglePrecision)
{
    // Creates the shared transform before the root exists whose transform() is expected to answer
    // it.
    Transform::createSystemNullTransform();
    {
        Param root;
        Param* child = nullptr;
        {
            Transaction guard;
            child = new Param(&root, QStringLiteral("c"));
        }
        Transaction guard;
        const TransformStack stack = child->transform(0);
        EXPECT_EQ(stack.head(), Transform::systemNullTransform());
        EXPECT_EQ(stack.head()->objectName(), QStringLiteral("systemNullTransform"));
        EXPECT_EQ(stack.map(math::Point3d(1.5, -2.0, 3.0)), math::Point3d(1.5, -2.0, 3.0));
        EXPECT_EQ(stack.inverseMap(math::Point3d(1.5, -2.0, 3.0)), math::Point3d(1.5, -2.0, 3.0));
        // 16777217 is 2^24 + 1, the first whole number a float cannot hold. It comes back as
        // 16777216, which shows that the mapping runs in single precision.
        EXPECT_EQ(stack.map(math::Point3d(16777217.0, 0.0, 0.0)).x(), 16777216.0);
        // A stack without a head is allowed and leaves the point as it is.
        EXPECT_EQ(TransformStack(nullptr, 0).map(QVector3D(1, 2, 3)), QVector3D(1, 2, 3));
    }
}

TEST(TransformTest, dependOnCoversTheWholeChain)
{
    Param root;
    Transaction guard;
    auto* outer = new Translation(&root, QStringLiteral("outer"), 10.0, 0.0, 0.0);
    auto* head = new Translation(&root, QStringLiteral("head"), 1.0, 2.0, 3.0, outer);
    auto* dependent = new Param(&root, QStringLiteral("d"));
    // One call has to register the head and the transforms behind it; otherwise a change of outer
    // would pass the dependent by.
    TransformStack(head, 0).dependOn(dependent);
    EXPECT_TRUE(dependent->dependencies().contains(head));
    EXPECT_TRUE(dependent->dependencies().contains(outer));
    // Translation declares no type names of its own, so it answers those of its base.
    EXPECT_EQ(head->typeName(), QStringLiteral("param::Transform"));
}

} // namespace
} // namespace zor::param

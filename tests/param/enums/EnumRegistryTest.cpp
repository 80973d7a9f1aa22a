/*
 * Covers the registry that leads from a Qt meta-type id to a names list, the naming of values
 * through EnumVariant, and the stream form of enum values and of variants that hold them. A
 * QVariant gives the type id, the registry gives the list for that id, and the value indexes that
 * list if it lies within its size. Shade is declared here to take the same path with a type from
 * outside the library. The registry is shared by the whole process, so the test that replaces an
 * entry puts the old one back before it ends.
 */
#include "param/EnumTable.h"

#include "param/enums/EnumRegistry.h"
#include "param/enums/Enums.h"
#include "param/enums/EnumStrings.h"
#include "param/enums/EnumVariant.h"
#include "param/Param.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QTranslator>
#include <QVariant>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::enums;

// An enumeration declared outside the library, the way any module declares its own.
namespace zor::test {
struct Shade
{
    enum E : int { LIGHT, DARK, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};
} // namespace zor::test
// Stands outside every namespace, as the Qt macro requires, and before the first qMetaTypeId() for
// this type, which needs the declaration.
Q_DECLARE_METATYPE(zor::test::Shade::E)

const zor::EnumStrings<zor::test::Shade::E> zor::test::Shade::strings([] {
    // The position is the value: LIGHT is 0 and DARK is 1, so swapping the two strings would swap
    // the names.
    return QStringList{QStringLiteral("Light"), QStringLiteral("Dark")};
});

namespace {

QByteArray hex(const QByteArray& bytes)
{
    return bytes.toHex(' ');
}

template <class E>
QByteArray streamed(E value, QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(order);
    stream << value;
    return bytes;
}

class ListMemberTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (QByteArray(context) == "List_Member")
            return QStringLiteral("[tr]") + QString::fromUtf8(sourceText);
        // A null string tells Qt that this translator has no entry, so texts of other contexts
        // keep their source form.
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(EnumRegistryTest, everyTypeHasItsListAndItsStreamOperators)
{
    for (const test::EnumRow& row : test::enumRows()) {
        SCOPED_TRACE(row.metaTypeName);
        EXPECT_TRUE(EnumRegistry::contains(row.typeId));
        EXPECT_EQ(EnumRegistry::strings(row.typeId), row.names);
        EXPECT_EQ(QMetaType::type(row.metaTypeName), row.typeId);

        const qint32 one = 1;
        // The variant copies its value from raw memory, so a qint32 can be used for it only while
        // each of these enums is four bytes wide.
        const QVariant value(row.typeId, &one);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << value;
            ASSERT_EQ(out.status(), QDataStream::Ok);
        }
        EXPECT_TRUE(bytes.contains(row.metaTypeName)) << "a variant carries the type's name";
        EXPECT_EQ(hex(bytes.right(4)), "00 00 00 01") << "and ends with the value";
        QDataStream in(bytes);
        QVariant back;
        in >> back;
        ASSERT_EQ(in.status(), QDataStream::Ok);
        EXPECT_EQ(back.userType(), row.typeId);
        EXPECT_EQ(EnumVariant(back).value, 1);
    }
}

TEST(EnumRegistryTest, valuesStreamAsOneSigned32BitInteger)
{
    EXPECT_EQ(hex(streamed(TravelMode::HALF_TIME)), "00 00 00 03");
    EXPECT_EQ(hex(streamed(TravelMode::E(-1))), "ff ff ff ff");
    EXPECT_EQ(hex(streamed(TravelMode::HALF_TIME, QDataStream::LittleEndian)), "03 00 00 00");
    EXPECT_EQ(hex(streamed(param::Param::LIST)), "00 00 00 03");

    const QByteArray minusTwo = QByteArray::fromHex("fffffffe");
    QDataStream in(minusTwo);
    CursorType::E value = CursorType::GATE;
    in >> value;
    EXPECT_EQ(int(value), -2) << "read without a range check";
}

TEST(EnumRegistryTest, aReadPastTheEndGivesZeroAndSetsTheStatus)
{
    const QByteArray shortBytes = QByteArray::fromHex("0000");
    QDataStream in(shortBytes);
    // Starts as GATE, which is 5, so the zero afterwards comes from the failed read: two bytes are
    // there where four are needed.
    CursorType::E value = CursorType::GATE;
    in >> value;
    EXPECT_EQ(int(value), 0);
    EXPECT_EQ(in.status(), QDataStream::ReadPastEnd);
}

TEST(EnumRegistryTest, variantsOfOtherTypesAreNotEnumValues)
{
    const EnumVariant fromInt{QVariant(3)};
    // int has no names list, so the 3 is not taken over: the type id stays and the value is 0.
    EXPECT_EQ(fromInt.typeId, int(QMetaType::Int));
    EXPECT_EQ(fromInt.value, 0);
    EXPECT_FALSE(fromInt.isValid());
    EXPECT_TRUE(fromInt.name().isEmpty());
    EXPECT_FALSE(EnumRegistry::contains(QVariant(3)));

    const EnumVariant fromNothing{QVariant()};
    EXPECT_EQ(fromNothing.typeId, 0);
    EXPECT_EQ(fromNothing.value, 0);
    EXPECT_FALSE(fromNothing.isValid());
    EXPECT_TRUE(fromNothing.translatedName().isEmpty());

    EXPECT_FALSE(EnumRegistry::contains(qMetaTypeId<param::Param::LockState>())) << "a Qt enum without a names list";
    EXPECT_EQ(EnumRegistry::strings(qMetaTypeId<param::Param::LockState>()), nullptr);
}

TEST(EnumRegistryTest, anEnumVariantNamesItsValueWithinTheList)
{
    const EnumVariant halfTime{QVariant::fromValue(TravelMode::FULL_TIME)};
    EXPECT_EQ(halfTime.typeId, qMetaTypeId<TravelMode::E>());
    EXPECT_EQ(halfTime.value, 2);
    EXPECT_TRUE(halfTime.isValid());
    // name() returns a reference into the stored list, so the addresses match and no string is
    // copied.
    EXPECT_EQ(&halfTime.name(), &TravelMode::strings.at(2));
    EXPECT_TRUE(EnumRegistry::contains(QVariant::fromValue(TravelMode::FULL_TIME)));

    // TravelMode has names for 0 to 3, so these are the nearest values on either side. The number
    // is kept even though it has no name.
    for (int outside : {-1, 4}) {
        const EnumVariant v{QVariant::fromValue(TravelMode::E(outside))};
        EXPECT_EQ(v.value, outside);
        EXPECT_FALSE(v.isValid());
        EXPECT_TRUE(v.name().isEmpty());
        EXPECT_TRUE(v.translatedName().isEmpty());
    }

    // Bounded by the list's own size, not by the value count.
    EXPECT_TRUE(EnumVariant(QVariant::fromValue(UserState::E(4))).isValid());
    EXPECT_EQ(EnumVariant(QVariant::fromValue(UserState::E(4))).name(), QStringLiteral("Analysis"));
    EXPECT_FALSE(EnumVariant(QVariant::fromValue(View2dType::E(46))).isValid());
    EXPECT_EQ(EnumVariant(QVariant::fromValue(param::Param::LIST)).name(), QStringLiteral("Param List"));
}

TEST(EnumRegistryTest, translatedNameUsesTheListMemberContext)
{
    ListMemberTranslator translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(EnumVariant(QVariant::fromValue(Prefs::Language::GERMAN)).translatedName(), QStringLiteral("[tr]German"));
    // The translator lives on the stack and has to be removed before it goes out of scope. The
    // check after it shows that the translated text was not cached.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(EnumVariant(QVariant::fromValue(Prefs::Language::GERMAN)).translatedName(), QStringLiteral("German"));
}

TEST(EnumRegistryTest, aTypeDeclaredElsewhereRegistersOnFirstUseAndALaterListReplacesTheEntry)
{
    const int id = qMetaTypeId<test::Shade::E>();
    EXPECT_EQ(test::Shade::strings.at(test::Shade::DARK), QStringLiteral("Dark"));
    EXPECT_TRUE(EnumRegistry::contains(id));
    EXPECT_EQ(EnumRegistry::strings(id), &test::Shade::strings.list());
    EXPECT_STREQ(QMetaType::typeName(id), "zor::test::Shade::E");
    EXPECT_EQ(EnumVariant(QVariant::fromValue(test::Shade::DARK)).name(), QStringLiteral("Dark"));

    // The registry keeps the pointer, not a copy, so a replacement list must outlive its entry;
    // static takes care of that.
    static const QStringList other = {QStringLiteral("Pale"), QStringLiteral("Deep"), QStringLiteral("Black")};
    EnumRegistry::registerStrings(id, &other);
    EXPECT_EQ(EnumRegistry::strings(id), &other);
    EXPECT_EQ(EnumVariant(QVariant::fromValue(test::Shade::DARK)).name(), QStringLiteral("Deep"));
    EXPECT_TRUE(EnumVariant(QVariant::fromValue(test::Shade::E(2))).isValid());
    // Puts Shade's own list back for tests that run later in this process. Value 2 was valid with
    // three names and is out of range again with two.
    EnumRegistry::registerStrings(id, &test::Shade::strings.list());
    EXPECT_FALSE(EnumVariant(QVariant::fromValue(test::Shade::E(2))).isValid());
}

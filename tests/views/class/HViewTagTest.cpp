/*
 * Compares what an HViewTag draws with a picture painted by the test itself. Text, number and
 * length parameters show as label, value and unit, while flags and enums show as a badge whose
 * fill depends on the value. grabbed renders the tag and valueTagImage paints the expectation with
 * the tag's own font, palette and size, so the two images can be compared exactly. The tag holds
 * parameters it does not own, and the last test covers parameters that are deleted before it.
 */
#include "views/class/HViewTag.h"

#include "param/Transaction.h"
#include "param/enums/EnumsScan.h"
#include "param/leaf/LeafT.h"
#include "param/leaf/LeafTEnum.h"
#include "param/model/Units.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zor::BaseType;
using zor::param::LeafT;
namespace datatype = zor::datatype;
namespace enums = zor::enums;

// A length with a fixed format, so that 3.0 reads "3.00", and with a validity the test can switch
// off.
class TwoDecimalLength : public LeafT<datatype::Length>
{
public:
    using LeafT::LeafT;
    int decimals() const override { return 2; }
    bool isValid(QString& reason) const override { return valid && LeafT::isValid(reason); }
    // A plain member, not a parameter: it is flipped without a transaction, and the next grab has
    // to ask isValid again to notice.
    bool valid = true;
};

using FlagLeaf = LeafT<BaseType<bool>>;
using TextLeaf = LeafT<BaseType<QString>>;
using CountLeaf = LeafT<BaseType<int>>;
using StatusLeaf = LeafT<zor::param::EnumValueOf<enums::CalibrationStatus>>;
using PositionLeaf = LeafT<zor::param::EnumValueOf<enums::viewoptions::LayoutPosition>>;

// Serves the size expectations; the expected pictures use the tag's own font instead.
QFont valueFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold, false);
}

QImage grabbed(HViewTag& tag)
{
    // The format a grab delivers depends on the platform, and images of different formats do not
    // compare equal, so both sides are brought to ARGB32.
    return tag.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// What a value tag with the text shows: the text left-aligned and vertically centred over the window colour.
QImage valueTagImage(const HViewTag& tag, const QString& text, const QColor& pen)
{
    QImage image(tag.size(), QImage::Format_ARGB32);
    image.fill(tag.palette().color(QPalette::Active, QPalette::Window));
    QPainter painter(&image);
    painter.setFont(tag.font());
    painter.setPen(pen);
    // A QRect made of two points includes the second one, hence the - 1 to cover exactly the tag's
    // area.
    painter.drawText(QRect(QPoint(0, 0), QPoint(tag.width() - 1, tag.height() - 1)), Qt::AlignLeft | Qt::AlignVCenter,
                     text);
    return image;
}

QColor textColour(const HViewTag& tag)
{
    return tag.palette().color(QPalette::Active, QPalette::Text);
}

QString mm()
{
    // The symbol is appended directly, since the tag puts no space between value and unit.
    return datatype::unitSymbol(datatype::Millimetre, false);
}

} // namespace

TEST(HViewTagTest, valueTagsReadLabelValueAndUnit)
{
    TwoDecimalLength length(nullptr, QStringLiteral("length"), datatype::Length(3.0));
    // The expected texts end in the millimetre symbol, so they hold only if the leaf is in that
    // unit.
    ASSERT_EQ(length.unit(), int(datatype::Millimetre));
    HViewTag tag(nullptr, QStringLiteral("A"), &length, nullptr);
    EXPECT_EQ(grabbed(tag), valueTagImage(tag, QStringLiteral("A: 3.00") + mm(), textColour(tag)));

    length.valid = false;
    // An invalid value becomes dashes, but the parameter is still there and so is its unit.
    EXPECT_EQ(grabbed(tag), valueTagImage(tag, QStringLiteral("A: --") + mm(), textColour(tag)));

    CountLeaf count(nullptr, QStringLiteral("count"), BaseType<int>(17));
    HViewTag countTag(nullptr, QStringLiteral("# FL"), &count, nullptr);
    EXPECT_EQ(grabbed(countTag), valueTagImage(countTag, QStringLiteral("# FL: 17"), textColour(countTag)));

    TextLeaf text(nullptr, QStringLiteral("text"), BaseType<QString>(QStringLiteral("2.0 (1.0) S")));
    HViewTag textTag(nullptr, QString(), &text, nullptr);
    // An empty label drops the colon as well, and the blanks inside the text are removed.
    EXPECT_EQ(grabbed(textTag), valueTagImage(textTag, QStringLiteral("2.0(1.0)S"), textColour(textTag)));
}

TEST(HViewTagTest, sizesComeFromTheWidthTemplates)
{
    const QFontMetrics value(valueFont());
    const QFontMetrics badge(QFont(QStringLiteral("DejaVu Sans"), 8, QFont::Bold, false));
    TwoDecimalLength length(nullptr, QStringLiteral("length"), datatype::Length(3.0));
    HViewTag lengthTag(nullptr, QStringLiteral("A"), &length, nullptr);
    EXPECT_EQ(lengthTag.font().family(), QStringLiteral("DejaVu Sans"));
    // The width comes from the template "000.00" and not from the current "3.00", so the tag does
    // not change size with its value.
    EXPECT_EQ(lengthTag.size(), QSize(value.horizontalAdvance(QStringLiteral("A: 000.00") + mm()), value.height()));
    EXPECT_EQ(lengthTag.sizeHint(), lengthTag.size());

    TextLeaf text(nullptr, QStringLiteral("text"), BaseType<QString>(QStringLiteral("x")));
    HViewTag textTag(nullptr, QStringLiteral("Law"), &text, nullptr);
    EXPECT_EQ(textTag.size(), QSize(value.horizontalAdvance(QStringLiteral("Law: 00000000000")), value.height()));

    FlagLeaf flag(nullptr, QStringLiteral("flag"), BaseType<bool>(true));
    HViewTag flagTag(nullptr, QStringLiteral("CAL"), &flag, nullptr);
    // A badge is as wide as its label in the smaller 8 point font plus 3 pixels, but takes its
    // height from the 9 point value font, so it lines up with value tags.
    EXPECT_EQ(flagTag.size(), QSize(badge.horizontalAdvance(QStringLiteral("CAL")) + 3, value.height()));
}

TEST(HViewTagTest, badgesTakeTheColourOfTheirValue)
{
    const QColor green(19, 162, 0);
    struct Case
    {
        const char* name;
        // Each case makes its parameter inside the loop; the parameter is declared before the tag
        // there and so outlives it.
        std::function<std::unique_ptr<zor::param::Param>()> make;
        // An invalid colour means that the badge has no fill of its own and shows the window
        // colour.
        QColor fill;
    } cases[] = {
        {"true", [] { return std::make_unique<FlagLeaf>(nullptr, QStringLiteral("f"), BaseType<bool>(true)); }, green},
        {"false", [] { return std::make_unique<FlagLeaf>(nullptr, QStringLiteral("f"), BaseType<bool>(false)); },
         Qt::black},
        {"partial",
         [] { return std::make_unique<StatusLeaf>(nullptr, QStringLiteral("s"), enums::CalibrationStatus::PARTIAL); },
         Qt::darkRed},
        {"failure",
         [] { return std::make_unique<StatusLeaf>(nullptr, QStringLiteral("s"), enums::CalibrationStatus::FAILURE); },
         Qt::darkRed},
        {"accepted",
         [] { return std::make_unique<StatusLeaf>(nullptr, QStringLiteral("s"), enums::CalibrationStatus::ACCEPTED); },
         green},
        {"none",
         [] { return std::make_unique<StatusLeaf>(nullptr, QStringLiteral("s"), enums::CalibrationStatus::NONE); },
         QColor()},
        {"other enum",
         [] {
             // An enum that is not a calibration status gets no colour, whatever its value.
             return std::make_unique<PositionLeaf>(nullptr, QStringLiteral("p"),
                                                   enums::viewoptions::LayoutPosition::LEFT);
         },
         QColor()},
    };
    for (const Case& c : cases) {
        std::unique_ptr<zor::param::Param> param = c.make();
        HViewTag tag(nullptr, QStringLiteral("CAL"), param.get(), nullptr);
        const QImage image = grabbed(tag);
        const QColor fill = c.fill.isValid() ? c.fill : tag.palette().color(QPalette::Active, QPalette::Window);
        // Probed near two opposite corners, where the centred label does not reach, so the fill
        // alone is read.
        EXPECT_EQ(image.pixel(2, 2), fill.rgb()) << c.name;
        EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), fill.rgb()) << c.name;
        // The label is centred in white on the calibration colours.
        bool white = false;
        // One pure white pixel on the middle row is enough; the exact glyph shapes depend on the
        // font.
        for (int x = 0; x < image.width(); ++x)
            white = white || image.pixel(x, image.height() / 2) == qRgb(255, 255, 255);
        // "true" and "accepted" share the same green, so the name has to tell them apart: the
        // white label is required of the status, not of the flag.
        const bool whiteLabel = c.fill == Qt::darkRed || (c.fill == green && QByteArray(c.name) == "accepted");
        if (whiteLabel)
            EXPECT_TRUE(white) << c.name;
    }
}

TEST(HViewTagTest, highlightDrawsTheValueInItsColour)
{
    TwoDecimalLength length(nullptr, QStringLiteral("length"), datatype::Length(3.0));
    FlagLeaf highlight(nullptr, QStringLiteral("highlight"), BaseType<bool>(true));
    HViewTag tag(nullptr, QStringLiteral("A"), &length, &highlight);
    const QString text = QStringLiteral("A: 3.00") + mm();
    EXPECT_EQ(grabbed(tag), valueTagImage(tag, text, QColor(0, 182, 222)));
    {
        // The block ends the transaction before the next grab, so the tag is drawn with the new
        // highlight value.
        zor::param::Transaction transaction;
        highlight.setValue(BaseType<bool>(false));
    }
    EXPECT_EQ(grabbed(tag), valueTagImage(tag, text, textColour(tag)));
}

TEST(HViewTagTest, deletedParameterIsForgottenAndShownAsDashes)
{
    auto length = std::make_unique<TwoDecimalLength>(nullptr, QStringLiteral("length"), datatype::Length(3.0));
    auto highlight = std::make_unique<FlagLeaf>(nullptr, QStringLiteral("highlight"), BaseType<bool>(true));
    HViewTag tag(nullptr, QStringLiteral("A"), length.get(), highlight.get());
    length.reset();
    // A deleted parameter leaves dashes without a unit, unlike an invalid one. The highlight
    // parameter is still alive and keeps its colour.
    EXPECT_EQ(grabbed(tag), valueTagImage(tag, QStringLiteral("A: --"), QColor(0, 182, 222)));
    highlight.reset();
    EXPECT_EQ(grabbed(tag), valueTagImage(tag, QStringLiteral("A: --"), textColour(tag)));

    // Null parameters from the start must look the same as deleted ones.
    HViewTag empty(nullptr, QStringLiteral("B"), nullptr, nullptr);
    EXPECT_EQ(grabbed(empty), valueTagImage(empty, QStringLiteral("B: --"), textColour(empty)));
}

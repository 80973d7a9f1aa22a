/*
 * Numbers what the display side can choose from: axes, cursors, colours, kinds of view, view
 * options and the settings of the 3D scene. Each set is a struct around a plain enumeration, with
 * a names list whose positions follow the values. The cursor kinds also serve as the numbers
 * behind the XML layout keywords, so their order is shared with another table. Two sets do not
 * match their names lists one to one, and the notes above them say where.
 */
#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// Enumerations of the views, their options, cursors and the 3D scene.

namespace zor::enums {

struct Axis
{
    // The three spatial axes come first, X to Z as 0 to 2; the values from FOCAL_LAW, 3, to OTHER,
    // 9, are the remaining quantities an axis can show.
    enum E : int { X, Y, Z, FOCAL_LAW, METAL_PATH, AMPLITUDE, SCAN_ENCODER, INDEX_ENCODER, FRAME, OTHER, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct CursorType
{
    // The tables in XmlCursorTypes.cpp repeat these numbers as literals, from MASTER at 0 to
    // CROSS_HAIR at 16. Nothing there refers to this enumeration, so a change of order here
    // compiles and then reads layouts as the wrong cursor. Add new kinds before _E_COUNT and
    // extend both tables.
    enum E : int {
        MASTER,
        CARTESIAN,
        CORRECTED,
        ANGULAR,
        FREEHAND,
        GATE,
        BOX,
        ANGULAR_BOX,
        CORRECTED_BOX,
        HYPERBOLIC,
        FRAME_EXTRACTOR,
        CARTESIAN_EXTRACTOR,
        TCG_CURSOR,
        DAC_CURSOR,
        DGS_CURSOR,
        IFT_GATE,
        CROSS_HAIR,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Color
{
    // The fixed colours end with PINK at 11. FOREGROUND, 12, and BACKGROUND, 13, name a role
    // instead of a colour.
    enum E : int {
        BLACK,
        BROWN,
        RED,
        ORANGE,
        YELLOW,
        GREEN,
        BLUE,
        LIGHT_BLUE,
        PURPLE,
        GRAY,
        WHITE,
        PINK,
        FOREGROUND,
        BACKGROUND,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

// 47 kinds; the names list stops at 45 (value 46 has no name) and names 4 and 5 alike.
struct View2dType
{
    // The count is set by hand: counting on from WEDGE_DELAY_CURVE, 45, would give 46. An
    // enumerator added after it takes the value 46 and leaves the count at 47; a second one needs
    // the count raised.
    enum E : int {
        SL_SCAN,
        A_SCAN,
        B_SCAN,
        B_SCAN_CORRECTED,
        THICKNESS_B_SCAN,
        ENCODED_THICKNESS_B_SCAN,
        SCROLLING_THICKNESS_B_SCAN,
        C_SCAN,
        D_SCAN,
        L_SCAN,
        CUMUL_FRAME,
        CORRECTED_CUMUL_FRAME,
        CUMUL_FL,
        CUMUL_SAMPLE,
        TOP,
        SIDE,
        END,
        NON_CORRECTED_S_SCAN,
        SCROLLING_B_SCAN,
        SCROLLING_C_SCAN,
        SCROLLING_END,
        SCROLLING_TOP,
        SCROLLING_D_SCAN,
        SCROLLING_TOFD,
        ENCODED_B_SCAN,
        ENCODED_C_SCAN,
        ENCODED_D_SCAN,
        ENCODED_TOFD,
        ENCODED_TOP,
        ENCODED_END,
        CONVENTIONAL,
        TOFD,
        FRAME_OBJECT,
        INSPECTION_3D,
        TX_DELAY_HISTOGRAM,
        RX_DELAY_HISTOGRAM,
        MERGED_C_SCAN,
        MERGED_TOP,
        MERGED_END,
        MERGED_SIDE,
        MERGED_C_SCAN_ENCODED,
        MERGED_TOP_ENCODED,
        MERGED_END_ENCODED,
        SENSITIVITY_CURVE,
        TCG_CALIBRATION_CURVE,
        WEDGE_DELAY_CURVE,
        _E_COUNT = 47
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ViewType
{
    enum E : int { NO_TYPE, VIEW, VIEW_3D, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

// The names list holds a fifth name, "Analysis", that names no value.
struct UserState
{
    enum E : int { STOP, PLAY, PAUSE, RECORD, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums

namespace zor::enums::Cursors {

struct Type
{
    // A coarser set than CursorType, with other numbers: GATE is 1 here and 5 there, BOX is 2 here
    // and 6 there.
    enum E : int { CURSOR, GATE, BOX, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Cursors

namespace zor::enums::viewoptions {

struct DataColors
{
    enum E : int { NO_DATA, NO_INTERFACE, FILTERED, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct DepthAmplitude
{
    // DEPTH_MODE is 1 here and in DepthPath, but value 0 means amplitude in one and path in the
    // other.
    enum E : int { AMPLITUDE_MODE, DEPTH_MODE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct DepthPath
{
    enum E : int { PATH_MODE, DEPTH_MODE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct LayoutPosition
{
    // LEFT and RIGHT come before TOP and BOTTOM, the reverse of Rulers: LEFT is 1 here and 3
    // there.
    enum E : int { NONE, LEFT, RIGHT, TOP, BOTTOM, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Orientation
{
    enum E : int { HORIZONTAL_LEFT, HORIZONTAL_RIGHT, VERTICAL_TOP, VERTICAL_BOTTOM, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ScrollingMode
{
    enum E : int { STACKING, SMOOTH, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct EncodedScrollingMode
{
    enum E : int { SCROLL, FIT, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct PaletteAdjust
{
    enum E : int { AUTOMATIC, MANUAL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Rulers
{
    // The sides are positions, not bit flags, which is why each combination has its own entry. TOP
    // | BOTTOM would be 1 | 2 = 3, and that is LEFT; both together are VERTICAL or HORIZONTAL only
    // by name, so compare with the exact value.
    enum E : int {
        NONE,
        TOP,
        BOTTOM,
        LEFT,
        RIGHT,
        TOP_LEFT,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_RIGHT,
        HORIZONTAL,
        VERTICAL,
        ALL,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Grids
{
    // ALL is 3, which happens to equal HORIZONTAL | VERTICAL, but DOTS at 4 is a style of its own
    // and the set is not meant to be masked.
    enum E : int { NONE, HORIZONTAL, VERTICAL, ALL, DOTS, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::viewoptions

namespace zor::enums::Model3D {

struct DisplayMode
{
    enum E : int {
        WEDGE_VIEW,
        PROBE_VIEW,
        PLAN_VIEW,
        BEAM_VIEW,
        PART_VIEW,
        GEOMETRY_VIEW,
        OVERALL_VIEW,
        LIVE_VIEW,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ViewOrientation
{
    enum E : int { TOP, SIDE, END, CUSTOM, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct BeamDivergenceCoefficient
{
    // The value is the position of the level, not the level itself: DB_MINUS_6 is 3 and its text
    // is "-6 dB".
    enum E : int { DB_0, DB_MINUS_1_5, DB_MINUS_3, DB_MINUS_6, DB_MINUS_12, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Model3D

// The declarations mix several namespaces, so the full path decides which of the two Type-like
// cursor sets is meant.
Q_DECLARE_METATYPE(zor::enums::Axis::E)
Q_DECLARE_METATYPE(zor::enums::Cursors::Type::E)
Q_DECLARE_METATYPE(zor::enums::CursorType::E)
Q_DECLARE_METATYPE(zor::enums::Color::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::DataColors::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::DepthAmplitude::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::DepthPath::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::LayoutPosition::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::Orientation::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::ScrollingMode::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::EncodedScrollingMode::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::PaletteAdjust::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::Rulers::E)
Q_DECLARE_METATYPE(zor::enums::viewoptions::Grids::E)
Q_DECLARE_METATYPE(zor::enums::View2dType::E)
Q_DECLARE_METATYPE(zor::enums::Model3D::DisplayMode::E)
Q_DECLARE_METATYPE(zor::enums::Model3D::ViewOrientation::E)
Q_DECLARE_METATYPE(zor::enums::Model3D::BeamDivergenceCoefficient::E)
Q_DECLARE_METATYPE(zor::enums::ViewType::E)
Q_DECLARE_METATYPE(zor::enums::UserState::E)

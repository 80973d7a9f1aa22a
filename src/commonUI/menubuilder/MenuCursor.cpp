#include "commonUI/menubuilder/MenuBuilder.h"

#include "config/scan/Scan.h"
#include "param/leaf/Leaf.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/View2dData.h"

#include <typeinfo>

namespace {

using CursorType = zor::enums::CursorType;
using AxisKind = zor::enums::Axis;

// A cursor's rows; every row names the leaf that displays the setting.
class CursorRows
{
public:
    CursorRows(QStringList& entries, const QString& fileId, zor::session::Session& session,
               zor::session::Cursor& cursor)
        : m_entries(entries)
        , m_filePath(QStringLiteral("files/") + fileId)
        , m_session(session)
        , m_cursor(cursor)
    {}

    void top(zor::param::Param* param) { m_entries << pathOf(param); }
    void sub(zor::param::Param* param) { m_entries << QLatin1Char('>') + pathOf(param); }
    void literal(const char* tail) { m_entries << m_filePath + QLatin1String(tail); }

    zor::session::CursorPos* point(unsigned n) { return m_cursor.point[n]; }
    zor::param::Param* pointLeaf(unsigned n, const char* name) { return (*point(n))[QLatin1String(name)]; }
    // The angle on a sectorial scan, the focal law on any other.
    zor::param::Param* beamLeaf(unsigned n, bool sectorial)
    {
        return sectorial ? static_cast<zor::param::Param*>(&point(n)->angle) : pointLeaf(n, "focalLaw");
    }

    // The leaf of point n that stands for an axis of that kind; none (and false) for an unhandled kind.
    bool axis(AxisKind::E kind, unsigned n, bool sectorial)
    {
        zor::param::Param* leaf = nullptr;
        switch (kind) {
        case AxisKind::X:
            leaf = &point(n)->userPos.xUser;
            break;
        case AxisKind::Y:
            leaf = &point(n)->userPos.yUser;
            break;
        case AxisKind::Z:
            leaf = &point(n)->userPos.zUser;
            break;
        case AxisKind::FOCAL_LAW:
            leaf = beamLeaf(n, sectorial);
            break;
        case AxisKind::METAL_PATH:
            leaf = pointLeaf(n, "metalPath");
            break;
        case AxisKind::AMPLITUDE:
            leaf = pointLeaf(n, "amplitude");
            break;
        case AxisKind::SCAN_ENCODER:
        case AxisKind::FRAME:
            leaf = &point(n)->scanEncoderUser;
            break;
        case AxisKind::INDEX_ENCODER:
            leaf = &point(n)->indexEncoderUser;
            break;
        default:
            return false;
        }
        sub(leaf);
        return true;
    }

    void build(int type, const zor::config::Scan& scan)
    {
        const bool sectorial = int(scan.type.get().value()) == zor::enums::Scan::Type::SECTORIAL;
        const zor::cursor::MoveProperties& move = m_cursor.moveProperties();
        const AxisKind::E horizontal = move.horizontal.type();
        const AxisKind::E vertical = move.vertical.type();
        switch (type) {
        case CursorType::CARTESIAN:
        case CursorType::CARTESIAN_EXTRACTOR:
            for (AxisKind::E kind : {horizontal, vertical})
                if (!axis(kind, 0, sectorial))
                    HLogger::fatal(QStringLiteral("Unhandled axis in Cartesian menu"));
            if (horizontal != AxisKind::METAL_PATH && vertical != AxisKind::METAL_PATH)
                sub(pointLeaf(0, "metalPath"));
            break;
        case CursorType::ANGULAR:
            sub(beamLeaf(0, sectorial));
            sub(pointLeaf(0, "metalPath"));
            break;
        case CursorType::FREEHAND:
            for (unsigned n : {0u, 1u}) {
                sub(move.vertical.displayLeaf(point(n)));
                sub(move.horizontal.displayLeaf(point(n)));
            }
            sub(&m_cursor.abs3dLength);
            break;
        case CursorType::GATE: {
            auto& gate = dynamic_cast<zor::session::Gate&>(m_cursor);
            sub(pointLeaf(0, "metalPath"));
            sub(pointLeaf(1, "metalPath"));
            sub(&gate.cursorWidth);
            sub(pointLeaf(0, "amplitude"));
            literal("/misc/cursor_measures/@");
            sub(&gate.followPeak);
            sub(&gate.triggeredBy);
            sub(&gate.isAbsoluteTriggered);
            literal("/misc/cursor_alarm/@");
            sub(&gate.gateAlarm);
            break;
        }
        case CursorType::BOX:
            // An annotation box measures no amplitude.
            if (horizontal != AxisKind::AMPLITUDE && vertical != AxisKind::AMPLITUDE &&
                !m_session.annotations.hasChild(m_cursor.objectName()))
                sub(pointLeaf(0, "amplitude"));
            for (AxisKind::E kind : {horizontal, vertical})
                for (unsigned n : {0u, 3u})
                    if (!axis(kind, n, sectorial))
                        HLogger::fatal(QStringLiteral("Unhandled axis in SquareBox menu"));
            literal("/misc/cursor_measures/@");
            sub(&m_cursor.isAbsoluteTriggered);
            break;
        case CursorType::ANGULAR_BOX:
            sub(pointLeaf(0, "amplitude"));
            sub(pointLeaf(0, "sample"));
            sub(pointLeaf(1, "sample"));
            sub(beamLeaf(0, sectorial));
            sub(beamLeaf(2, sectorial));
            break;
        case CursorType::HYPERBOLIC:
            sub(&point(0)->userPos.zUser);
            sub(&point(0)->scanEncoderUser);
            // Its time on a TOFD view, as an extractor there lists it.
            sub(pointLeaf(0, "metalPath"));
            break;
        case CursorType::FRAME_EXTRACTOR:
            sub(&point(0)->scanEncoderUser);
            sub(pointLeaf(0, "scanFrame"));
            break;
        case CursorType::IFT_GATE:
            // The scan is looked up again for each row.
            for (const char* name : {"iftGateStart", "iftGateRange", "iftGateThreshold"}) {
                zor::config::Scan* own = m_cursor.scan();
                if (!own)
                    break;
                sub((*own)[QLatin1String(name)]);
            }
            break;
        default:
            break;
        }
    }

private:
    static QString pathOf(zor::param::Param* param)
    {
        if (auto* leaf = dynamic_cast<zor::param::Leaf*>(param))
            return leaf->uiLeaf()->path();
        return param->path();
    }

    QStringList& m_entries;
    const QString m_filePath;
    zor::session::Session& m_session;
    zor::session::Cursor& m_cursor;
};

bool hasColour(int type)
{
    return type < CursorType::CARTESIAN_EXTRACTOR || type > CursorType::DGS_CURSOR;
}

} // namespace

QStringList MenuBuilder::menuCursor(const QString& fileId, const QString& cursorName)
{
    zor::param::Transaction guard;
    addCategory(fileId, QStringLiteral("cursor_position"), QStringLiteral("Position"), true);
    addCategory(fileId, QStringLiteral("cursor_measures"), QStringLiteral("Measures"), true);
    addCategory(fileId, QStringLiteral("cursor_alarm"), QStringLiteral("Alarm"), true);
    QStringList entries;
    try {
        zor::param::Param* files = (*zor::param::System::instance())[QStringLiteral("files")];
        auto& session = dynamic_cast<zor::session::Session&>(*(*(*files)[fileId])[QStringLiteral("session")]);
        zor::session::Cursor* cursor = session.cursorByName(cursorName);
        CursorRows rows(entries, fileId, session, *cursor);
        const int type = int(cursor->cursorType.get().value());
        rows.top(&cursor->longName);
        rows.top(&cursor->cursorType);
        if (hasColour(type))
            rows.top(&cursor->color);
        rows.literal("/misc/cursor_position/@");
        auto* view = dynamic_cast<zor::session::View2dData*>(cursor->ownerView.item());
        if (view && view->scan())
            rows.build(type, *view->scan());
        rows.literal("/action/cursordelete/@");
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("MenuBuilder::menuCursor: ") + e.message());
    } catch (const std::bad_cast&) {
        HLogger::error(QStringLiteral("Bad cast in CursorContent"));
    }
    return entries;
}

/*
 * Ties a cursor shown on a view to the session cursor that stores its points, which is looked up
 * by mName at each use instead of being kept as a pointer. A move by the user runs through
 * moveByUser and writes the session points; the leaves under mPointsPosBreaker then call
 * updateFromParamSys, which has the place read back and a render requested. Peaks take another
 * path: calculatePeaks reads one cell of the slices, setPeakWith writes the raw position and a
 * pending record, and updatePeakFlankPos publishes that record, from a timer or at once.
 * mPeakMutex guards the records and their pending flags, and it is taken inside a Transaction or
 * alone, not around one. The constructor creates the session cursor, so it comes before
 * initialize, which links, colours and labels it.
 */
#include "views/draw/HViewCursor.h"

#include "config/Config.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/LeafMeasurementDiff.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "math/NumericUtilities.h"
#include "param/Breaker.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/leaf/LeafRef.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/AnnotationBox.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/process/ViewLookups.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QThread>
#include <QVarLengthArray>
#include <QWidget>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <stdexcept>
#include <mutex>

using namespace zor;

namespace {

// Indexed by the number of the cursor type, so the order has to follow that enum, and a new type
// needs its entry at its own place. Entries 1 and 2 differ only in case, so the short names "C1"
// and "c1" belong to cursors of different types.
const char* const cursorTypePrefixes[] = {"M", "C", "c", "A",   "FH",  "G",   "BX", "AB", "CB",
                                          "H", "F", "E", "TCG", "DAC", "DGS", "I",  "CH"};

// 16-bit samples: 32752 is 200 % of full screen height.
constexpr int cursorFullScale = 32752;

// Scales linearly and keeps the sign: 16376 gives 100 %, -16376 gives -100 %. There is no limit
// here; cursorCellValue has already refused codes beyond full scale for the peaks that use this.
double cursorAmplitudeOf(int value)
{
    return double(value) * 200.0 / double(cursorFullScale);
}

// The static_cast checks nothing: the file's session has to be a session::Session. The lookup is
// made anew at each call, so callers keep the reference no longer than they need it.
session::Session& cursorSessionOf(const HView& view)
{
    return static_cast<session::Session&>(view::viewFile(view.viewDataDims()).session());
}

// The view types whose picture X also carries the index position. adjustForMergedView takes the
// first point's index out of a ruler value on them, and stepAcrossMergedBeams steps over their
// beams and lines. A type added here gets both behaviours.
bool cursorIsMergedType(int viewType)
{
    return viewType == 36 || viewType == 37 || viewType == 39 || viewType == 40 || viewType == 41;
}

} // namespace

// Creates the session cursor in the session's list and then connects to it. A failure is logged
// and the object lives on without a session cursor, which is why the other methods look it up
// under a try and treat its absence as a normal case.
HViewCursor::HViewCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties,
                         const enums::CursorType::E& type, int pointCount, bool annotation, const QString& sessionClass,
                         bool selectable)
    : QObject(view)
    , mCursorType(type)
    , mView(view)
    , mPointCount(pointCount)
    , mIsAnnotation(annotation)
    , mTargetHalfSize(int(viewAppearance.targetPixelSize))
    , mSelectable(selectable)
{
    Q_ASSERT(view);
    try {
        param::Transaction guard;
        mPointsPosBreaker = new param::Breaker(nullptr, QStringLiteral("mPointsPosBreaker"), false);
        session::Session& session = cursorSessionOf(*mView);
        session::CursorList& list = annotation ? session.annotations : session.cursors;
        const QString prefix = annotation ? QStringLiteral("annotation") : QStringLiteral("cursor");
        // Takes the lowest free number for the name: with "Vcursor1" and "Vcursor3" present, a
        // view named V gets "Vcursor2". This name is the key for later lookups and has nothing to
        // do with the number shown to the user, which assignNames gives.
        for (int n = 1;; ++n) {
            mName = QStringLiteral("%1%2%3").arg(mView->viewName(), prefix).arg(n);
            if (!list.hasChild(mName))
                break;
        }
        mBlinkTimer = new QTimer(this);
        // The creation stays between the begin and end calls on the list. An unknown class name
        // leaves the pointer null, and the exception for it is thrown only after the end call, so
        // the list is not left in its modifying state.
        list.beginModifyChildren();
        session::Cursor* cursor = nullptr;
        const QString owner = mView->viewName();
        if (sessionClass == QLatin1String("Cursor"))
            cursor = new session::Cursor(&list, mName, layoutId, type, moveProperties, owner);
        else if (sessionClass == QLatin1String("Gate"))
            cursor = new session::Gate(&list, mName, layoutId, type, moveProperties, owner);
        else if (sessionClass == QLatin1String("Box"))
            cursor = new session::Box(&list, mName, layoutId, type, moveProperties, owner);
        else if (sessionClass == QLatin1String("AnnotationBox"))
            cursor = new session::AnnotationBox(&list, mName, layoutId, type, moveProperties, owner);
        list.endModifyChildren();
        if (!cursor)
            throw Exception(QStringLiteral("No session cursor class ") + sessionClass, Exception::Misuse);
        cursor->setView(mView);
        // Zero asks for the next number of this type. assignNames finds the cursor through the
        // list by mName, so this works only once the cursor has been put there.
        assignNames(type, 0);
        // A negative count becomes 0 before the conversion, since -1 as an unsigned would ask for
        // 4294967295 points. The slot is connected after this first write, so nbPointsChanged is
        // called by hand further down.
        cursor->pointQty.setValue(BaseType<unsigned>(unsigned(std::max(pointCount, 0))));
        cursor->pointQty.connectAffected(this, SLOT(nbPointsChanged()));
        if (!guard.validateAndCommitOrCancel())
            HLogger::error(QStringLiteral("HViewCursor: the new session cursor %1 was refused").arg(mName));
        const auto encoderAxis = [](const cursor::Axis& axis) {
            const enums::Axis::E kind = axis.type();
            return kind == enums::Axis::SCAN_ENCODER || kind == enums::Axis::INDEX_ENCODER ||
                   kind == enums::Axis::FRAME;
        };
        // Locked on the encoder when neither axis moves along an encoder or the frames: a cursor
        // on X and Z gets true, one with the scan encoder across gets false.
        cursor->lockOnEncoder.setValue(
            BaseType<bool>(!encoderAxis(moveProperties.horizontal) && !encoderAxis(moveProperties.vertical)));
        cursor->color.connectAffected(mView, SLOT(askForWidgetUpdate()));
        // The breaker has no dependencies yet; nbPointsChanged below fills them in from the
        // session cursor's points.
        mPointsPosBreaker->connectAffected(this, SLOT(updateFromParamSys()));
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HViewCursor: Can't create zor::session::Cursor: ") + e.message());
    }
    nbPointsChanged();
    // Besides storing the axes this builds the labels, through rebuildPosWidgets, for a cursor of
    // one point.
    if (pointCount != 0)
        setMoveProperties(moveProperties);
    connect(mBlinkTimer, &QTimer::timeout, this, &HViewCursor::blinkTime);
    // Publishes whatever result is pending at this interval. It serves the state in which
    // updateRawPeak does not publish by itself, and it limits how often the published peak changes
    // there.
    mPeakFlankTimer.setInterval(publicationIntervalMs);
    connect(&mPeakFlankTimer, &QTimer::timeout, this, &HViewCursor::updatePeakFlankPos);
    mPeakFlankTimer.start();
    try {
        param::Transaction guard;
        // The depth mode takes part in the choice of the peak label's value in rebuildPosWidgets,
        // so the labels are made again when it changes.
        view::viewModel(mView->viewDataDims()).options.depthPathMode.connectAffected(this, SLOT(rebuildPosWidgets()));
    } catch (const Exception&) {
        // A view without model shows no label displays.
    }
}

// The order matters: the timer stops before anything it would publish to is gone, and the labels
// and measurement leaves go before the session cursor whose leaves they read. Both catch clauses
// are needed because an exception leaving a destructor ends the program.
HViewCursor::~HViewCursor()
{
    mPeakFlankTimer.stop();
    deleteDisplays();
    removeMeasurementLeaves();
    try {
        param::Transaction guard;
        // The breaker goes before the session cursor, so that taking the points away has no
        // breaker left to report to. The pointer is cleared because updateFromParamSys tests it.
        delete mPointsPosBreaker;
        mPointsPosBreaker = nullptr;
        session::Session& session = cursorSessionOf(*mView);
        session::CursorList& list = mIsAnnotation ? session.annotations : session.cursors;
        // Committed when the outermost guard closes: a view's teardown removes all its cursors in one commit.
        if (param::Param* cursor = list.findChild(mName))
            list.removeChild(cursor);
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("~HViewCursor: Can't delete zor::session::Cursor: ") + e.message());
    } catch (...) {
        HLogger::warn(QStringLiteral("~HViewCursor: Can't delete zor::session::Cursor, UNKNOWN EXCEPTION"));
    }
}

// The value 15 stands for the highlight colour, which is kept here; the other values are left to
// the session cursor's own table.
QRgb HViewCursor::colorOf(int value)
{
    if (value == 15)
        return highlightColor;
    return session::Cursor::rgbOf(value);
}

// A type outside the table gives a null string, so a short name built from it is the bare number.
// For example type 12 gives "TCG", and type 17, one past the end, gives nothing.
QString HViewCursor::typePrefix(int type)
{
    if (type < 0 || type >= int(sizeof(cursorTypePrefixes) / sizeof(cursorTypePrefixes[0])))
        return QString();
    return QString::fromLatin1(cursorTypePrefixes[type]);
}

session::Session& HViewCursor::cursorSessionOfView() const
{
    return cursorSessionOf(*mView);
}

int HViewCursor::viewRectification() const
{
    return mView->mRectification;
}

// Throws when the list holds no cursor of this name, instead of returning null, so the callers
// handle a vanished cursor in their catch clauses. They open a Transaction first and drop the
// reference when it closes.
session::Cursor& HViewCursor::sessionCursor() const
{
    session::Cursor* cursor = cursorSessionOf(*mView).cursorByName(mName);
    if (!cursor)
        throw param::ChildNotFoundException(mName + QStringLiteral(" is not a cursor"));
    return *cursor;
}

// Runs after construction, when the session cursor exists. The four steps each cope with a missing
// session cursor on their own, so a failure in one does not keep the next from running.
void HViewCursor::initialize()
{
    createDefaultLinks();
    updateColor();
    rebuildMeasurementList();
    rebuildPosWidgets();
}

// Reads the digits at the end of a short name: "G12" gives 12 and "AN3" gives 3. Zero means no
// usable number: no digits at the end, a zero, more digits than an int holds, or a number above
// largestNumber.
int HViewCursor::numberOfName(const QString& shortName)
{
    static const QRegularExpression trailing(QStringLiteral("([0-9]+)$"));
    const QRegularExpressionMatch match = trailing.match(shortName);
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    return ok && number > 0 && number <= largestNumber ? number : 0;
}

QString HViewCursor::defaultLongName(int type, bool annotation, int number)
{
    // QString::arg fills the lowest-numbered marker present, so a lone %2 takes the number:
    // annotation 3 becomes "Annotation 3".
    if (annotation)
        return QStringLiteral("Annotation %2").arg(number);
    // A type outside the enum still gets a name, one that shows the bad number, instead of an
    // access past the table of strings. For type 99 and number 4 the result is
    // "zor::enums::CursorType::E::99(BAD) 4".
    const QString display =
        type >= 0 && type < enums::CursorType::_E_COUNT
            ? QString(enums::CursorType::strings[type])
            : QStringLiteral("%1::%2(BAD)").arg(QStringLiteral("zor::enums::CursorType::E")).arg(type);
    return QStringLiteral("%1 %2").arg(display).arg(number);
}

// True when the long name differs from the one the program would build from the present short
// name. With the short name of number 2, the default text for number 2 is not the user's, while
// the default text for number 5 counts as given. An empty name does not count as given.
bool HViewCursor::hasGivenLongName(const session::Cursor& cursor, bool annotation)
{
    const QString longName = cursor.longName.get().value();
    if (longName.isEmpty())
        return false;
    // A cursor the program names by no number (a master cursor) has no long name but the user's.
    const QString shortName = cursor.shortName.get().value();
    const int number = numberOfName(shortName);
    if (number == 0)
        return true;
    return longName != defaultLongName(int(cursor.cursorType.get().value()), annotation, number);
}

void HViewCursor::assignNames(enums::CursorType::E type, int number)
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (number == 0) {
            auto* list = dynamic_cast<param::Param*>(cursor.parentParam());
            int highest = 0;
            QSet<int> taken;
            const QList<param::Param*>& children = list ? list->children() : QList<param::Param*>();
            // Looks at the siblings of the same type, the cursor itself among them. The next
            // number follows the highest one, so gaps stay open: with 1 and 3 in use the result is
            // 4, not 2. Names without a usable number count as 0 and do not raise the highest.
            for (int i = children.size() - 1; i >= 0; --i) {
                auto* other = dynamic_cast<session::Cursor*>(children.at(i));
                if (!other || int(other->cursorType.get().value()) != int(type))
                    continue;
                const int n = numberOfName(other->shortName.get().value());
                taken.insert(n);
                highest = std::max(highest, n);
            }
            number = highest + 1;
            // Past the largest number the next one is the lowest free.
            if (highest >= largestNumber)
                for (number = 1; taken.contains(number);)
                    ++number;
        }
        // Has to be asked before the short name is written: the test compares the long name with
        // the default for the number in the present short name. Asked afterwards, a default name
        // would look like the user's and would keep its old number.
        const bool given = hasGivenLongName(cursor, mIsAnnotation);
        cursor.shortName.setValue(BaseType<QString>(mIsAnnotation
                                                        ? QStringLiteral("AN%2").arg(number)
                                                        : QStringLiteral("%1%2").arg(typePrefix(type)).arg(number)));
        // A long name the user gave stays when the number changes; a default one follows the new
        // number.
        if (!given)
            cursor.longName.setValue(BaseType<QString>(defaultLongName(int(type), mIsAnnotation, number)));
    } catch (const param::ChildNotFoundException&) {
        // Nothing to name.
    }
}

// The measurement leaves carry the short name in their keys and labels, so they are built again
// under the new one. A number of 0 lets assignNames pick the next.
void HViewCursor::renumber(int number)
{
    assignNames(enums::CursorType::E(mCursorType), number);
    rebuildMeasurementList();
}

// Gives the cursor back a number it had, for instance after a reload. It returns false and changes
// nothing when the number is out of range, when another cursor of the same type carries it, or
// when the session cursor is gone. The cursor's own present number does not count as taken, so
// restoring it succeeds.
bool HViewCursor::restoreNumber(int number)
{
    if (number <= 0 || number > largestNumber)
        return false;
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        auto* list = dynamic_cast<param::Param*>(cursor.parentParam());
        // Taken as assignNames counts: by the trailing number of a cursor of the same type.
        for (param::Param* child : list ? list->children() : QList<param::Param*>()) {
            auto* other = dynamic_cast<session::Cursor*>(child);
            if (!other || other == &cursor || int(other->cursorType.get().value()) != mCursorType)
                continue;
            if (numberOfName(other->shortName.get().value()) == number)
                return false;
        }
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
    renumber(number);
    return true;
}

void HViewCursor::setVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    mView->askForWidgetUpdate();
}

bool HViewCursor::peakFound() const
{
    {
        // A pending result is newer than the published leaf, so it answers first. The mutex is
        // released before the Transaction opens: updatePeakFlankPos takes the two in the order
        // Transaction, then mutex, and taking them the other way round here could lock both
        // threads up.
        const std::lock_guard<std::mutex> locker(mPeakMutex);
        if (mPeakPending)
            return mPeak.found;
    }
    try {
        param::Transaction guard;
        return sessionCursor().peakFound.get().value();
    } catch (const Exception&) {
        return false;
    }
}

// Compares sizes without their signs, and equal counts as reached: against a stored peak of 75,
// both -80 and 75 give true. The record stays after its publication, so this also answers when
// nothing is pending.
bool HViewCursor::peakAmplitudeReached(double amplitude) const
{
    const std::lock_guard<std::mutex> locker(mPeakMutex);
    return std::fabs(amplitude) >= std::fabs(mPeak.amplitude);
}

void HViewCursor::removeMeasurementLeaves()
{
    if (mMeasurementLeaves.isEmpty())
        return;
    try {
        param::Transaction guard;
        config::File& file = view::viewFile(mView->viewDataDims());
        config::File::MeasurementsPool& pool = file.measurementsPool();
        QList<param::Param*> leaves;
        while (!mMeasurementLeaves.isEmpty()) {
            const QPointer<param::Param> leaf = mMeasurementLeaves.takeLast();
            // The QPointer is null for a leaf that was destroyed elsewhere. One that lives but is
            // no longer a child of the pool is left alone, as the pool is asked to remove only its
            // own children.
            if (leaf && pool.children().contains(leaf.data()))
                leaves.append(leaf.data());
        }
        // Together: whatever follows the pool hears of it once, not once per leaf.
        pool.removeChildren(leaves);
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("HViewCursor: Can't remove the measurement leaves: ") + e.message());
    }
    // The loop has emptied the list unless the lookup of the file threw before it; then the
    // pointers are dropped here, so that a rebuild starts from an empty list.
    mMeasurementLeaves.clear();
}

QList<HitRegion> HViewCursor::hitRegions() const
{
    // Only the GUI thread reads and writes the regions; the rendering thread never takes this mutex.
    Q_ASSERT(QThread::currentThread() == thread());
    // Taken and given back outside the assertion, which a release build leaves out.
    const bool lockable = mCursorMutex.try_lock();
    Q_ASSERT_X(lockable, "hviewcursor", "cursorMutex.try_lock()");
    if (lockable)
        mCursorMutex.unlock();
    // Returned by value, so a caller walking through the regions is not disturbed when
    // setHitRegions replaces them.
    return mHitRegions;
}

void HViewCursor::setHitRegions(const QList<HitRegion>& regions)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const std::lock_guard locker(mCursorMutex);
    mHitRegions = regions;
}

// ---- Drawing, colour, blinking

void HViewCursor::draw(QPainter* painter)
{
    Q_ASSERT_X(mView != nullptr, "hviewcursor", "view != NULL");
    // drawCrossAndTarget changes the pen and the brush; the save and restore keep those from
    // reaching what is painted next.
    painter->save();
    drawCrossAndTarget(painter);
    if (mIsCurrent && viewAppearance.autoShowPosition) {
        // The order decides who gives way: a label keeps clear of those drawn before it in the
        // same paint, so the peak's label moves aside for the two axis labels and not the reverse.
        for (HLabelDisplay* display : {mHorizontalDisplay, mVerticalDisplay, mPeakDisplay}) {
            if (display)
                display->Draw(painter);
        }
    }
    painter->restore();
}

void HViewCursor::drawCrossAndTarget(QPainter* painter)
{
    // The size and the colour are read again at each paint, so a change of the settings or of the
    // blink phase shows at the next repaint without a signal of its own. updateColor has to come
    // before the pen is made from mColor.
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    updateColor();
    // The floor of 1 keeps the doubling for the current cursor visible: a setting of 0 would
    // otherwise give 0 for both. A setting of 2 draws 2 pixels, and 4 when current.
    const int width = int(std::max(1u, viewAppearance.cursorLineWidth)) * (mIsCurrent ? 2 : 1);
    painter->setPen(QPen(QColor::fromRgb(mColor), width, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const int x = mPosition.x();
    const int y = mPosition.y();
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    const int orientation = mView->orientation();
    // A single-line cursor shows just the line across its axis: upright for orientations 0 and 1,
    // level for 2 and 3. The others show both lines.
    const bool vertical = !mSingleLine || orientation == 0 || orientation == 1;
    const bool horizontal = !mSingleLine || orientation == 2 || orientation == 3;
    if (vertical)
        painter->drawLine(x, 0, x, h);
    if (horizontal)
        painter->drawLine(0, y, w, y);
    const int t = mTargetHalfSize;
    // QPainter's outline of a rectangle reaches one pixel beyond its size: this one covers x - t .. x + t - 1.
    painter->drawRect(QRect(QPoint(x - t, y - t), QPoint(x + t - 1, y + t - 1)).adjusted(0, 0, -1, -1));
}

// The pointers are cleared because draw tests them, and because rebuildDisplaysWith may return
// without making new labels.
void HViewCursor::deleteDisplays()
{
    delete mHorizontalDisplay;
    delete mVerticalDisplay;
    delete mPeakDisplay;
    mHorizontalDisplay = nullptr;
    mVerticalDisplay = nullptr;
    mPeakDisplay = nullptr;
}

// The old labels go first, so each early way out, a missing session cursor or one without points,
// leaves the cursor without labels instead of with labels on positions that are gone. The callback
// runs inside the Transaction and must not keep the reference it is given.
void HViewCursor::rebuildDisplaysWith(const std::function<void(session::Cursor&)>& make)
{
    deleteDisplays();
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() == 0)
            return;
        make(cursor);
    } catch (const Exception&) {
        // Without its session cursor the cursor has no labels.
    }
}

void HViewCursor::rebuildPosWidgets()
{
    if (mPointCount != 1)
        return;
    // Without its session cursor or view model the cursor shows no labels.
    rebuildDisplaysWith([this](session::Cursor& cursor) {
        const int depthAmplitude = int(view::viewModel(mView->viewDataDims()).options.depthPathMode.get().value());
        const int type = mView->viewType();
        const int extractor = mView->extractorKind();
        const int cumulator = mView->cumulatorKind();
        int peakKind = 5;
        // The order of these tests matters: the first group wins whatever the depth mode is. Kind
        // 9 has a value for a free-hand cursor alone, so other cursors show the missing reading on
        // these views. Elsewhere the depth mode 1 turns the default 5 into 2 or 0 on a few view
        // types: type 14 gives 2 in mode 1 but 5 in another mode, and type 16 gives 0 in mode 1.
        if (extractor > 4 || cumulator < 1 || cumulator > 4 || type == 5 || type == 6 || (type >= 18 && type <= 29) ||
            (type >= 40 && type <= 42))
            peakKind = 9;
        else if (depthAmplitude != 1)
            peakKind = 5;
        else if (type == 7 || type == 14 || type == 36 || type == 37)
            peakKind = 2;
        else if (type == 16 || type == 38)
            peakKind = 0;
        mPeakDisplay = new HSinglePositionDisplay(this, mName, &cursor.peak, 2, peakKind, true);
        const cursor::MoveProperties& own = cursor.moveProperties();
        const bool frames = mView->viewDataDims().encodingMode == 0;
        // The label follows the view's axis, with one exception: where the cursor itself moves
        // along the scan encoder and the view's encoding mode is 0, it shows the frame number
        // instead of a position.
        const auto axisKind = [frames](const cursor::Axis& shown, const cursor::Axis& moved) {
            return moved.type() == enums::Axis::SCAN_ENCODER && frames ? int(enums::Axis::FRAME) : int(shown.type());
        };
        session::CursorPos* first = cursor.point[0u];
        mHorizontalDisplay =
            new HSinglePositionDisplay(this, mName, first, 0, axisKind(mView->horizontalAxis(), own.horizontal), false);
        mVerticalDisplay =
            new HSinglePositionDisplay(this, mName, first, 1, axisKind(mView->verticalAxis(), own.vertical), false);
    });
}

void HViewCursor::updateColor()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (!mIsCurrent) {
            mBlinkTimer->stop();
            mBlinkPhase = false;
        } else if (cursor.isBlinking.get().value()) {
            // A running timer is left alone. drawCrossAndTarget calls this at each paint, and
            // starting the timer again there would put the timeout off with every repaint, so that
            // the cursor might not blink at all.
            if (!mBlinkTimer->isActive())
                mBlinkTimer->start(blinkIntervalMs);
        } else {
            mBlinkTimer->stop();
            mBlinkPhase = false;
        }
        // In the blink phase without the focus the colour is not touched and stays what the last
        // call made it.
        if (mBlinkPhase) {
            if (mView->widgetHasFocus())
                mColor = highlightColor;
        } else if (cursor.isCurrent.get().value()) {
            mColor = highlightColor;
        } else {
            mColor = colorOf(int(cursor.color.get().value()));
        }
    } catch (const Exception&) {
        // A missing session cursor leaves the colour as it was.
    }
}

// Flips the phase and nothing else; the colour changes in the repaint this asks for, through
// updateColor.
void HViewCursor::blinkTime()
{
    mBlinkPhase = !mBlinkPhase;
    mView->askForWidgetUpdate();
}

void HViewCursor::nbPointsChanged()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        // The dependencies are built from nothing, so leaves of points that went are dropped and
        // those that stayed are not entered twice. A leaf missing from this list would change
        // without the picture following it.
        mPointsPosBreaker->clearDependencies();
        for (session::CursorPos* point : cursor.points()) {
            mPointsPosBreaker->addDependency(&point->scanPos.xScan);
            mPointsPosBreaker->addDependency(&point->scanPos.yScan);
            mPointsPosBreaker->addDependency(&point->scanPos.zScan);
            mPointsPosBreaker->addDependency(&point->metalPathLeaf());
            mPointsPosBreaker->addDependency(&point->focalLawLeaf());
            mPointsPosBreaker->addDependency(&point->amplitudeLeaf());
            mPointsPosBreaker->addDependency(&point->angle);
            mPointsPosBreaker->addDependency(&point->indexEncoderLeaf);
            mPointsPosBreaker->addDependency(&point->scanEncoderLeaf());
        }
        // The velocity is no property of a point, but a change of it has to refresh the cursor's
        // place as a change of the points does.
        mPointsPosBreaker->addDependency(&cursor.velocity);
    } catch (const Exception&) {
        return;
    }
    // New points have not been read yet, and no leaf need change soon, so the place is read once
    // by hand.
    updateFromParamSys();
}

void HViewCursor::updateFromParamSys()
{
    try {
        param::Transaction guard;
        // Setting the breaker back to false arms it for the next change of a leaf it depends on.
        // The place is read from the data afterwards, and that happens even where the breaker
        // could not be written.
        if (mPointsPosBreaker)
            mPointsPosBreaker->setValue(BaseType<bool>(false));
    } catch (const Exception&) {
        // The breaker is re-armed at the next change.
    }
    setPosFromData();
    mView->requestRender();
}

void HViewCursor::createDefaultLinks()
{
    try {
        param::Transaction guard;
        session::Cursor& self = sessionCursor();
        param::Param* files = (*param::System::instance())[param::filesName];
        for (const cursor::AxisDescriptor& descriptor : mView->linkableAxes()) {
            if (descriptor.skip)
                continue;
            // The inner try belongs to one descriptor: a partner that is gone ends that link
            // alone, and the loop goes on with the next axis.
            try {
                auto* file = dynamic_cast<config::File*>(files->findChild(descriptor.fileKey));
                if (!file)
                    continue;
                // The partner may live in another file than this view's, so its session is taken
                // from the file the descriptor names.
                auto& session = static_cast<session::Session&>(file->session());
                session::Cursor* other = session.cursorByName(descriptor.cursorName);
                // The sign is tested before the conversion to unsigned, where -1 would turn into a
                // very large index.
                if (!other || descriptor.pointIndex < 0 ||
                    unsigned(descriptor.pointIndex) >= other->pointQty.get().value())
                    continue;
                // A box on a picture of every index line covers its stretch of the index whichever line the
                // views show: its corners keep their line, and so their place, when the Index Frame moves.
                if (descriptor.axis == enums::Axis::INDEX_ENCODER && cursorIsMergedType(mView->viewType()) &&
                    self.pointQty.get().value() >= 4)
                    continue;
                session::CursorPos* target = other->point[unsigned(descriptor.pointIndex)];
                const cursor::Axis axis(descriptor.axis);
                // Each point of this cursor is linked to the same single point of the partner, so
                // on this axis they share one value.
                for (session::CursorPos* point : self.points())
                    axis.link(point, target);
            } catch (const param::ChildNotFoundException&) {
                // A partner that is gone is skipped.
            }
        }
    } catch (const Exception&) {
        // Without its session cursor nothing is linked.
    }
}

// ---- Moves

void HViewCursor::setLastPointActive(bool active)
{
    // A cursor with a single point has no separate last one, so the request is ignored there.
    // While set, moveByStep moves the last point instead of the first.
    mLastPointActive = active && mPointCount > 1;
}

cursor::MoveProperties HViewCursor::moveProperties() const
{
    try {
        param::Transaction guard;
        return sessionCursor().moveProperties();
    } catch (...) {
        HLogger::error(QStringLiteral("unhandled error in void HViewCursor::moveProperties"));
    }
    // Reached after the error above: callers get a usable pair, X across and Z down with the three
    // flags off, instead of an exception.
    return cursor::MoveProperties(cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z), false, false, false);
}

void HViewCursor::setMoveProperties(const cursor::MoveProperties& properties)
{
    try {
        param::Transaction guard;
        sessionCursor().setMoveProperties(properties);
    } catch (...) {
        HLogger::error(QStringLiteral("unhandled error in void HViewCursor::setMoveProperties"));
        return;
    }
    // The axis labels take their kind partly from the cursor's own axes, so they are made again
    // after a change. After a failure the old ones stay, as the axes did.
    rebuildPosWidgets();
}

// A move by hand ends a gate's following of the peak; other kinds of cursor are left as they are.
// A locked setting keeps its value, and a flag that is already off is not written again, which
// would report a change where there is none.
void HViewCursor::clearFollowPeak(session::Cursor& cursor)
{
    if (!dynamic_cast<session::Gate*>(&cursor))
        return;
    if (!cursor.adaptFollowPeak.isLocked() && cursor.adaptFollowPeak.get().value())
        cursor.adaptFollowPeak.setValue(BaseType<bool>(false));
    if (!cursor.followPeak.isLocked() && cursor.followPeak.get().value())
        cursor.followPeak.setValue(BaseType<bool>(false));
}

void HViewCursor::startMouseMove(int x, int y, int)
{
    const ViewState& state = mView->viewState();
    if (!mView->drawer() || state.imageWidth == 0 || state.imageHeight == 0) {
        HLogger::info(QStringLiteral("HViewCursor::startMouseMove cancelled because of view's null size"));
        return;
    }
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() == 0)
            return;
        int px = 0;
        int py = 0;
        pixelOfPosition(cursor.point[0u], px, py);
        // How far from the first point the pointer took hold, in pixels; mouseMoveTo takes it off
        // when the body is dragged, so the cursor does not jump to the pointer. Grabbed at (105,
        // 48) with the point at (100, 50), the offset is (5, -2), and a pointer at (125, 58) then
        // puts the point at (120, 60).
        mGrabOffset = QPointF(double(x - px), double(y - py));
    } catch (const Exception&) {
        // The offset of the last grab stays.
    }
}

void HViewCursor::adjustForMergedView(const session::Cursor& cursor, double& horizontal, double& vertical) const
{
    if (!cursorIsMergedType(mView->viewType()) || cursor.pointQty.get().value() == 0)
        return;
    const cursor::MoveProperties* frame = mView->cursorManager().axisFrame();
    const double offset = const_cast<session::Cursor&>(cursor).point[0u]->indexEncoder();
    // On a merged view the ruler shows X plus the line's index. With the ruler at 130 and the
    // first point's index at 100, the point's own X is 30. At most one axis is corrected, the
    // horizontal one first.
    if (frame->horizontal.type() == enums::Axis::X)
        horizontal -= offset;
    else if (frame->vertical.type() == enums::Axis::X)
        vertical -= offset;
}

void HViewCursor::takePlacedPartners(session::Cursor& cursor, unsigned index, double& horizontal,
                                     double& vertical) const
{
    // An index past the points leaves both values as the picture gave them.
    if (index >= cursor.pointQty.get().value())
        return;
    session::CursorPos* point = cursor.point[index];
    const cursor::MoveProperties& own = cursor.moveProperties();
    const auto take = [point](const cursor::Axis& axis, double& value) {
        const enums::Axis::E kind = axis.type();
        if (kind != enums::Axis::X && kind != enums::Axis::Z)
            return;
        // Where the point's X or Z is linked to something already placed, that value replaces the
        // one read from the picture. Without it, placing this cursor would pull the placed
        // partners to the new spot through the link. X is coordinate 0 and Z is coordinate 2.
        if (const auto* placed = point->scanCoordinateLeaf(kind == enums::Axis::X ? 0 : 2).placedInChain())
            value = placed->get().value();
    };
    take(own.horizontal, horizontal);
    take(own.vertical, vertical);
}

void HViewCursor::keepOnShownFrames(const cursor::Axis& axis, bool horizontal, double& value) const
{
    const enums::Axis::E kind = axis.type();
    if (kind != enums::Axis::SCAN_ENCODER && kind != enums::Axis::FRAME)
        return;
    float start = 0.0f;
    float end = 0.0f;
    if (horizontal)
        horizontalLimits(start, end);
    else
        verticalLimits(start, end);
    const ViewDataDims& dims = mView->viewDataDims();
    // The scan may run either way, so the two ends are sorted before the comparison and the clamp;
    // std::clamp needs its lower bound first.
    const double first = std::min(dims.scanStart, dims.scanEnd);
    const double last = std::max(dims.scanStart, dims.scanEnd);
    // Only a picture that holds its frames with their halves of a step beyond: a zoomed or scrolling one keeps the
    // pointer's value.
    if (!(double(std::min(start, end)) < first && last < double(std::max(start, end))))
        return;
    // With frames from 0 to 100 and a picture reaching from -0.5 to 100.5, a pointer at 100.3
    // gives 100. On a picture zoomed to 20..40 the test above has already returned and the value
    // stays.
    value = std::clamp(value, first, last);
}

namespace {

// The scan axis of the view's file when it is a recording whose frames lie on a grid: the first frame's place, the
// step and the last frame; false otherwise. Inside a Transaction.
bool recordedScanGrid(const HView& view, double& first, double& step, int& last)
{
    const config::Config& config = view::viewFile(view.viewDataDims()).config();
    if (!config.analysis().get().value())
        return false;
    const config::EncodersConfig::Encoder& scan = config.encoders().scanAxis;
    step = scan.step.get().value();
    // The count is unsigned and is limited to what an int holds before the conversion. A recording
    // without frames gives -1, which the return below reports as no grid.
    last = int(std::min<unsigned>(scan.frameQty.get().value(), 2147483647u)) - 1;
    first = scan.firstFramePos.get().value();
    // A step near zero would put every frame on one place, so it counts as no grid. A negative
    // step is accepted: such a recording runs down the axis.
    return std::abs(step) > 1e-9 && last >= 0;
}

} // namespace

// Replaces the value by the place of its frame and returns true; on false the value is unchanged.
// An infinite value or a NaN is refused first because it has no frame number. With the first frame
// at 10 and a step of 0.5, a value on frame 5 becomes 12.5, and one beyond the recording goes to
// its first or last frame.
bool HViewCursor::placeOnRecordedFrame(const cursor::Axis& axis, double& value) const
{
    if (axis.type() != enums::Axis::SCAN_ENCODER || !std::isfinite(value))
        return false;
    try {
        param::Transaction guard;
        double first = 0.0;
        double step = 0.0;
        int last = 0;
        if (!recordedScanGrid(*mView, first, step, last))
            return false;
        const int frame = std::clamp(view::viewFile(mView->viewDataDims()).config().encoders().scanAxis.stepAt(value),
                                     0, last);
        value = first + double(frame) * step;
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Turns a wished amount into one that ends on a frame's place. Off a recording, or on another axis
// than the scan encoder, the amount comes back unchanged.
double HViewCursor::stepOnRecordedFrames(const cursor::Axis& axis, session::CursorPos& point, double amount) const
{
    const double now = axis.value(&point);
    double from = now;
    double to = now + amount;
    if (amount == 0.0 || !placeOnRecordedFrame(axis, from) || !placeOnRecordedFrame(axis, to))
        return amount;
    if (to == from) {
        // Less than a frame: the next frame's place that way.
        double step = 0.0;
        double first = 0.0;
        int last = 0;
        {
            param::Transaction guard;
            recordedScanGrid(*mView, first, step, last);
        }
        // The sign comes from the wished amount and not from the grid's step, which may be
        // negative. At 3.0 on a grid of step 1, a move of 0.2 stays on the same frame and so goes
        // on to 4. The call below brings a place past the end back to the last frame, so at the
        // end the point stays.
        to = from + std::copysign(std::abs(step), amount);
        placeOnRecordedFrame(axis, to);
    }
    // Measured from the point's real place, not from its frame's: a point standing between two
    // frames is brought onto the grid by its first step.
    return to - now;
}

// Places the points in order, the first fraction for point 0 and so on, where (0, 0) and (1, 1)
// are opposite corners of the picture. The cursor has to hold at least as many points as there are
// fractions.
void HViewCursor::placePointsAtViewFractions(session::Cursor& cursor, std::initializer_list<QPointF> fractions) const
{
    interpolation::Interpolator horizontalMap;
    interpolation::Interpolator verticalMap;
    mView->setupInterpolator(horizontalMap, 1);
    mView->setupInterpolator(verticalMap, 2);
    // All values first: writing a point may move the index offset that the merged view takes out of the others.
    QVarLengthArray<QPointF, 4> values;
    for (const QPointF& fraction : fractions) {
        double horizontal = horizontalMap.map(fraction.x());
        double vertical = verticalMap.map(fraction.y());
        adjustForMergedView(cursor, horizontal, vertical);
        // The number of values gathered so far is also the index of the point this fraction
        // belongs to, so the append has to come after this call.
        takePlacedPartners(cursor, unsigned(values.size()), horizontal, vertical);
        values.append(QPointF(horizontal, vertical));
    }
    const cursor::MoveProperties& own = cursor.moveProperties();
    for (int i = 0; i < values.size(); ++i) {
        own.setValues(cursor.point[unsigned(i)], values.at(i).x(), values.at(i).y());
    }
}

bool HViewCursor::pixelOfPlacedFirstPoint(int& x, int& y)
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        // A cursor that has not been placed has coordinates but no place the user would recognise,
        // so it gives no pixel; x and y are not written then.
        if (!cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return false;
        pixelOfPosition(cursor.point[0u], x, y);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// The common frame of the user's moves: it checks the picture's size, on which the moves divide,
// opens the Transaction, ends a gate's following, marks the cursor as placed and tells the master
// view. The move gets at least one point. Exceptions end here in the log, so a mouse or key
// handler does not see them.
void HViewCursor::moveByUser(const char* method, const std::function<void(session::Cursor&, unsigned)>& move)
{
    const ViewState& state = mView->viewState();
    if (!mView->drawer() || state.imageWidth == 0 || state.imageHeight == 0) {
        HLogger::info(
            QStringLiteral("HViewCursor::%1 cancelled because of view's null size").arg(QLatin1String(method)));
        return;
    }
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        clearFollowPeak(cursor);
        const unsigned count = cursor.pointQty.get().value();
        if (count == 0)
            return;
        // A move by the user places the cursor (the session library leaves the flag to its movers), and it is
        // placed before the move: a linked cursor hands a move on to placed ones only from a placed cursor, so that
        // the user's first move after an open reaches every view linked to this one.
        const bool placed = cursor.wasPositioned.get().value();
        cursor.wasPositioned.storeDirectly(true);
        try {
            move(cursor, count);
        } catch (...) {
            // The move failed, so the mark goes back to what it was, and the exception goes on to
            // the outer clause, which logs it.
            cursor.wasPositioned.storeDirectly(placed);
            throw;
        }
    } catch (...) {
        HLogger::error(QStringLiteral("unhandled error in void HViewCursor::%1").arg(QLatin1String(method)));
    }
    notifyMasterView();
}

// The part says what was taken hold of: 2 is the body and 11 the single point named by pointIndex.
// The others are edges and corners: 3, 7 and 10 move the last point down the picture, 5, 8 and 9
// the first one; 6, 9 and 10 move the last point across, 4, 7 and 8 the first one. So 7, 8, 9 and
// 10 are corners, moving in both directions.
void HViewCursor::mouseMoveTo(const int& part, int x, int y, int pointIndex)
{
    const ViewState& state = mView->viewState();
    // The pointer names a place: a move shorter than a step (the pointer off the middle of a beam's or a frame's
    // cell) keeps the point on the cell under it instead of pushing it onto the next one.
    const QScopedValueRollback<bool> pointer(mPointerMoving, true);
    moveByUser("mouseMoveTo", [&](session::Cursor& cursor, unsigned count) {
        interpolation::Interpolator horizontalMap;
        interpolation::Interpolator verticalMap;
        mView->setupInterpolator(horizontalMap, 1);
        mView->setupInterpolator(verticalMap, 2);
        const int w = state.imageWidth;
        const int h = state.imageHeight;
        // The upper bounds are included, so the far edge of the picture gives the fraction 1.0,
        // the end of the axis.
        x = std::clamp(x, 0, w);
        y = std::clamp(y, 0, h);
        const cursor::MoveProperties& frame = *mView->cursorManager().axisFrame();
        session::CursorPos* first = cursor.point[0u];
        session::CursorPos* last = cursor.point[count - 1];
        const int timeSide = timeDirection();
        // The times are read before anything moves, since a change of place can change them; on
        // views without a time direction they are not needed.
        const std::vector<double> paths = timeSide != 0 ? pathsOf(cursor, count) : std::vector<double>();
        // The values before the move. Offsets further down are taken against these, and an edge
        // that has to stay is written back from them.
        const double hFirst = frame.horizontal.value(first);
        const double vFirst = frame.vertical.value(first);
        const double hLast = frame.horizontal.value(last);
        const double vLast = frame.vertical.value(last);
        if (part == 2) {
            x -= int(mGrabOffset.x());
            y -= int(mGrabOffset.y());
        }
        // The grab offset was measured on the picture as shown, so it comes off before the
        // mirroring is undone; the axis maps and the lookups by pixel below use the unmirrored
        // point.
        mView->mirrorPoint(x, y);
        double u = horizontalMap.map(double(x) / double(w));
        double v = verticalMap.map(double(y) / double(h));
        adjustForMergedView(cursor, u, v);
        // The first and last rows of a recording's picture reach half a step past its first and last frame, where no
        // frame lies: a point put there stands on the frame the row draws.
        keepOnShownFrames(frame.horizontal, true, u);
        keepOnShownFrames(frame.vertical, false, v);
        // A point goes onto the frame under the pointer, which the picture draws it on: its label then reads that
        // frame's place, as the bars and the one-frame views that follow it do. The crosshair stays at the pointer.
        if (count == 1 && !mPointerPassing && mCursorType != enums::CursorType::CROSS_HAIR) {
            placeOnRecordedFrame(frame.horizontal, u);
            placeOnRecordedFrame(frame.vertical, v);
        }
        // A merged C-scan spreads the beams' data across the index: a point moved there goes onto the beam under
        // the pointer, keeping its sound path, instead of taking the pointer's X.
        session::CursorPos* placed = nullptr;
        if (part == 11 && pointIndex >= 0 && unsigned(pointIndex) < count)
            placed = cursor.point[unsigned(pointIndex)];
        else if (part == 2 && count == 1)
            placed = first;
        // On a picture of several index lines the point goes onto the line under the pointer first.
        double index = 0.0;
        // Kept because the change of line below may change the index that adjustForMergedView has
        // already taken out of the pointer's X.
        const double indexBefore = cursor.point[0u]->indexEncoder();
        if (placed && mView->indexPositionUnderPixel(x, y, index)) {
            // A pointer passing over the picture takes the crosshair across the lines, drawn on the one under it,
            // but leaves its line, which its links hand on to the views: the views stay on the line and scan frame
            // they show until a click.
            if (mPointerPassing) {
                placed->setEncoderPosition(index, placed->scanEncoder());
                // While this is set, adjustIndexEncoderPos does not pull the point back onto the
                // line of its index frame, which would undo the passing place just written.
                mApartFromLine = true;
            } else {
                moveToIndexLine(*placed, index);
                mApartFromLine = false;
            }
        }
        const int beam = placed ? mView->beamUnderPixel(*placed, x, y) : -1;
        if (beam >= 0) {
            // The beam decides the X here. The pointer's X is replaced by the one the point has
            // now, so the writes below do not carry it over, and moveToFocalLaw sets the final X
            // afterwards.
            if (frame.horizontal.type() == enums::Axis::X)
                u = frame.horizontal.value(placed);
            if (frame.vertical.type() == enums::Axis::X)
                v = frame.vertical.value(placed);
        } else if (placed) {
            // The pointer's X, read on the ruler, lies on the line it went onto: without the line's index, as
            // adjustForMergedView took the old line's out.
            const double moved = cursor.point[0u]->indexEncoder() - indexBefore;
            // A worked case: the ruler reads 130 and the old line lies at 100, so u is 30. If the
            // point went to the line at 120, 20 more comes off and u is 10, and 10 + 120 is again
            // the 130 under the pointer.
            if (moved != 0.0 && cursorIsMergedType(mView->viewType())) {
                if (frame.horizontal.type() == enums::Axis::X)
                    u -= moved;
                else if (frame.vertical.type() == enums::Axis::X)
                    v -= moved;
            }
        }
        if (part == 2) {
            // Moved by the difference to the old value, so that the last corner below can take the
            // same amounts and the box keeps its size.
            offsetHorizontal(&cursor, first, u - hFirst);
            offsetVertical(&cursor, first, v - vFirst);
            // A box moves whole by its body: its last corner goes along, the others follow through their links.
            if ((mCursorType == enums::CursorType::FREEHAND || mCursorType == enums::CursorType::BOX ||
                 mCursorType == enums::CursorType::ANGULAR_BOX) &&
                count > 1) {
                offsetHorizontal(&cursor, last, u - hFirst);
                offsetVertical(&cursor, last, v - vFirst);
            }
        } else if (part == 11) {
            if (pointIndex >= 0 && unsigned(pointIndex) < count) {
                session::CursorPos* point = cursor.point[unsigned(pointIndex)];
                frame.setValues(point, u, v);
            }
        } else {
            if (part == 3 || part == 7 || part == 10)
                offsetVertical(&cursor, last, v - vLast);
            if (part == 6 || part == 9 || part == 10)
                offsetHorizontal(&cursor, last, u - hLast);
            if (part == 5 || part == 8 || part == 9) {
                offsetVertical(&cursor, first, v - vFirst);
                // Moving the first point may carry the last one along through their links, so its
                // old value is written back and the opposite edge stays. With a single point the
                // first is also the last, and writing back would undo the move.
                if (count > 1)
                    frame.vertical.setValue(last, vLast);
            }
            if (part == 4 || part == 7 || part == 8) {
                offsetHorizontal(&cursor, first, u - hFirst);
                if (count > 1)
                    frame.horizontal.setValue(last, hLast);
            }
        }
        // Comes after the other axis has been written, so that the beam is the last word on the
        // point's X. A beam was looked up only for a placed point, so the pointer is set here.
        if (beam >= 0)
            placed->moveToFocalLaw(beam);
        if (timeSide == 0)
            return;
        // Where the view's depth stands for several times (a TOFD view before its lateral wave), a point moved
        // along the time takes the time under the pointer, and the others keep theirs.
        double path = 0.0;
        // Without a time under the pointer the points keep what the moves above gave them.
        if (!mView->soundPathUnderPixel(x, y, path))
            return;
        const bool across = timeSide == 1;
        const auto takes = [part](std::initializer_list<int> parts) {
            return std::find(parts.begin(), parts.end(), part) != parts.end();
        };
        // The time each point takes; NaN keeps its own.
        std::vector<double> times(count, std::nan(""));
        if (part == 11) {
            if (placed)
                times[unsigned(pointIndex)] = path;
        } else if (part == 2) {
            // A box's body carries its last corner by the same time.
            if ((mCursorType == enums::CursorType::FREEHAND || mCursorType == enums::CursorType::BOX ||
                 mCursorType == enums::CursorType::ANGULAR_BOX) &&
                count > 1)
                times[count - 1] = paths[count - 1] + path - paths[0];
            // The first point takes the pointer's time, and in the branch above the last one moves
            // by the same amount: with paths of 40 and 60 and the pointer at 45, they become 45
            // and 65.
            times[0] = path;
        } else {
            // The same part codes as in the offsets above, picked for the direction in which time
            // runs: those that move a point across, or those that move it down. A code added there
            // needs its entry here, or the point would keep its old time.
            if (takes(across ? std::initializer_list<int>{6, 9, 10} : std::initializer_list<int>{3, 7, 10}))
                times[count - 1] = path;
            if (takes(across ? std::initializer_list<int>{4, 7, 8} : std::initializer_list<int>{5, 8, 9}))
                times[0] = path;
        }
        std::vector<bool> moved(count, false);
        for (unsigned i = 0; i < count; ++i)
            moved[i] = !std::isnan(times[i]);
        // First the points that did not move get their old times back, which the offsets may have
        // changed through links; the moved ones are written after that, so theirs are the last
        // values set.
        keepPaths(cursor, paths, moved);
        for (unsigned i = 0; i < count; ++i)
            if (moved[i])
                cursor.point[i]->setMetalPathAndSample(times[i]);
    });
}

// Gives 1 when time runs across the picture, 2 when it runs down and 0 when the view offers no
// sound path for a pixel or shows no Z. The numbers match the axis argument of moveByStep, which
// compares the two directly.
int HViewCursor::timeDirection() const
{
    double path = 0.0;
    if (!mView->soundPathUnderPixel(0, 0, path))
        return 0;
    const cursor::MoveProperties& frame = *mView->cursorManager().axisFrame();
    if (frame.horizontal.type() == enums::Axis::Z)
        return 1;
    return frame.vertical.type() == enums::Axis::Z ? 2 : 0;
}

std::vector<double> HViewCursor::pathsOf(session::Cursor& cursor, unsigned count)
{
    std::vector<double> paths;
    for (unsigned i = 0; i < count; ++i)
        paths.push_back(cursor.point[i]->metalPath());
    return paths;
}

// Puts back the recorded times of the points that are not marked as moved. An equal path is not
// written again, which saves the reports of a change that did not happen. The shorter of the two
// lists sets the end.
void HViewCursor::keepPaths(session::Cursor& cursor, const std::vector<double>& paths, const std::vector<bool>& moved)
{
    for (unsigned i = 0; i < paths.size() && i < moved.size(); ++i) {
        session::CursorPos* point = cursor.point[i];
        if (!moved[i] && point->metalPath() != paths[i])
            point->setMetalPathAndSample(paths[i]);
    }
}

double HViewCursor::stepAmount(session::Cursor& cursor, int direction, int axis) const
{
    const ViewState& state = mView->viewState();
    const cursor::MoveProperties& frame = *mView->cursorManager().axisFrame();
    const cursor::MoveProperties& own = cursor.moveProperties();
    const int type = int(cursor.cursorType.get().value());
    // Starts as a bare count of steps. Where the picture's axis and the cursor's own are of
    // different types it stays one, in the unit of the cursor's own axis, as a pixel has no size
    // there.
    double amount = direction;
    const bool horizontal = axis == 1;
    if ((type == enums::CursorType::ANGULAR || type == enums::CursorType::ANGULAR_BOX) && horizontal &&
        mView->viewDataDims().beamCount != 0) {
        float first = 0.0f;
        float last = 0.0f;
        horizontalLimits(first, last);
        // Turns the step round where the picture's beams run down the axis, for the two angular
        // kinds on a view with beams.
        if (first > last)
            amount = -amount;
    }
    const cursor::Axis& screenAxis = horizontal ? frame.horizontal : frame.vertical;
    const cursor::Axis& ownAxis = horizontal ? own.horizontal : own.vertical;
    if (screenAxis.type() == ownAxis.type()) {
        float min = 0.0f;
        float max = 0.0f;
        if (horizontal)
            horizontalLimits(min, max);
        else
            verticalLimits(min, max);
        const int size = horizontal ? state.imageWidth : state.imageHeight;
        // One step is one pixel in the axis's unit: limits of 0 to 100 on 500 pixels give 0.2. The
        // size is not zero here, since moveByUser turns away an empty picture before the step is
        // worked out.
        amount = double(max - min) / double(size) * amount;
        if (horizontal ? frame.mirrorH : frame.mirrorV)
            amount = -amount;
    }
    const double minimum = ownAxis.step(cursor.point[0u]);
    // A pixel smaller than the axis's own step would not get the point off its place, so it is
    // raised to that step with its sign kept: with a step of 0.5, 0.2 becomes 0.5 and -0.2 becomes
    // -0.5. Larger amounts stay, and so does zero.
    if (minimum > 0.0) {
        if (amount > 0.0 && amount < minimum)
            amount = minimum;
        else if (amount < 0.0 && amount > -minimum)
            amount = -minimum;
    }
    return amount;
}

// Axis 1 is across; other values mean down the picture. A merged view's step over the beams is
// tried first, then a step in time, and the ordinary offset is what remains.
void HViewCursor::moveByStep(int direction, int axis)
{
    moveByUser("moveByStep", [&](session::Cursor& cursor, unsigned count) {
        if (stepAcrossMergedBeams(cursor, count, direction, axis == 1))
            return;
        session::CursorPos* active = mLastPointActive ? cursor.point[count - 1] : cursor.point[0u];
        // A point steps from frame to frame along a recording's scan, as a move of the pointer puts it.
        const auto alongFrames = [&](double amount) {
            const cursor::MoveProperties& own = cursor.moveProperties();
            // Several points keep the plain amount, so that a box does not have one corner pulled
            // onto a frame while its others stay between two.
            return count == 1 ? stepOnRecordedFrames(axis == 1 ? own.horizontal : own.vertical, *active, amount)
                              : amount;
        };
        const int timeSide = timeDirection();
        if (timeSide != 0) {
            const std::vector<double> paths = pathsOf(cursor, count);
            if (timeSide == axis) {
                stepInTime(*active, direction, axis);
                std::vector<bool> moved(count, false);
                // Marks the one point that stepped, so that keepPaths restores the times of the
                // others and leaves this one's new time.
                moved[active == cursor.point[0u] ? 0 : count - 1] = true;
                keepPaths(cursor, paths, moved);
                return;
            }
            const double amount = alongFrames(stepAmount(cursor, direction, axis));
            if (axis == 1)
                offsetHorizontal(&cursor, active, amount);
            else
                cursor.moveProperties().offsetVertical(active, amount);
            // A step across the time must not change the time of a point, the active one included,
            // so no point is marked as moved and the old times all come back.
            keepPaths(cursor, paths, std::vector<bool>(count, false));
            return;
        }
        const double amount = alongFrames(stepAmount(cursor, direction, axis));
        if (axis == 1)
            offsetHorizontal(&cursor, active, amount);
        else
            cursor.moveProperties().offsetVertical(active, amount);
    });
}

void HViewCursor::stepInTime(session::CursorPos& point, int direction, int axis)
{
    // One sample of the recording a step, as on the A-scan, within the recorded window.
    const ViewState& state = mView->viewState();
    double first = 0.0;
    double last = 0.0;
    // The two opposite corners of the picture give the ends of the recorded window. If one of them
    // has no sound path the step is dropped.
    if (!mView->soundPathUnderPixel(0, 0, first) ||
        !mView->soundPathUnderPixel(state.imageWidth, state.imageHeight, last))
        return;
    const cursor::MoveProperties& frame = *mView->cursorManager().axisFrame();
    const double sample = cursor::Axis(enums::Axis::METAL_PATH).step(&point);
    // Written as a negation so that a NaN step is refused too.
    if (!(sample > 0.0))
        return;
    const bool mirrored = axis == 1 ? frame.mirrorH : frame.mirrorV;
    // With a path of 20.0, a sample of 0.05 and a direction of 2 the result is 20.1. On a mirrored
    // picture the sign turns, so that the key's direction stays the one seen on the screen.
    const double path = point.metalPath() + (mirrored ? -direction : direction) * sample;
    // The corners come in either order on a mirrored picture, and std::clamp needs its lower bound
    // first.
    point.setMetalPathAndSample(std::clamp(path, std::min(first, last), std::max(first, last)));
}

// Returns false when this kind of step does not apply: another view type, several points, no
// direction, or a picture axis that is not X. moveByStep then goes its ordinary way. True means
// handled, also when the point stood at the end and did not move.
bool HViewCursor::stepAcrossMergedBeams(session::Cursor& cursor, unsigned count, int direction, bool horizontal)
{
    if (!cursorIsMergedType(mView->viewType()) || count != 1 || direction == 0)
        return false;
    const cursor::MoveProperties& frame = *mView->cursorManager().axisFrame();
    if ((horizontal ? frame.horizontal : frame.vertical).type() != enums::Axis::X)
        return false;
    session::CursorPos* point = cursor.point[0u];
    // The point's pixel on the picture before mirroring, where the beams' data lies.
    int x = 0;
    int y = 0;
    mView->cursorPosToPixel(point, x, y);
    mView->mirrorPoint(x, y);
    int& along = horizontal ? x : y;
    // Goes on from the pixel of the last step as long as the point still stands on the beam and
    // line that step left it on. A beam may cover several pixels, and starting again from the
    // point's own pixel would then give the same beam each time, so the steps would not leave it.
    if (mMergedStepPixel >= 0 && mMergedStepBeam == point->focalLaw() && mMergedStepIndex == point->indexEncoder())
        along = mMergedStepPixel;
    // A step forward goes up the axis's values, which a mirrored picture runs the other way.
    const int towards = ((horizontal ? frame.mirrorH : frame.mirrorV) ? -direction : direction) > 0 ? 1 : -1;
    const ViewState& state = mView->viewState();
    const int size = horizontal ? state.imageWidth : state.imageHeight;
    double index = point->indexEncoder();
    int beam = point->focalLaw();
    for (int n = std::abs(direction); n > 0; --n) {
        // A pixel on, onto the beam the picture shows there; a beam the picture has no pixel for is taken on the
        // way, and beside the line the next beam is the next line's nearest one.
        double nextIndex = index;
        int nextBeam = beam;
        const bool hasNext = mView->nextBeamAcross(nextIndex, nextBeam, towards);
        along += towards;
        double there = 0.0;
        // The pixel counts as on the line only if it lies on the picture and belongs to exactly
        // the line the step is on; beside it there is no beam of this line to ask for.
        const bool onLine = along >= 0 && along < size && mView->indexPositionUnderPixel(x, y, there) && there == index;
        const int shown = onLine ? mView->beamAtPixelOfLine(index, x, y) : -1;
        // The new pixel shows the same beam or its direct neighbour, so the pixel step stands as
        // it is. Another beam there means that one in between has no pixel of its own.
        if (shown >= 0 && (shown == beam || (shown == nextBeam && nextIndex == index)))
            beam = shown;
        else if (!hasNext)
            along -= towards;
        else if (nextIndex == index) {
            // The neighbour without a pixel is taken while the pixel stays: from beam 4 at pixel
            // 10, with beam 6 at pixel 11, this step gives beam 5 at pixel 10, and the next one
            // gives beam 6 at pixel 11.
            beam = nextBeam;
            along -= towards;
        } else {
            index = nextIndex;
            beam = nextBeam;
            int pixel = 0;
            // On the next line the walk goes on from the pixel of the beam it starts with; a beam
            // without a pixel there leaves the old pixel.
            along = mView->beamPixelOfLine(index, beam, pixel) ? pixel : along - towards;
        }
    }
    // The loop works on local values and the point is written once, at the end, so linked views
    // see the result and not the places on the way. The line comes before the beam, as in
    // mouseMoveTo.
    if (index != point->indexEncoder())
        moveToIndexLine(*point, index);
    if (beam != point->focalLaw())
        point->moveToFocalLaw(beam);
    // The beam and the index are read back from the point rather than taken from the loop, so the
    // next step compares with what the point really holds.
    mMergedStepPixel = along;
    mMergedStepBeam = point->focalLaw();
    mMergedStepIndex = point->indexEncoder();
    return true;
}

void HViewCursor::stepAlongMoveAxis(bool forward)
{
    // Steps across when the cursor's own horizontal axis is the amplitude, and down the picture
    // otherwise.
    const int axis = moveProperties().horizontal.type() == enums::Axis::AMPLITUDE ? 1 : 2;
    moveByStep(forward ? 1 : -1, axis);
}

void HViewCursor::Maximize(int x, int y)
{
    try {
        param::Transaction guard;
        if (sessionCursor().pointQty.get().value() != 1)
            return;
    } catch (const Exception&) {
        return;
    }
    // Uses the path of a single dragged point, so the point gets the same treatment of line, beam
    // and frame as under the pointer. The Transaction above was for the check alone and is closed
    // by now.
    mouseMoveTo(11, x, y, 0);
}

void HViewCursor::horizontalLimits(float& min, float& max) const
{
    mView->horizontalLimits(min, max);
}

void HViewCursor::verticalLimits(float& min, float& max) const
{
    mView->verticalLimits(min, max);
}

QPoint HViewCursor::beamSampleToPixel(int value, int sample) const
{
    return mView->dataToPixel(value, sample);
}

void HViewCursor::pixelOfPosition(session::CursorPos* position, int& x, int& y)
{
    mView->cursorPosToPixel(position, x, y);
}

void HViewCursor::offsetHorizontal(session::Cursor* cursor, session::CursorPos* point, double amount)
{
    param::Transaction guard;
    const int type = int(cursor->cursorType.get().value());
    if (type == enums::CursorType::ANGULAR || type == enums::CursorType::ANGULAR_BOX) {
        config::Scan& scan = view::viewScan(mView->viewDataDims());
        // The two angular kinds move by beams. Where the exits run down X from the first beam to
        // the last, the sign turns, so that a positive amount goes the same way on the picture.
        const QVector<config::Scan::InterExitPoint> points = scan.interExitPointList.get();
        if (mView->viewDataDims().beamCount != 0 && !points.isEmpty() &&
            points.first().startPoint.x() > points.last().startPoint.x())
            amount = -amount;
    }
    // The last argument is off while the pointer drags: a move shorter than a step then leaves the
    // point on its cell instead of pushing it to the next. Steps by key leave it on.
    cursor->moveProperties().offsetHorizontal(point, amount, !mPointerMoving);
}

void HViewCursor::offsetVertical(session::Cursor* cursor, session::CursorPos* point, double amount)
{
    param::Transaction guard;
    cursor->moveProperties().offsetVertical(point, amount, !mPointerMoving);
}

// Applies to single-line cursors. The session's view models are searched for the one that names
// this cursor as its master, and the first match ends the search. The view is told after the
// Transaction has closed.
void HViewCursor::notifyMasterView()
{
    if (!mSingleLine)
        return;
    HView* master = nullptr;
    try {
        param::Transaction guard;
        for (param::Param* child : cursorSessionOf(*mView).views.children()) {
            auto* model = dynamic_cast<session::View2dData*>(child);
            if (model && model->masterCursor.get().value() == mName) {
                master = qobject_cast<HView*>(model->hview());
                break;
            }
        }
    } catch (const Exception&) {
        return;
    }
    if (master)
        master->masterCursorMoved();
}

int HViewCursor::indexLineCount() const
{
    param::Transaction guard;
    const config::EncodersConfig& encoders = view::viewFile(mView->viewDataDims()).config().encoders();
    if (int(encoders.setup.get().value()) != enums::Encoder::Setup::SCAN_AND_INDEX_AXES ||
        !(std::abs(encoders.indexAxis.step.get().value()) > 1e-9))
        return 0;
    // A raster recording has at least one line, even where the count reads 0, so 0 as a result
    // means that there is no index axis. The unsigned count is limited before the conversion:
    // 3000000000 gives 2147483647.
    return std::max(int(std::min<unsigned>(encoders.indexAxis.frameQty.get().value(), 2147483647u)), 1);
}

// Gives -1 without index lines and otherwise a line that exists: with 5 lines, a step number of 7
// gives 4 and one of -2 gives 0.
int HViewCursor::indexLineAt(double index) const
{
    param::Transaction guard;
    const int lines = indexLineCount();
    if (lines == 0)
        return -1;
    return std::clamp(view::viewFile(mView->viewDataDims()).config().encoders().indexAxis.stepAt(index), 0, lines - 1);
}

// On a recording the point goes to the line nearest the index, so a value between two lines is not
// kept as such. Without one the index is set as it is, with the scan position kept, and an
// unchanged index is not written.
void HViewCursor::moveToIndexLine(session::CursorPos& point, double index)
{
    param::Transaction guard;
    const int line = indexLineAt(index);
    // The line's frame and its position, which the views that read frames and those that place by position read.
    if (line >= 0 && view::viewFile(mView->viewDataDims()).config().analysis().get().value())
        point.moveToIndexFrame(line);
    else if (index != point.indexEncoder())
        point.setEncoderPosition(index, point.scanEncoder());
}

void HViewCursor::adjustIndexEncoderPos(session::CursorPos* point)
{
    try {
        param::Transaction guard;
        session::Cursor* cursor = point->myCursor();
        if (!cursor || !cursor->wasPositioned.get().value() || mApartFromLine)
            return;
        // The point's line is its index frame, which the bars name and the views read their frames from; its X
        // stays where its beam took it, beside the line's exits or beyond them. Only an index position that left
        // the line (set apart from the frame) goes back onto it.
        if (!view::viewFile(mView->viewDataDims()).config().analysis().get().value())
            return;
        const int lines = indexLineCount();
        if (lines == 0)
            return;
        const int frame = std::clamp(point->indexFrame(), 0, lines - 1);
        // Nothing is written while both agree. The peak functions call this for each result, and a
        // needless write would make them report a change each time.
        if (frame != point->indexFrame() || indexLineAt(point->indexEncoder()) != frame)
            point->moveToIndexFrame(frame);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("exception in adjustIndexEncoderPos: ") + e.message());
    }
}

// ---- Peaks

PeakRecord HViewCursor::peakRecord() const
{
    const std::lock_guard<std::mutex> locker(mPeakMutex);
    return mPeak;
}

PeakRecord HViewCursor::flankRecord() const
{
    const std::lock_guard<std::mutex> locker(mPeakMutex);
    return mFlank;
}

bool HViewCursor::isPeakPending() const
{
    const std::lock_guard<std::mutex> locker(mPeakMutex);
    return mPeakPending;
}

bool HViewCursor::isFlankPending() const
{
    const std::lock_guard<std::mutex> locker(mPeakMutex);
    return mFlankPending;
}

void HViewCursor::calculatePeaks(const datasource::SliceList& slices, const int& extractorType,
                                 const int& cumulatorType)
{
    // Peaks under a cursor exist for one point; other cursors are left to their own handling.
    if (mPointCount != 1 || slices.slices.isEmpty())
        return;
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (!cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        session::CursorPos* point = cursor.point[0u];
        const datasource::Slice* slice = nullptr;
        PeakResult result = PeakResult::NotFound;
        // With this cumulator the first slice stands for the whole range. For the others the
        // slices follow the scan frames from the view's first one: a point on frame 105 with a
        // first frame of 100 reads slice 5. A frame outside the slices leaves the pointer null,
        // and no peak is reported.
        if (cumulatorType == 2) {
            slice = &slices.slices.first();
        } else if (cumulatorType == 1 || cumulatorType == 3 || cumulatorType == 4) {
            const int index = point->scanFrame() - mView->viewDataDims().firstFrame;
            if (index >= 0 && index < slices.slices.size())
                slice = &slices.slices.at(index);
        } else {
            return;
        }
        if (slice) {
            switch (extractorType) {
            case 0:
            case 1:
            case 2:
                result = peakOfBeamSample(*slice, cursor, extractorType);
                break;
            case 3:
                result = peakOfZone(*slice, cursor);
                break;
            case 4:
                result = peakOfGatedZone(*slice, cursor);
                break;
            default:
                return;
            }
        }
        // A result that was not found is reported as such, so that an old peak does not stay on
        // display. Written has already stored its own, and Nothing means that this view type has
        // no such reading, so the last peak stays.
        if (result == PeakResult::NotFound)
            setPeakUT(false, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
    } catch (const abi::__forced_unwind&) {
        // glibc ends a cancelled thread by unwinding it with this exception and aborts the program
        // if a handler swallows it, so it has to pass before the general clause below.
        throw;
    } catch (...) {
        // A cursor or a scan that went meanwhile: nothing is reported this time.
    }
}

namespace {

// The usable 16-bit value of a cell; false for a cell outside the slice or a code above full scale.
bool cursorCellValue(const datasource::Slice& slice, qint64 cell, int& value)
{
    // The cell is checked as a signed 64-bit number before it is narrowed, as a negative or very
    // large one would otherwise wrap to a valid index. A code of 32752 is accepted and 32753 is
    // refused, with either sign.
    if (cell < 0 || cell >= qint64(slice.count()))
        return false;
    value = int(slice.at(quint32(cell)));
    return std::abs(value) <= cursorFullScale;
}

} // namespace

HViewCursor::PeakResult HViewCursor::peakOfBeamSample(const datasource::Slice& slice, session::Cursor& cursor,
                                                      int extractorType)
{
    session::CursorPos* point = cursor.point[0u];
    // Outside the scan area the sample index does not stand for a recorded place, so no cell is
    // read.
    if (!point->isInScanArea.get().value())
        return PeakResult::NotFound;
    qint64 cell = extractorType == 0 ? point->scanSampleIndexValue() : point->sample();
    try {
        // The slice starts at the drawing offset unless culling is on. A view without the option
        // is treated as not culled, so the offset is added in both ways through the catch.
        if (!view::viewModel(mView->viewDataDims()).options.iftCulling.get().value())
            cell += mView->drawingSampleOffset();
    } catch (const param::ChildNotFoundException&) {
        cell += mView->drawingSampleOffset();
    }
    int value = 0;
    if (!cursorCellValue(slice, cell, value))
        return PeakResult::NotFound;
    double z = point->scanCoordinate(2);
    if (extractorType == 2 && mView->hasReferenceGate()) {
        const datasource::SliceData& data = slice.payload();
        const config::Scan& scan = view::viewScan(mView->viewDataDims());
        // The slice's depth is its thickness over its samples per beam; without samples the point's depth stays.
        if (data.samplesPerBeam != 0)
            z = scan.rangePath.get().value() * double(data.thickness) / double(data.samplesPerBeam);
    }
    if (extractorType != 2 && dynamic_cast<const config::TOFD*>(&view::viewScan(mView->viewDataDims()))) {
        // Before the lateral wave every time has the depth 0: a TOFD point's peak stands at the point's own time.
        const int law = point->focalLaw();
        const double path = point->metalPath();
        const int sample = point->sample();
        // The position is worked out from the beam and the path, and the record keeps both, so
        // that updatePeakFlankPos can place the published peak in the same way later. The onPath
        // flag is what makes it choose the path over the sample.
        setPeakWith(
            false, true, nullptr, point->indexFrame(), point->scanFrame(), cursorAmplitudeOf(value), 0.0,
            [&](session::CursorPos* position) { position->calculateFromPath(law, path); },
            [&](PeakRecord& record) {
                record.physical = false;
                record.onPath = true;
                record.path = path;
                record.sample = sample;
                record.focalLaw = law;
            });
        return PeakResult::Written;
    }
    setPeakPhysical(false, true, nullptr, point->scanCoordinate(0), point->scanCoordinate(1), z, point->indexFrame(),
                    point->scanFrame(), cursorAmplitudeOf(value), 0.0);
    return PeakResult::Written;
}

HViewCursor::PeakResult HViewCursor::peakOfZone(const datasource::Slice& slice, session::Cursor& cursor)
{
    session::CursorPos* point = cursor.point[0u];
    const int type = mView->viewType();
    qint64 cell = 0;
    if (type == 14 || type == 16) {
        session::Cursor& master = view::viewMasterCursor(mView->viewDataDims());
        // The zone comes from the master cursor. Type 14 runs along X from point 0 to point 2,
        // type 16 along Z from point 0 to point 1. A master with fewer points has no zone yet.
        const unsigned endIndex = type == 14 ? 2u : 1u;
        if (master.pointQty.get().value() <= endIndex)
            return PeakResult::NotFound;
        const int axis = type == 14 ? 0 : 2;
        const double start = master.point[0u]->scanCoordinate(axis);
        const double end = master.point[endIndex]->scanCoordinate(axis);
        const double span = end - start;
        double x = point->scanCoordinate(axis);
        if (type == 14 && mView->viewDataDims().scanType == 1 && point->focalLaw() != -1) {
            const config::Scan& scan = view::viewScan(mView->viewDataDims());
            const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
            const int law = point->focalLaw();
            // A beam with an angle of 0 has one X over its whole length, so its exit is used
            // instead of the point's coordinate. The comparison allows for rounding.
            if (law >= 0 && law < exits.size() && math::fuzzyCompare(exits.at(law).angle, 0.0, 1e-9))
                x = exits.at(law).startPoint.x();
        }
        // A zone the user left flat along the view's axis is one line, which every cell of the view holds.
        if (span == 0.0) {
            cell = 0;
        } else if (start > x || x >= end || math::fuzzyCompare(x, end, 1e-9)) {
            return PeakResult::NotFound;
        } else if (mCursorType == enums::CursorType::CROSS_HAIR || point->standsOffItsBeam()) {
            // The crosshair, and a point at a place of its own (a cursor the pointer dragged), read the cell the
            // painter draws at its pixel across the stripes: the ruler's cell of its place lies a cell beside it at a
            // cell's edge, and on the top view of a straight beam its law's exit is not where it stands. The
            // extractor on a box's peak, on its beam's sample, keeps the cell the box found the peak in.
            int px = 0;
            int py = 0;
            pixelOfPosition(point, px, py);
            mView->mirrorPoint(px, py);
            // For orientations 0 and 1 the stripes are counted down the picture, for the others
            // across it, so the matching pixel coordinate is handed over. It has to be the
            // unmirrored one.
            cell = view::merged::cellAtPixel(mView->viewState(), mView->viewState().orientation <= 1 ? py : px);
            if (cell < 0)
                return PeakResult::NotFound;
        } else {
            // With a zone from 10 to 30, a resolution of 200 and x at 15 the cell is 50. The end
            // of the zone was refused above, as it would give cell 200, one past the last.
            cell = qint64(std::trunc((x - start) * mView->zoneResolution() / span));
        }
    } else if (type == 37 || type == 41) {
        // Comes first because the X below adds the point's index position, which has to be the one
        // of its line.
        adjustIndexEncoderPos(point);
        float min = 0.0f;
        float max = 0.0f;
        const cursor::MoveProperties& own = cursor.moveProperties();
        if (own.vertical.type() == enums::Axis::X)
            verticalLimits(min, max);
        else if (own.horizontal.type() == enums::Axis::X)
            horizontalLimits(min, max);
        else
            return PeakResult::NotFound; // no zone along X
        const double span = double(max) - double(min);
        // The picture's ruler runs over X and index together, so both are added before the
        // comparison with its limits. The upper limit is excluded.
        const double x = point->scanCoordinate(0) + point->indexEncoder();
        if (span == 0.0 || min > x || x >= max)
            return PeakResult::NotFound;
        const config::Scan& scan = view::viewScan(mView->viewDataDims());
        const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
        const int law = point->focalLaw();
        const int sample = point->sample();
        const int buckets = int(scan.bucketsPerBeam.get().value());
        // The point's sample has to exist on its beam for the bucket reading. This test also keeps
        // a bucket count of 0 out of the division below, as no sample is smaller than 0.
        if (point->standsOffItsBeam() || law < 0 || law >= exits.size() || sample < 0 || sample >= buckets) {
            // A point at a place of its own (the crosshair a pointer passes or clicks) reads what the picture draws
            // under it, whatever beam point lies nearest: the cell the painter shows at its pixel across the index.
            int px = 0;
            int py = 0;
            pixelOfPosition(point, px, py);
            mView->mirrorPoint(px, py);
            cell = view::merged::cellAtPixel(mView->viewState(), mView->viewState().orientation <= 1 ? py : px);
        } else {
            // A point on a beam's sample stands for that bucket, which the stripes hold by its middle's X: the cell
            // the cumulation put the line's stripe of that X in, where the box finds it (the ruler's cell of the X
            // lies up to a cell beside it, as the line's stripes are fewer than its cells).
            const config::Scan::InterExitPoint& beam = exits.at(law);
            // The X of the bucket's middle, hence the half: a beam from 10 to 20 with 100 buckets
            // puts sample 4 at 10.45. Its edge could fall into the neighbouring stripe.
            const double along =
                beam.startPoint.x() + (sample + 0.5) * (beam.stopPoint.x() - beam.startPoint.x()) / buckets;
            cell =
                view::merged::zoneCellOfX(mView->viewDataDims(), mView->zoneResolution(), point->indexEncoder(), along);
        }
        if (cell < 0)
            return PeakResult::NotFound;
    } else {
        return PeakResult::Nothing;
    }
    // A slice without samples is a frame the line did not record, or one the file lost: no peak, as the view says.
    if (slice.count() == 0)
        return PeakResult::NotFound;
    const datasource::SliceData& data = slice.payload();
    if (data.sourceBuckets.isEmpty()) {
        HLogger::error(QStringLiteral("Slice does not contain thirdAxisPosXZ data in HViewCursor::calculatePeaks..."));
        return PeakResult::NotFound;
    }
    int value = 0;
    // The table of source buckets may be shorter than the samples, so the cell is checked against
    // both.
    if (!cursorCellValue(slice, cell, value) || cell >= data.sourceBuckets.size())
        return PeakResult::NotFound;
    const unsigned samplesPerBeam = view::viewScan(mView->viewDataDims()).bucketsPerBeam.get().value();
    // A scan without samples has no beam to find the peak in.
    if (samplesPerBeam == 0)
        return PeakResult::NotFound;
    const unsigned p = unsigned(data.sourceBuckets.at(int(cell)));
    // A merged cell holds the loudest of the lines over it, maybe a neighbour's: the peak names the line it came from.
    int line = point->indexFrame();
    if ((type == 37 || type == 41) && cell < data.indexSteps.size())
        line = data.indexSteps.at(int(cell));
    // The table holds one running number per cell, beam after beam: with 200 samples per beam,
    // 1234 is sample 34 of beam 6. The peak thus lies where the amplitude came from, not where the
    // cursor stands.
    setPeakUT(false, true, nullptr, int(p % samplesPerBeam), int(p / samplesPerBeam), line, point->scanFrame(),
              cursorAmplitudeOf(value), 0.0);
    return PeakResult::Written;
}

// Reads the amplitude between two gates for the point's beam and takes the depth from the distance
// of the gates' positions. The cell is the beam's on most views; type 36 has lines of beams and
// asks the view for it.
HViewCursor::PeakResult HViewCursor::peakOfGatedZone(const datasource::Slice& slice, session::Cursor& cursor)
{
    session::CursorPos* point = cursor.point[0u];
    const datasource::SliceData& data = slice.payload();
    const int type = mView->viewType();
    const int law = point->focalLaw();
    const config::Scan& scan = view::viewScan(mView->viewDataDims());
    // A slice without samples is a frame the line did not record, or one the file lost: no peak, as the view says.
    const bool noFrame = slice.count() == 0;
    qint64 cell = law;
    if (type == 36) {
        adjustIndexEncoderPos(point);
        if (noFrame)
            return PeakResult::NotFound;
        if (data.referenceGatePositions.isEmpty() || data.dataGatePositions.isEmpty() || data.sourceBuckets.isEmpty()) {
            HLogger::error(QStringLiteral(
                "Slice does not contain reference or data gate positions in HViewCursor::calculatePeaks..."));
            return PeakResult::NotFound;
        }
        if (law == -1)
            return PeakResult::NotFound;
        // The cell the picture draws the cursor on: its beam's of its line, as the cumulator placed the line and
        // the extractor spread its beams, not where the beam's exit lies across the index.
        cell = mView->beamCellOfLine(point->indexEncoder(), law);
        if (cell < 0)
            return PeakResult::NotFound;
    } else {
        if (law == -1)
            return PeakResult::NotFound;
        try {
            const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
            // Where the exits run down X the cells run against the beam numbers: with 64 beams,
            // beam 0 is read from cell 63.
            if (!exits.isEmpty() && exits.first().startPoint.x() > exits.last().startPoint.x())
                cell = qint64(mView->viewDataDims().beamCount) - 1 - law;
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("exception in calculatePeaks: ") + e.message());
            cell = law;
        }
        if (noFrame)
            return PeakResult::NotFound;
        if (data.referenceGatePositions.isEmpty() || data.dataGatePositions.isEmpty()) {
            HLogger::error(QStringLiteral(
                "Slice does not contain reference or data gate positions in HViewCursor::calculatePeaks..."));
            return PeakResult::NotFound;
        }
    }
    int value = 0;
    if (!cursorCellValue(slice, cell, value) || cell >= data.referenceGatePositions.size() ||
        cell >= data.dataGatePositions.size())
        return PeakResult::NotFound;
    // The distance from the reference gate to the data gate in samples, signed. Without a
    // reference cursor it goes on as the peak's sample.
    const int d = data.dataGatePositions.at(int(cell)) - data.referenceGatePositions.at(int(cell));
    const double amplitude = cursorAmplitudeOf(value);
    if (view::viewModel(mView->viewDataDims()).referenceCursor.isDefault()) {
        setPeakUT(false, true, nullptr, d, law, point->indexFrame(), point->scanFrame(), amplitude, 0.0);
        return PeakResult::Written;
    }
    const unsigned samplesPerBeam = scan.bucketsPerBeam.get().value();
    const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
    if (samplesPerBeam == 0 || law < 0 || law >= exits.size())
        return PeakResult::NotFound;
    // The share of the beam's length that the distance covers: 50 of 200 samples is 0.25. The sign
    // is dropped, so it does not matter which gate comes first.
    const double f = std::abs(d) / double(samplesPerBeam);
    const math::Point3d& a = exits.at(law).startPoint;
    const math::Point3d& b = exits.at(law).stopPoint;
    double x = (b.x() - a.x()) * f;
    double y = (b.y() - a.y()) * f;
    double z = (b.z() - a.z()) * f;
    if (type == 36) {
        // This view puts the peak at the transmitting exit point of the beam, with the depth read
        // along the beam. A beam number past the end of the law list has no such point.
        const auto laws = scan.focalLawList.get();
        if (law >= laws.size())
            return PeakResult::NotFound;
        x = laws.at(law).tx.exitPoint.x();
        y = laws.at(law).tx.exitPoint.y();
        z = a.z() + (b.z() - a.z()) * f;
    }
    setPeakPhysical(false, true, nullptr, x, y, z, point->indexFrame(), point->scanFrame(), amplitude, 0.0);
    return PeakResult::Written;
}

namespace {

// A peak's place on the frames that gave it, as the bars count them: its index and scan frames, and their
// positions in mm as the rulers show them (the first frame's position onward; a recording of one line keeps the
// index axis's start).
void placeOnFrames(session::CursorPos& position, const config::EncodersConfig& encoders, int indexFrame, int scanFrame)
{
    position.setIndexFrame(indexFrame);
    position.setScanFrame(scanFrame);
    const config::EncodersConfig::Encoder& index = encoders.indexAxis;
    const config::EncodersConfig::Encoder& scan = encoders.scanAxis;
    const bool raster = int(encoders.setup.get().value()) == enums::Encoder::Setup::SCAN_AND_INDEX_AXES;
    const double indexFirst = raster ? index.firstFramePos.get().value() : index.start.get().value();
    const double scanFirst = encoders.setup.isEncoded() ? scan.firstFramePos.get().value() : scan.start.get().value();
    // The places are counted from the first position in steps: a first position of 50 and a step
    // of 2 put frame 3 at 56.
    position.setEncoderPosition(indexFirst + indexFrame * index.step.get().value(),
                                scanFirst + scanFrame * scan.step.get().value());
}

// The position a result goes to: the target, else the cursor's raw peak or its gate's raw flank.
session::CursorPos* cursorRawPosition(session::Cursor& cursor, bool isFlank, session::CursorPos* target)
{
    // An explicit target wins over the cursor's own positions. A flank belongs to a gate, so
    // asking another kind of cursor for one throws instead of returning null.
    if (target)
        return target;
    if (!isFlank)
        return &cursor.rawPeak;
    auto* gate = dynamic_cast<session::Gate*>(&cursor);
    if (!gate)
        throw param::ChildNotFoundException(cursor.objectName() + QStringLiteral(" has no flank"));
    return &gate->rawFlank;
}

// A new result replaces the pending one unless a found peak is pending and the new one is weaker or not found; a
// flank replaces it unless a found flank is pending and the new one is not found. The record and its flag change
// together under the peak mutex, so a publication never reads half a result.
template <typename Fill>
void storePendingResult(std::mutex& mutex, PeakRecord& record, bool& pending, bool isFlank, bool found,
                        double amplitude, double refAmplitude, Fill fill)
{
    const std::lock_guard<std::mutex> locker(mutex);
    // With a found peak of 80 pending, 60 is passed over, while -85 or another 80 replaces it.
    // With nothing pending a weak or lost result is taken too, so that a peak can also go away. A
    // found flank is taken whatever its amplitude.
    const bool take =
        isFlank ? (!pending || found) : (!pending || (found && std::fabs(amplitude) >= std::fabs(record.amplitude)));
    if (take) {
        record.found = found;
        fill(record);
        record.amplitude = amplitude;
        // Zero means that no reference amplitude was given, and the record keeps the one it has.
        if (refAmplitude != 0.0)
            record.refAmplitude = refAmplitude;
    }
    pending = true;
}

} // namespace

// The two callables describe the same place twice: the first writes it to the raw position now,
// the second notes it in the record, so that updatePeakFlankPos can write it to the published
// position later. They have to agree, or the raw and the published peak would differ.
template <typename Place, typename Fill>
void HViewCursor::setPeakWith(bool isFlank, bool found, session::CursorPos* target, int indexFrame, int scanFrame,
                              double amplitude, double refAmplitude, Place place, Fill fill)
{
    {
        param::Transaction guard;
        try {
            session::CursorPos* position = cursorRawPosition(sessionCursor(), isFlank, target);
            // A lost result normally goes to the origin. For a cursor that loses on its beam it is
            // placed like a found one, and updateRawPeak then marks it invalid.
            if (found || losesOnItsBeam())
                place(position);
            else
                position->calculateFromPhysPos(0.0, 0.0, 0.0);
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Can't update raw Peak in paramsys: ") + e.message());
        }
    }
    // A result for a position the caller supplied is no result of this cursor, so it does not
    // enter the record.
    if (!target) {
        storePendingResult(mPeakMutex, isFlank ? mFlank : mPeak, isFlank ? mFlankPending : mPeakPending, isFlank, found,
                           amplitude, refAmplitude, [&](PeakRecord& record) {
                               fill(record);
                               record.indexFrame = indexFrame;
                               record.scanFrame = scanFrame;
                           });
    }
    // Comes last: it may publish at once, and the record has to be complete by then. It also adds
    // the frames and the amplitude, which the placing leaves out.
    updateRawPeak(isFlank, found, target, indexFrame, scanFrame, amplitude, refAmplitude);
}

void HViewCursor::setPeakUT(const bool& isFlank, const bool& found, session::CursorPos* target, const int& sample,
                            const int& focalLaw, const int& indexFrame, const int& scanFrame, const double& amplitude,
                            const double& refAmplitude)
{
    setPeakWith(
        isFlank, found, target, indexFrame, scanFrame, amplitude, refAmplitude,
        [&](session::CursorPos* position) { position->calculateFromUTPos(sample, focalLaw); },
        [&](PeakRecord& record) {
            // The record is used again from one result to the next, so both flags are written
            // here. A flag left from an earlier result would make the publication read the wrong
            // fields.
            record.physical = false;
            record.onPath = false;
            record.sample = sample;
            record.focalLaw = focalLaw;
        });
}

void HViewCursor::setPeakPhysical(const bool& isFlank, const bool& found, session::CursorPos* target, const double& x,
                                  const double& y, const double& z, const int& indexFrame, const int& scanFrame,
                                  const double& amplitude, const double& refAmplitude)
{
    setPeakWith(
        isFlank, found, target, indexFrame, scanFrame, amplitude, refAmplitude,
        [&](session::CursorPos* position) { position->calculateFromPhysPos(x, y, z); },
        [&](PeakRecord& record) {
            // The coordinates are stored beside the flag that selects them; the sample and the
            // beam of an earlier result stay in the record but are not read for a physical one.
            record.physical = true;
            record.onPath = false;
            record.x = x;
            record.y = y;
            record.z = z;
        });
}

// Feeds a stored record through the same steps as a fresh result, so the raw position, the pending
// state and the publication follow the same rules.
void HViewCursor::setPeak(const bool& isFlank, session::CursorPos* target, const PeakRecord& record)
{
    if (record.physical)
        setPeakPhysical(isFlank, record.found, target, record.x, record.y, record.z, record.indexFrame,
                        record.scanFrame, record.amplitude, record.refAmplitude);
    else
        setPeakUT(isFlank, record.found, target, record.sample, record.focalLaw, record.indexFrame, record.scanFrame,
                  record.amplitude, record.refAmplitude);
}

void HViewCursor::updateRawPeak(const bool& isFlank, const bool& found, session::CursorPos* target,
                                const int& indexFrame, const int& scanFrame, const double& amplitude,
                                const double& refAmplitude)
{
    bool publishNow = false;
    {
        param::Transaction guard;
        try {
            config::File& file = view::viewFile(mView->viewDataDims());
            const config::EncodersConfig& encoders = file.config().encoders();
            session::Cursor& cursor = sessionCursor();
            session::CursorPos* position = cursorRawPosition(cursor, isFlank, target);
            if (!isFlank)
                cursor.rawPeakFound.setValue(BaseType<bool>(found));
            placeOnFrames(*position, encoders, indexFrame, scanFrame);
            // A lost result keeps its frames, which tell where the search was made, but has no
            // amplitude and is invalid, so its labels show no value.
            if (found) {
                position->amplitudeLeaf().setValue(datatype::Amplitude(amplitude));
            } else {
                position->amplitudeLeaf().setValue(datatype::Amplitude(0.0));
                position->invalidate();
            }
            if (!isFlank)
                cursor.rawPeak.refAmplitude.setValue(datatype::Percent(found ? refAmplitude : 0.0));
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Can't update raw Peak in paramsys: ") + e.message());
        }
    }
    {
        const std::lock_guard<std::mutex> locker(mPeakMutex);
        (isFlank ? mFlankPending : mPeakPending) = true;
    }
    try {
        param::Transaction guard;
        const config::Config& config = view::viewFile(mView->viewDataDims()).config();
        // In these states the result is published straight away; in the others it waits for the
        // timer, so that fast data does not write the parameters with each result. A failed lookup
        // also leaves it to the timer.
        publishNow = int(config.userState().get().value()) == 2 || config.analysis().get().value();
    } catch (const Exception&) {
        publishNow = false;
    }
    // Called after the lock and the Transaction above are closed, since updatePeakFlankPos locks
    // the same mutex, which a thread must not lock twice.
    if (publishNow)
        updatePeakFlankPos();
}

void HViewCursor::updatePeakFlankPos()
{
    // The records are taken under the parameter lock that their publication holds: the timer's publication and the
    // rendering thread's own are then one after the other, and an older result never lands over a newer one.
    param::Transaction published;
    PeakRecord peak;
    PeakRecord flank;
    bool publishPeak = false;
    bool publishFlank = false;
    {
        const std::lock_guard<std::mutex> locker(mPeakMutex);
        publishPeak = mPeakPending;
        publishFlank = mFlankPending;
        // The flags are cleared under the same lock as the copies are made. A result that comes in
        // while these are being written sets its flag again and is published the next time,
        // instead of being lost. The mutex is free during the slow writes below.
        mPeakPending = false;
        mFlankPending = false;
        peak = mPeak;
        flank = mFlank;
    }
    const auto write = [this](session::CursorPos& position, const PeakRecord& record) {
        const config::EncodersConfig& encoders = view::viewFile(mView->viewDataDims()).config().encoders();
        placeOnFrames(position, encoders, record.indexFrame, record.scanFrame);
        if (record.found) {
            // The path is asked first: such a record is not physical either, and would otherwise
            // be placed by its sample.
            if (record.onPath)
                position.calculateFromPath(record.focalLaw, record.path);
            else if (record.physical)
                position.calculateFromPhysPos(record.x, record.y, record.z);
            else
                position.calculateFromUTPos(record.sample, record.focalLaw);
            position.amplitudeLeaf().setValue(datatype::Amplitude(record.amplitude));
        } else {
            // The counterpart of the choice in setPeakWith: a cursor that loses on its beam keeps
            // its beam and sample, unless the record is physical, and the others go to the origin.
            // The position is invalid in both cases.
            if (!record.physical && losesOnItsBeam())
                position.calculateFromUTPos(record.sample, record.focalLaw);
            else
                position.calculateFromPhysPos(0.0, 0.0, 0.0);
            position.amplitudeLeaf().setValue(datatype::Amplitude(0.0));
            position.invalidate();
        }
    };
    if (publishPeak) {
        try {
            param::Transaction guard;
            session::Cursor& cursor = sessionCursor();
            // The flank's record counts even when it is not pending, so a gate whose peak was lost
            // but whose flank stands still reads as found.
            cursor.peakFound.setValue(BaseType<bool>(peak.found || flank.found));
            write(cursor.peak, peak);
            cursor.peak.refAmplitude.setValue(datatype::Percent(peak.found ? peak.refAmplitude : 0.0));
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Can't update Peak in paramsys: ") + e.message());
        } catch (...) {
            HLogger::error(QStringLiteral("Can't update Peak in paramsys, unknown exception"));
        }
    }
    if (publishFlank) {
        try {
            param::Transaction guard;
            auto* gate = dynamic_cast<session::Gate*>(&sessionCursor());
            // A pending flank on another kind of cursor has no place to go. The exception ends in
            // a clause below and is logged, and the peak above is already written.
            if (!gate)
                throw std::runtime_error("not a gate");
            write(gate->flank, flank);
            // Found is the peak's or the flank's: a flank that goes after its peak was published goes from it too.
            gate->peakFound.setValue(BaseType<bool>(peak.found || flank.found));
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Can't update Flank in paramsys: ") + e.message());
        } catch (...) {
            HLogger::error(QStringLiteral("Can't update Flank in paramsys, unknown exception"));
        }
    }
}

// ---- Measurement lists

namespace {

using namespace view::measurement;

// The kinds that get distance readings to one another in addPairMeasurements. Their labels also
// carry the peak's mark, which other cursors of one point leave out.
bool cursorIsPointKind(int type)
{
    return type == enums::CursorType::CARTESIAN || type == enums::CursorType::HYPERBOLIC ||
           type == enums::CursorType::CARTESIAN_EXTRACTOR;
}

} // namespace

QList<param::Param*> HViewCursor::measurementLeaves() const
{
    QList<param::Param*> leaves;
    // A leaf destroyed by others shows as null here and is passed over, so the result may be
    // shorter than the list.
    for (const QPointer<param::Param>& leaf : mMeasurementLeaves) {
        if (leaf)
            leaves.append(leaf.data());
    }
    return leaves;
}

void HViewCursor::rebuildMeasurementList()
{
    // The old leaves go first, because the new ones are made under the same keys in the pool when
    // the short name has not changed.
    removeMeasurementLeaves();
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        config::File::MeasurementsPool& pool = view::viewFile(mView->viewDataDims()).measurementsPool();
        const QString s = cursor.shortName.get().value();
        const int type = int(cursor.cursorType.get().value());
        // The mark tells the peak's reading from that of a point: a cursor "C1" of a point kind is
        // labelled "C1 ^ %FSH", and one of another kind with a single point "A1 %FSH".
        const QString p =
            cursor.pointQty.get().value() == 1 && !cursorIsPointKind(type) ? QString() : QStringLiteral(" ^");
        const int viewType = mView->viewType();
        session::Peak& peak = cursor.peak;
        // Without an echo the peak's leaves keep a zero or the last echo's numbers: the readings say "--".
        param::Leaf& found = cursor.peakFound;
        pool.beginModifyChildren();
        try {
            if (viewType != 6 && !(viewType >= 18 && viewType <= 23))
                mMeasurementLeaves.append(publishEchoReading<datatype::Amplitude>(
                    pool, s + QStringLiteral("peakAmp"), s + p + QStringLiteral(" %FSH"), peak.amplitudeLeaf(), found));
            if (mCursorType == enums::CursorType::GATE || mCursorType == enums::CursorType::DAC_CURSOR ||
                mCursorType == enums::CursorType::DGS_CURSOR) {
                mMeasurementLeaves.append(publishEchoReading<datatype::Percent>(
                    pool, s + QStringLiteral("peakAmpRef"), s + p + QStringLiteral(" %REF"), peak.refAmplitude, found));
                mMeasurementLeaves.append(publishEchoReading<datatype::Gain>(
                    pool, s + QStringLiteral("peakAmpRefDb"), s + p + QStringLiteral(" dB REF"), peak.refDb, found));
            }
            // An angular cursor reads where it stands, as its info-bar lines and the report do: its peak lies on
            // the nearest sample of the beam, a sample's length off. Its point always has a reading.
            const bool atPoint = mCursorType == enums::CursorType::ANGULAR && cursor.pointQty.get().value() > 0;
            session::CursorPos& at = atPoint ? *cursor.point[0u] : peak;
            // The first argument carries a type and no value: std::common_type of one type is an
            // empty object whose member names it, which lets one lambda publish leaves of
            // different types. At the cursor's point a plain reference is enough, while a peak's
            // reading also depends on the found flag.
            const auto position = [&](auto tag, const QString& key, const QString& symbol, param::Leaf& leaf) {
                using T = typename decltype(tag)::type;
                const QString name = s + key;
                const QString label = s + p + QLatin1Char(' ') + symbol;
                mMeasurementLeaves.append(atPoint ? publishReference<T>(pool, name, label, leaf)
                                                  : publishEchoReading<T>(pool, name, label, leaf, found));
            };
            position(std::common_type<datatype::Position>(), QStringLiteral("peakDepthNonCorr"), depthSymbol,
                     at.userCoordinateLeaf(2));
            position(std::common_type<BaseType<QString>>(), QStringLiteral("peakDepthCorr"), correctedDepthSymbol,
                     at.trueDepthString);
            position(std::common_type<datatype::TravelLength>(), QStringLiteral("peakMP"), pathSymbol,
                     at.metalPathLeaf());
            position(std::common_type<datatype::Position>(), QStringLiteral("peakSurface"), surfaceSymbol,
                     at.userCoordinateLeaf(0));
        } catch (...) {
            // The begin call above needs its end on this way out too; the exception then goes on
            // to the outer clause, which logs it.
            pool.endModifyChildren();
            throw;
        }
        pool.endModifyChildren();
        // Opens its own begin and end pair on the same pool, so it runs after this one is closed.
        // The sorting follows, when both groups are in.
        addPairMeasurements();
        pool.sortChildren();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Can't create measures for cursor: ") + e.message());
    }
}

// Adds the readings between this cursor and others of the same owner view: gates with gates, and
// point kinds with point kinds. Other types get none.
void HViewCursor::addPairMeasurements()
{
    try {
        param::Transaction guard;
        session::Cursor& self = sessionCursor();
        session::Session& session = cursorSessionOf(*mView);
        const QString owner = self.ownerView.get().value();
        if (mCursorType == enums::CursorType::GATE) {
            auto& gate = dynamic_cast<session::Gate&>(self);
            config::File::MeasurementsPool& pool = view::viewFile(mView->viewDataDims()).measurementsPool();
            pool.beginModifyChildren();
            try {
                for (param::Param* child : session.cursors.children()) {
                    auto* other = dynamic_cast<session::Gate*>(child);
                    if (!other || int(other->cursorType.get().value()) != enums::CursorType::GATE ||
                        other->ownerView.get().value() != owner || other->objectName() == mName)
                        continue;
                    const QString mine = gate.shortName.get().value();
                    const QString theirs = other->shortName.get().value();
                    // The order by short name gives a pair one key, whichever of the two is being
                    // rebuilt. It is an order of text, so "G10" comes before "G2" and the pair is
                    // called "G10-G2".
                    const bool mineFirst = QString::compare(mine, theirs) < 0;
                    session::Gate& a = mineFirst ? gate : *other;
                    session::Gate& b = mineFirst ? *other : gate;
                    const QString k = a.shortName.get().value() + QLatin1Char('-') + b.shortName.get().value();
                    const QString peak = QStringLiteral(" ^ ");
                    const QString flank = QStringLiteral(" / ");
                    mMeasurementLeaves.append(publishEchoDistance<datatype::Amplitude>(
                        pool, k + QStringLiteral("peakAmp"), k + QStringLiteral(" ^ %"), a.peak.amplitudeLeaf(),
                        b.peak.amplitudeLeaf(), &a.peakFound, &b.peakFound));
                    mMeasurementLeaves.append(publishEchoDistance<datatype::Position>(
                        pool, k + QStringLiteral("peakDepthNonCorr"), k + peak + depthSymbol,
                        a.peak.userCoordinateLeaf(2), b.peak.userCoordinateLeaf(2), &a.peakFound, &b.peakFound));
                    mMeasurementLeaves.append(publishEchoDistance<datatype::Position>(
                        pool, k + QStringLiteral("peakDepthCorr"), k + peak + correctedDepthSymbol,
                        a.peak.trueDepthValue, b.peak.trueDepthValue, &a.peakFound, &b.peakFound));
                    mMeasurementLeaves.append(publishEchoDistance<datatype::TravelLength>(
                        pool, k + QStringLiteral("peakMP"), k + peak + pathSymbol, a.peak.metalPathLeaf(),
                        b.peak.metalPathLeaf(), &a.peakFound, &b.peakFound));
                    mMeasurementLeaves.append(publishEchoDistance<datatype::Position>(
                        pool, k + QStringLiteral("peakSurface"), k + peak + surfaceSymbol, a.peak.userCoordinateLeaf(0),
                        b.peak.userCoordinateLeaf(0), &a.peakFound, &b.peakFound));
                    // The flank's readings use the same found flags as the peak's, since
                    // updatePeakFlankPos sets that flag when either of the two was found.
                    mMeasurementLeaves.append(publishEchoDistance<datatype::Position>(
                        pool, k + QStringLiteral("flankDepthNonCorr"), k + flank + depthSymbol,
                        a.flank.userCoordinateLeaf(2), b.flank.userCoordinateLeaf(2), &a.peakFound, &b.peakFound));
                    mMeasurementLeaves.append(publishEchoDistance<datatype::Position>(
                        pool, k + QStringLiteral("flankDepthCorr"), k + flank + correctedDepthSymbol,
                        a.flank.trueDepthValue, b.flank.trueDepthValue, &a.peakFound, &b.peakFound));
                    mMeasurementLeaves.append(publishEchoDistance<datatype::TravelLength>(
                        pool, k + QStringLiteral("flankMP"), k + flank + pathSymbol, a.flank.metalPathLeaf(),
                        b.flank.metalPathLeaf(), &a.peakFound, &b.peakFound));
                    mMeasurementLeaves.append(publishEchoDistance<datatype::Position>(
                        pool, k + QStringLiteral("flankSurface"), k + flank + surfaceSymbol,
                        a.flank.userCoordinateLeaf(0), b.flank.userCoordinateLeaf(0), &a.peakFound, &b.peakFound));
                }
            } catch (...) {
                pool.endModifyChildren();
                throw;
            }
            pool.endModifyChildren();
        } else if (cursorIsPointKind(mCursorType)) {
            if (self.pointQty.get().value() == 0)
                return;
            const cursor::MoveProperties& own = self.moveProperties();
            for (param::Param* child : session.cursors.children()) {
                auto* other = dynamic_cast<session::Cursor*>(child);
                if (!other || !cursorIsPointKind(int(other->cursorType.get().value())) ||
                    other->ownerView.get().value() != owner || other->objectName() == mName ||
                    other->pointQty.get().value() == 0)
                    continue;
                // One distance for each of the cursor's own axes. Where both are of the same kind,
                // the second call finds the key in the pool and adds nothing.
                addMeasurementDiff(own.horizontal.type(), self.point[0u], other->point[0u]);
                addMeasurementDiff(own.vertical.type(), self.point[0u], other->point[0u]);
            }
        }
    } catch (...) {
        // A pair that cannot be read gets no readings.
    }
}

void HViewCursor::addMeasurementDiff(const enums::Axis::E& kind, session::CursorPos* first, session::CursorPos* second)
{
    try {
        param::Transaction guard;
        config::File::MeasurementsPool& pool = view::viewFile(mView->viewDataDims()).measurementsPool();
        session::Cursor* firstCursor = first->myCursor();
        session::Cursor* secondCursor = second->myCursor();
        if (!firstCursor || !secondCursor)
            throw param::ChildNotFoundException(QStringLiteral("a position without cursor"));
        // Orders the names in the key and the label, so that the pair is the same reading from
        // either side.
        const bool firstIsA =
            QString::compare(firstCursor->shortName.get().value(), secondCursor->shortName.get().value()) < 0;
        session::CursorPos* a = firstIsA ? first : second;
        session::CursorPos* b = firstIsA ? second : first;
        const auto parts = [](session::CursorPos* position, QString& key, QString& label) {
            key = position->myCursor()->shortName.get().value();
            label = key;
            // An index of -1 marks a peak or a flank instead of a numbered point. The key then
            // gets a word and the label a sign: a peak of "G1" gives "G1peak" and "G1^".
            if (position->pointIndex() == -1) {
                const bool peak = dynamic_cast<session::Peak*>(position) != nullptr;
                key += peak ? QStringLiteral("peak") : QStringLiteral("flank");
                label += peak ? QStringLiteral("^") : QStringLiteral("/");
            }
        };
        QString keyA;
        QString labelA;
        QString keyB;
        QString labelB;
        parts(a, keyA, labelA);
        parts(b, keyB, labelB);
        const QString k = keyA + QLatin1Char('-') + keyB;
        const QString l = labelA + QLatin1Char('-') + labelB;
        // A peak or flank has a reading only while its cursor found an echo; a cursor's point always has one.
        const auto echoFlag = [](session::CursorPos* position) -> param::Leaf* {
            return position->pointIndex() == -1 ? &position->myCursor()->peakFound : nullptr;
        };
        pool.beginModifyChildren();
        try {
            const auto publish = [&](const QString& key, const QString& suffix, auto tag,
                                     const std::function<param::Leaf&(session::CursorPos*)>& leafOf) {
                using T = typename decltype(tag)::type;
                // The pair may have been published already, from the other cursor or for the other
                // axis. Leaving it keeps the key single and the leaf in the list of the cursor
                // that made it.
                if (pool.findChild(k + key))
                    return;
                mMeasurementLeaves.append(publishEchoDistance<T>(pool, k + key, l + suffix, leafOf(second),
                                                                 leafOf(first), echoFlag(second), echoFlag(first)));
            };
            const QString dist = QStringLiteral(" Dist ");
            switch (kind) {
            case enums::Axis::X:
                publish(QStringLiteral("distSurface"), dist + surfaceSymbol, std::common_type<datatype::Position>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->userCoordinateLeaf(0); });
                break;
            case enums::Axis::Y:
                publish(QStringLiteral("distY"), QStringLiteral(" Dist Y"), std::common_type<datatype::Position>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->userCoordinateLeaf(1); });
                break;
            case enums::Axis::Z:
                publish(QStringLiteral("distDepthNonCorr"), dist + depthSymbol, std::common_type<datatype::Position>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->userCoordinateLeaf(2); });
                publish(QStringLiteral("distDepthCorr"), dist + correctedDepthSymbol,
                        std::common_type<datatype::Position>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->trueDepthValue; });
                break;
            case enums::Axis::FOCAL_LAW:
                publish(QStringLiteral("distFL"), QStringLiteral(" Dist FL"),
                        std::common_type<datatype::IntegerIndex>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->focalLawLeaf(); });
                break;
            case enums::Axis::METAL_PATH:
                publish(QStringLiteral("distMP"), dist + pathSymbol, std::common_type<datatype::TravelLength>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->metalPathLeaf(); });
                break;
            case enums::Axis::AMPLITUDE:
                publish(QStringLiteral("distAmp"), QStringLiteral(" Dist %"), std::common_type<datatype::Amplitude>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->amplitudeLeaf(); });
                break;
            // The frame axis shares the scan's reading, so a cursor moving by frames gives its
            // distance as a scan position.
            case enums::Axis::SCAN_ENCODER:
            case enums::Axis::FRAME:
                publish(QStringLiteral("distScan"), QStringLiteral(" Dist Scan"),
                        std::common_type<datatype::Position>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->scanEncoderUser; });
                break;
            case enums::Axis::INDEX_ENCODER:
                publish(QStringLiteral("distIndex"), QStringLiteral(" Dist Index"),
                        std::common_type<datatype::Position>(),
                        [](session::CursorPos* p) -> param::Leaf& { return p->indexEncoderUser; });
                break;
            // An axis without a reading adds no leaf; the pool is still closed properly below.
            default:
                HLogger::fatal(QStringLiteral("Unhandled axis in SquareBox constructor"));
                break;
            }
        } catch (...) {
            // As in the rebuild of the list, the pool's modification is ended before the exception
            // goes on.
            pool.endModifyChildren();
            throw;
        }
        pool.endModifyChildren();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("addMeasurementDiff: ") + e.message());
    }
}

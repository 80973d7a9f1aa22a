#pragma once

#include <QFrame>
#include <QList>
#include <QSize>
#include <QWidget>

class HViewTag;
class QGridLayout;
class QHBoxLayout;

// The measurement tags of a view frame: header tags, the calibration indicators and one group per cursor, placed in
// rows above the view or in the corners a sectorial image leaves empty. Transparent for the mouse: the view under
// it keeps all input.
class HViewInfoBar : public QWidget
{
    Q_OBJECT

public:
    explicit HViewInfoBar(QWidget* parent);
    ~HViewInfoBar() override;

    // Each tag becomes a hidden child of the bar until the next layout shows it.
    void addHeaderTag(HViewTag* tag);
    void addIndicatorTag(HViewTag* tag);
    void addTagGroup(QList<HViewTag*> group);
    // Deletes the group tags; header and indicator tags stay.
    void clearTags();

    int layoutMode() const { return mLayoutMode; }
    // The layout mode for a bar of this width; the height is not used.
    int evaluateScanProportion(int width, int height, int cellWidth);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

    // The mode of a sectorial or linear image of this path span and these first and last beam angles (degrees),
    // by the corners its beams leave empty.
    static int fanLayoutMode(double span, double startAngle, double stopAngle);
    // Replaces a mode by its left-right mirror image and returns the old one.
    static int mirroredLayoutMode(int& mode);

public Q_SLOTS:
    void createLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TagCell
    {
        int width = 0;
        int height = 0;
        int longest = 0;
    };

    TagCell measureTags() const;
    int indicatorStripWidth() const;
    int nonEmptyGroupCount() const;
    void takeTagsOut();
    void placeIndicatorStrip(int row);
    void placeHeaderTags(int row, int& column);
    void placeTagGroups(int row, int column, int cellWidth, int cellHeight, int longest);
    void place(HViewTag* tag, int row, int column, int columnSpan, Qt::Alignment alignment);

    QGridLayout* mLayout = nullptr;
    int mLayoutMode = 0;
    QFrame mIndicatorStrip;
    QHBoxLayout* mIndicatorLayout = nullptr;
    QList<HViewTag*> mHeaderTags;
    QList<HViewTag*> mIndicatorTags;
    QList<QList<HViewTag*>> mTagGroups;
    bool mLayoutPending = true;
    // A tag shown by a pass can resize the frame, which rebuilds the tags and lays them out at once: the pass
    // that was running then stops, and the tags it held are deleted later, not under its feet.
    int mPlacingDepth = 0;
    quint64 mTagGeneration = 0;
};

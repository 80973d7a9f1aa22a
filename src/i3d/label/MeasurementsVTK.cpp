/*
 * Builds the value and text labels of a 3D object and keeps them in step with the moves applied to
 * it. A setter writes the text first, measures it where the placement depends on its size, then
 * stores the wanted spot as the centre of an anchor sphere, in untransformed coordinates. Steps
 * accumulate in the anchor's transform and in the guide line. placeLabel() then fires an event on
 * the anchor, and the callback derives the label position from centre and transform, so a change
 * to either shows on the label only after that event.
 */
#include "i3d/label/MeasurementsVTK.h"

#include "i3d/label/MeasureGuideLineVTK.h"
#include "math/GeometryUtilities.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkFollower.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVectorText.h>

#include <cmath>
#include <stdexcept>

namespace zor::i3d {

// Puts the label where the anchor's centre lands through the anchor's own transform.
class MeasurementsVTK::PositionCallback : public vtkCommand
{
public:
    // The command starts with a reference count of one, which vtkSmartPointer::New() takes over.
    static PositionCallback* New() { return new PositionCallback; }

    // Multiplies the anchor's matrix by the sphere centre taken as a point (w = 1), so the fourth
    // column adds the translation. With centre (1, 2, 3) and a transform that only moves by 10 in
    // x, the label goes to (11, 2, 3).
    void Execute(vtkObject*, unsigned long, void*) override
    {
        double c[3];
        anchorSource->GetCenter(c);
        // Concatenated steps are evaluated lazily, so the matrix is brought up to date before it
        // is read.
        anchorTransform->Update();
        vtkMatrix4x4* m = anchorTransform->GetMatrix();
        double p[3];
        for (int row = 0; row < 3; ++row)
            p[row] = m->GetElement(row, 0) * c[0] + m->GetElement(row, 1) * c[1] + m->GetElement(row, 2) * c[2] +
                     m->GetElement(row, 3);
        // The position is written only when it differs, so a repeated event leaves the label actor
        // unmodified.
        const double* now = label->GetPosition();
        if (now[0] != p[0] || now[1] != p[1] || now[2] != p[2])
            label->SetPosition(p);
    }

    // The anchor actor itself is not held here: it owns this callback through its observer list,
    // and a reference back would form a cycle that keeps both alive.
    vtkSmartPointer<vtkActor> label;
    vtkSmartPointer<vtkTransform> anchorTransform;
    vtkSmartPointer<vtkSphereSource> anchorSource;
};

// Creates the label before the anchor in each round, which gives them the actor indices 2i and 2i
// + 1 that labelActor() and anchorActor() compute. Everything starts hidden and out of the scene
// bounds until a text is set.
MeasurementsVTK::MeasurementsVTK(const int& count)
{
    for (int i = 0; i < count; ++i) {
        auto text = vtkSmartPointer<vtkVectorText>::New();
        text->SetText("");
        m_texts.append(text);
        vtkSmartPointer<vtkActor> label = createFollower();
        // m_mapper is the mapper of the actor created last, so the text must be connected before
        // the anchor is created below.
        m_mapper->SetInputConnection(text->GetOutputPort());
        vtkProperty* labelProperty = label->GetProperty();
        labelProperty->SetColor(1.0, 1.0, 1.0);
        labelProperty->SetOpacity(1.0);
        labelProperty->SetAmbient(0.9);
        // The powers 5.5 here and 5.0 on the anchor are also the marks by which setWireframe()
        // skips these actors; changing them would let labels turn to wireframe.
        labelProperty->SetSpecularPower(5.5);
        label->SetScale(2.0, 2.0, 2.0);
        label->SetVisibility(false);
        label->SetUseBounds(false);

        vtkSmartPointer<PositionCallback> callback = vtkSmartPointer<PositionCallback>::New();
        callback->label = label;
        m_guideLines.push_back(std::make_unique<MeasureGuideLineVTK>());

        auto sphere = vtkSmartPointer<vtkSphereSource>::New();
        sphere->SetCenter(0.0, 0.0, 0.0);
        sphere->SetRadius(0.01);
        m_anchors.append(sphere);
        callback->anchorSource = sphere;
        vtkSmartPointer<vtkActor> anchor = createTransformedFollower();
        // transformFilter() and transform() refer to the anchor just created; another transformed
        // actor made in between would take their place.
        transformFilter()->SetInputConnection(sphere->GetOutputPort());
        anchor->GetProperty()->SetColor(0.6, 0.6, 0.6);
        anchor->GetProperty()->SetSpecularPower(5.0);
        anchor->SetVisibility(false);
        anchor->SetUseBounds(false);
        callback->anchorTransform = transform();
        // The observer list holds the callback from here on.
        anchor->AddObserver(vtkCommand::UserEvent, callback, 0.0f);
    }
}

// Defined here, where MeasureGuideLineVTK is complete, because the unique_ptr members must be able
// to delete it.
MeasurementsVTK::~MeasurementsVTK() = default;

void MeasurementsVTK::setVisible(const bool& visible)
{
    // The base pass reaches the anchors and guide actors too, through the virtual actors(); the
    // loop after it also brings the labels' use in the scene bounds in line.
    MultiActorObjectVTK::setVisible(visible);
    for (int i = 0; i < count(); ++i)
        setMeasurementVisible(i, visible);
}

QList<vtkSmartPointer<vtkActor>> MeasurementsVTK::actors() const
{
    // The list is a copy, and the guide actors come after the first 2 * count() entries, so the 2i
    // and 2i + 1 indices hold in the result as well.
    QList<vtkSmartPointer<vtkActor>> all = m_actorList;
    for (const auto& guide : m_guideLines)
        all += guide->actors();
    return all;
}

// InvokeEvent() runs the callback before it returns, so the label is already in place for the
// caller.
void MeasurementsVTK::placeLabel(int index)
{
    vtkActor* anchor = anchorActor(index);
    anchor->Modified();
    anchor->InvokeEvent(vtkCommand::UserEvent);
}

void MeasurementsVTK::resetActorTransforms()
{
    for (int i = 0; i < count(); ++i) {
        if (!isMeasurementTransformable(i))
            continue;
        guideLine(i)->resetActorTransforms();
        // Only the anchor has a transform of its own; the label was created without one and
        // follows through placeLabel().
        resetActorTransform(2 * i + 1);
        placeLabel(i);
    }
}

void MeasurementsVTK::transformActor(int index, const math::Point3f& translation, const math::Point3f& rotation,
                                     const math::Point3f& origin)
{
    transformMeasurement(index, stepMatrix(translation, rotation, origin).data());
}

// Gives the same step to guide line and anchor, so that text and lines stay together, and moves
// the label last, once the anchor's matrix holds the step.
void MeasurementsVTK::transformMeasurement(int index, const double* step)
{
    if (!isMeasurementTransformable(index))
        return;
    MeasureGuideLineVTK& guide = *guideLine(index);
    for (int k = 0; k < guide.actorCount(); ++k)
        guide.concatenateStep(k, step);
    concatenateStep(2 * index + 1, step);
    placeLabel(index);
}

void MeasurementsVTK::transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                                      const math::Point3f& origin)
{
    const std::array<double, 16> step = stepMatrix(translation, rotation, origin);
    for (int i = 0; i < count(); ++i)
        transformMeasurement(i, step.data());
}

// The follow flag of the label actor stands for the whole measurement. The anchor's own flag
// starts true and is not changed by setMeasurementTransformable(), so concatenateStep() still
// accepts the anchor.
bool MeasurementsVTK::isMeasurementTransformable(const int& index) const
{
    return actorFollowsTransformation(2 * index);
}

void MeasurementsVTK::setMeasurementTransformable(const int& index, const bool& on)
{
    setActorFollowsTransformation(2 * index, on);
}

void MeasurementsVTK::setText(const int& index, const QString& text)
{
    vtkVectorText* source = m_texts.at(index);
    // The temporary byte array lives until the end of this statement, long enough for the source
    // to copy the text.
    source->SetText(text.toLocal8Bit().constData());
    source->Update();
    vtkActor* label = labelActor(index);
    label->SetVisibility(true);
    label->SetUseBounds(true);
}

void MeasurementsVTK::setMeasurementVisible(const int& index, bool visible)
{
    if (MeasureGuideLineVTK* guide = guideLine(index))
        guide->setVisible(visible);
    vtkActor* label = labelActor(index);
    label->SetVisibility(visible);
    label->SetUseBounds(visible);
}

void MeasurementsVTK::setAnchorCentre(int index, const math::Point3f& centre)
{
    // This moves only the sphere; the label keeps its position until placeLabel() runs or its
    // position is set directly.
    m_anchors.at(index)->SetCenter(double(centre.x()), double(centre.y()), double(centre.z()));
}

void MeasurementsVTK::setLabel(const int& index, const math::Point3f& anchor, const QString& text,
                               const math::Point3f& offset)
{
    setText(index, text);
    setAnchorCentre(index, anchor + offset);
    guideLine(index)->showLeader(anchor, anchor + offset);
    if (isMeasurementTransformable(index))
        placeLabel(index);
}

void MeasurementsVTK::setLabelRightAligned(const int& index, const math::Point3f& anchor, const QString& text,
                                           const math::Point3f& offset)
{
    // The text must be set before the bounds are read, since the width is that of the new text.
    setText(index, text);
    double bounds[6];
    labelActor(index)->GetBounds(bounds);
    // The width comes from the actor's bounds and so includes the label's scale of 2. With anchor
    // x 10, offset x 5 and width 6, the text starts at 9 and ends at 15, while the leader still
    // runs to 15.
    const float width = float(bounds[1] - bounds[0]);
    setAnchorCentre(index,
                    math::Point3f(anchor.x() + offset.x() - width, anchor.y() + offset.y(), anchor.z() + offset.z()));
    guideLine(index)->showLeader(anchor, anchor + offset);
    if (isMeasurementTransformable(index))
        placeLabel(index);
}

// Reads the setting under a transaction that lasts until return. Without a root, preferences or a
// unit system the answer is false, which means millimetres.
bool MeasurementsVTK::isImperialUnits()
{
    param::Transaction guard;
    param::Param* root = param::System::instance();
    auto* prefs = root ? dynamic_cast<param::Prefs*>(root->findChild(QStringLiteral("prefs"))) : nullptr;
    return prefs && prefs->unitSystem() && int(prefs->unitSystem()->get().value()) == 1;
}

// A value of 25.4 gives "25.40" in metric and "1.000" in imperial.
QString MeasurementsVTK::formatValue(double valueMm, bool imperial)
{
    if (imperial)
        return QString::number(valueMm * 0.03937007874015748, 'f', 3);
    return QString::number(valueMm, 'f', 2);
}

// Sets the text first, then shifts its start from the anchor by an amount derived from the text's
// measured size. For a text 10 wide and 4 high, Centred gives (-6, 0, 0), Below (-6, -5, 0),
// LeftOf (-14, -2, 0) and TowardPlusZ (-5, 0, 6). An unknown placement leaves the text starting at
// the anchor.
void MeasurementsVTK::setValueLabel(const int& index, double valueMm, const math::Point3f& anchor, unsigned placement)
{
    setText(index, formatValue(valueMm, isImperialUnits()));
    double bounds[6];
    labelActor(index)->GetBounds(bounds);
    const float w = float(bounds[1] - bounds[0]);
    const float h = float(bounds[3] - bounds[2]);
    math::Point3f offset = math::Point3f::Zero();
    switch (placement) {
    case Centred:
        offset = {-w / 2 - 1, 0, 0};
        break;
    case Below:
        offset = {-w / 2 - 1, -h - 1, 0};
        break;
    case LeftOf:
        offset = {-w - 4, -h / 2, 0};
        break;
    case RightOf:
        offset = {1, 0, 0};
        break;
    case TowardPlusZ:
        offset = {-w / 2, 0, h + 2};
        break;
    case TowardMinusZ:
        offset = {-w / 2, 0, -h - 1};
        break;
    default:
        break;
    }
    const math::Point3f centre = anchor + offset;
    setAnchorCentre(index, centre);
    // A transformable label is placed through the anchor's accumulated transform; a fixed one
    // takes the computed point as it stands.
    if (isMeasurementTransformable(index))
        placeLabel(index);
    else
        labelActor(index)->SetPosition(double(centre.x()), double(centre.y()), double(centre.z()));
}

void MeasurementsVTK::setDimension(const int& index, const math::Point3f& from, const math::Point3f& to,
                                   const math::Point3f& offset, unsigned placement)
{
    // The guide line returns the point the text is placed about. The value is the distance between
    // the points without the offset, which only shifts the drawing.
    const math::Point3f anchor = guideLine(index)->showDimension(from, to, offset);
    setValueLabel(index, double(math::distance3f(from, to)), anchor, placement);
}

void MeasurementsVTK::setArc(const int& index, const math::Point3f& from, const math::Point3f& to,
                             const math::Point3f& offset, const ArcShape& arc, unsigned placement)
{
    // A probe moved across a pipe by more than its diameter gives such a chord in the paint pass: the measurement
    // is hidden, never the program ended.
    try {
        const math::Point3f anchor = guideLine(index)->showArc(from, to, offset, arc.radius, arc.side, arc.normal);
        // Checked before the label is touched, so that no NaN or infinity reaches the anchor
        // centre or the label position.
        if (!anchor.allFinite())
            throw std::runtime_error("the arc has no finite label point");
        const double chord = double(math::distance3f(from, to));
        setValueLabel(index, math::circularLength(arc.radius, chord), anchor, placement);
    } catch (const std::exception& e) {
        // Hides guide line and label together, since the guide line may already have been changed
        // when the exception came. A later successful call shows the label again through
        // setText().
        setMeasurementVisible(index, false);
        HLogger::error(QStringLiteral("MeasurementsVTK::setArc failed... ") + QString::fromLocal8Bit(e.what()));
    }
}

} // namespace zor::i3d

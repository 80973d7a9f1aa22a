#pragma once

#include "session/Box.h"

#include <QVector>

namespace zor::session {

// A box kept in the session's "annotations" list with the user's comments: "annotationText", "annotationText2" ...
// one text for each comment column of the annotation table.
class AnnotationBox : public Box
{
    ZOR_PARAM_TYPE_NAMES(AnnotationBox, Box)

public:
    using Text = param::LeafInput<BaseType<QString>>;
    static constexpr int textCount = 4;

    AnnotationBox(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
                  const cursor::MoveProperties& moveProperties, const QString& ownerView);
    ~AnnotationBox() override;

    int annotationTextCount() const { return m_texts.size(); }
    // The text of that index; an index out of range gives the first.
    QString annotationText(int index) const;
    // Nothing for an index out of range.
    void setAnnotationText(const QString& text, int index);

private:
    QVector<Text*> m_texts;
};

} // namespace zor::session

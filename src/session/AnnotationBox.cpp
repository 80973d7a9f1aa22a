/*
 * Creates the box's comment leaves in its constructor and reads or writes them by index under a
 * transaction.
 */
#include "session/AnnotationBox.h"

#include "param/Transaction.h"

namespace zor::session {

AnnotationBox::AnnotationBox(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
                             const cursor::MoveProperties& moveProperties, const QString& ownerView)
    : Box(parent, name, layoutId, type, moveProperties, ownerView)
{
    param::Transaction guard;
    // The first name carries no number and the rest count from 2: index 0 gives "annotationText",
    // index 1 "annotationText2", index 3 "annotationText4".
    for (int i = 0; i < textCount; ++i) {
        const QString textName =
            i == 0 ? QStringLiteral("annotationText") : QStringLiteral("annotationText%1").arg(i + 1);
        m_texts.append(new Text(this, textName));
    }
}

AnnotationBox::~AnnotationBox()
{
    param::Transaction guard;
}

QString AnnotationBox::annotationText(int index) const
{
    param::Transaction guard;
    // first() needs a non-empty list, which holds because the constructor appends textCount
    // entries.
    const Text* text = index >= 0 && index < m_texts.size() ? m_texts.at(index) : m_texts.first();
    return text->get().value();
}

void AnnotationBox::setAnnotationText(const QString& text, int index)
{
    if (index < 0 || index >= m_texts.size())
        return;
    param::Transaction guard;
    m_texts.at(index)->setValue(BaseType<QString>(text));
}

} // namespace zor::session

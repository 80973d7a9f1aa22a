/*
 * Gives the widget tests their common tools: icons rendered to comparable images, a tolerant
 * colour check, a bare layout item and a fixture with one 3D view in the session of an open file.
 * The fixture adds the view under a transaction and takes the views out again before the file
 * goes.
 */
#pragma once

#include "config/ConfigEnvironment.h"
#include "layout/core/LayoutItem.h"
#include "param/Transaction.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View3dModel.h"

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QRgb>

#include <gtest/gtest.h>

namespace zor::zentreltest {

// A fixed size and pixel format let two icons be compared with the equality of QImage.
inline QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

inline QImage iconFile(const char* path)
{
    return iconImage(QIcon(QString::fromLatin1(path)));
}

// Each channel may differ by the tolerance inclusive: with 40, a red of 215 passes for 255 and 214
// does not. Alpha is not looked at.
inline bool nearColour(QRgb pixel, QColor wanted, int tolerance = 40)
{
    return qAbs(qRed(pixel) - wanted.red()) <= tolerance && qAbs(qGreen(pixel) - wanted.green()) <= tolerance &&
           qAbs(qBlue(pixel) - wanted.blue()) <= tolerance;
}

// An item showing one view model of one file, as the view cells do.
class ViewItem : public LayoutItem
{
    Q_OBJECT

public:
    explicit ViewItem(QWidget* parent = nullptr)
        : LayoutItem(parent)
    {
        m_className = QStringLiteral("ViewItem");
        m_containerClassName = QStringLiteral("LayoutFrame");
    }
    void setIds(const QString& file, const QString& view)
    {
        m_fileId = file;
        m_viewId = view;
    }
    void setTitleOverride(const QString& title) { m_title = title; }
};

// An open file whose session holds the 3D view "v3d" titled "3D View".
class FileWithViewFixture : public ::testing::Test
{
protected:
    FileWithViewFixture()
        : open(QStringLiteral("frameFile"), QStringLiteral("arvixplus"))
        , session(session::test::sessionOf(*open.file))
    {
        // Makes names with the productBranding: prefix resolve in the root of the Qt resources.
        QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/"));
        param::Transaction guard;
        view = new session::View3dModel(&session.views, QStringLiteral("v3d"));
        view->title.setValue(BaseType<QString>(QStringLiteral("3D View")));
        guard.validateAndCommitOrCancel();
    }
    // The loop runs until the list is empty, so views that a test added go as well. This body runs
    // before the members are destroyed, while the file and its session still exist.
    ~FileWithViewFixture() override
    {
        param::Transaction guard;
        while (!session.views.children().isEmpty())
            session.views.removeChild();
    }

    QString fileId() const { return open.file->objectName(); }

    // Must stay declared before session, which refers to an object reached through this file and
    // is initialised after it.
    const config::test::OpenFile open;
    session::Session& session;
    session::View3dModel* view = nullptr;
};

} // namespace zor::zentreltest

#pragma once

#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zor::views::test {

// An A-scan of the first scan of an open file, with the built-in view appearance, for the curve cursors.
class CurveCursorTest : public ::testing::Test
{
protected:
    CurveCursorTest() { viewAppearance.load(QStringLiteral(":viewappearance.ini")); }
    ~CurveCursorTest() override { viewAppearance = saved; }

    config::Scan& scan() { return firstScan(*open.file); }

    template <class Edit>
    void commit(Edit edit)
    {
        param::Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    void setInCalibration(bool on)
    {
        commit([&] { view.model()->options.viewInCalibration.setValue(BaseType<bool>(on)); });
        settle();
    }

    template <class Cursor>
    Cursor* cursorNamed(const QString& name)
    {
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<Cursor*>(view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name)));
    }

    // The cursor drawn alone on black.
    QImage drawn(HViewCursor* cursor)
    {
        QImage image(view.viewState().imageWidth, view.viewState().imageHeight, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        QPainter painter(&image);
        cursor->draw(&painter);
        painter.end();
        return image;
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    static QString scanNameOf(config::File& file)
    {
        param::Transaction guard;
        return firstScan(file).objectName();
    }

    const ViewAppearance saved = viewAppearance;
    const config::test::OpenFile open{QStringLiteral("curveFile"), QString()};
    HAScan view{QStringLiteral("curveFile"), scanNameOf(*open.file), QString()};
    DataViewShow shown;
};

} // namespace zor::views::test

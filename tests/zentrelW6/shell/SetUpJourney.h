#pragma once

// The set-up journey's steps in the real main window, shared by its tests: File > New for the default product and
// the set-up made on the tool box's pages, as the user makes it.
#include "zentrelW6/shell/ShellTestKit.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

class HInstrumentToolbarWidget;
class ParamTreeView;
class QAction;
class QWidget;
class ZentrelMainWindow;

namespace zor::shelltest {

// The log's lines of warnings and errors.
QStringList warningsIn(const std::string& log);

// What the set-up is made of, as the configuration holds it.
struct SetUpValues
{
    unsigned elements = 0;
    double elementMm = 0;
    double pitchMm = 0;
    int wedgeType = -1;
    QString material;
    double thicknessMm = 0;
    int weldType = -1;
    double startAngle = 0;
    double stopAngle = 0;
    int encoderSetup = -1;
    double scanLengthMm = 0;
    unsigned positions = 0;

    bool operator==(const SetUpValues& o) const
    {
        return elements == o.elements && std::abs(elementMm - o.elementMm) < 1e-9 &&
               std::abs(pitchMm - o.pitchMm) < 1e-9 && wedgeType == o.wedgeType && material == o.material &&
               std::abs(thicknessMm - o.thicknessMm) < 1e-9 && weldType == o.weldType &&
               std::abs(startAngle - o.startAngle) < 1e-9 && std::abs(stopAngle - o.stopAngle) < 1e-9 &&
               encoderSetup == o.encoderSetup && std::abs(scanLengthMm - o.scanLengthMm) < 1e-9 &&
               positions == o.positions;
    }
};

void PrintTo(const SetUpValues& s, std::ostream* out);

// The set-up of an open file.
SetUpValues setUpOf(const QString& fileId);

// The real main window of the sample kit, shown for each test; what it left open closed after it.
class SetUpJourney : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QAction* action(const char* name) const;

    HInstrumentToolbarWidget* toolBox() const;

    // File > New, the product dialog answered with the product it offers first.
    void newFile();

    // Brings the tool box's page to the front; its tree.
    ParamTreeView* page(QWidget* shown, ParamTreeView* tree);

    // The row of a setting on the page (its name's cell). The rows move as the page changes: looked up afresh.
    static QPersistentModelIndex findRow(ParamTreeView* tree, const QString& label);

    // That row, once the menu category it sits in is open.
    QPersistentModelIndex rowOf(ParamTreeView* tree, const QString& label);

    // A click on the setting's value opens its editor.
    QWidget* editorOf(ParamTreeView* tree, const QString& label, const std::function<bool(QWidget*)>& kind);

    // A number typed into the setting's editor, then Return.
    void type(ParamTreeView* tree, const QString& label, const QString& text);

    // The choice clicked in the list the setting's editor pops up.
    void choose(ParamTreeView* tree, const QString& label, const QString& choice);

    // Edit > "Undo on first config" of the debug window, opened by its key from the main window.
    void undoFromTheDebugWindow();

    unsigned undoDepth();

    // One edit of the set-up on a page, as the user makes it.
    struct Edit
    {
        const char* what;
        std::function<void()> make;
        std::function<bool(const SetUpValues&)> done;
    };

    // The edits of the set-up: a 64-element probe on an angular wedge, a 25 mm steel plate with a double-V weld, a
    // sectorial scan of 40 to 70 degrees and an encoder along 300 mm of the scan axis.
    QList<Edit> setUpEdits();

    // Every edit of the set-up, made once.
    void makeTheSetUp();

    ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
};

} // namespace zor::shelltest

#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace zor::commonui::test {

struct SeenBox
{
    QString title;
    QString text;
    QString details;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

// Watches for message boxes that become the active modal widget, records each one and clicks the chosen button.
class BoxAnswerer
{
public:
    BoxAnswerer()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    QStringList texts() const
    {
        QStringList list;
        for (const SeenBox& b : seen)
            list << b.text;
        return list;
    }

    // Runs on the box before it is answered; may inspect the application's state.
    std::function<void(QMessageBox&)> onBox;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::vector<SeenBox> seen;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        QMessageBox::StandardButton defaultButton =
            box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.push_back(
            {box->windowTitle(), box->text(), box->detailedText(), box->icon(), box->standardButtons(), defaultButton});
        // A copy: the hook may replace itself.
        if (const std::function<void(QMessageBox&)> hook = onBox)
            hook(*box);
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    }

    QTimer timer;
};

// Watches for input dialogs that become the active modal widget, records what each offers and chooses an entry
// (or cancels with an empty choice).
class InputAnswerer
{
public:
    struct Seen
    {
        QString title;
        QString label;
        QStringList items;
        QString preselected;
        int minimumWidth = 0;
        int width = 0;
        bool listView = false;
    };

    InputAnswerer()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    QString choice;
    std::vector<Seen> seen;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        seen.push_back({dialog->windowTitle(), dialog->labelText(), dialog->comboBoxItems(), dialog->textValue(),
                        dialog->minimumWidth(), dialog->width(),
                        dialog->testOption(QInputDialog::UseListViewForComboBoxItems)});
        if (choice.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(choice);
        dialog->accept();
    }

    QTimer timer;
};

} // namespace zor::commonui::test

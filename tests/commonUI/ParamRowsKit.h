/*
 * Builds a small parameter tree for tests and lets them steer what its leaves report. The leaf
 * classes answer the virtual queries from public fields or fixed values, so a test changes a field
 * and the next query sees it. Branch owns a root parameter under the system instance and makes,
 * changes and removes leaves beneath it, each step inside its own transaction. Writing a field
 * directly tells the model nothing; setShown pairs the write with markAffected. After a change,
 * processEvents runs the queued work before a test looks at the result.
 */
#pragma once

#include "param/leaf/LeafInput.h"
#include "param/leaf/MenuCategory.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/value/BaseType.h"
#include "param/value/MeasuredTypes.h"

#include <QCoreApplication>

namespace zor::commonui::test {

using DoubleLeaf = param::LeafInput<datatype::Double>;

// A number whose visibility, validity and widget flags a test sets.
class Row : public DoubleLeaf
{
public:
    Row(param::Param* parent, const QString& name, double value = 1.0)
        : DoubleLeaf(parent, name, datatype::Double(value))
    {}
    bool isShown() const override { return shown; }
    // The reason is written only on failure; a valid row leaves the caller's string as it was.
    bool isValid(QString& reason) const override
    {
        if (!valid)
            reason = QStringLiteral("not valid");
        return valid;
    }
    Param::WidgetProps widgetProperties() const override { return Param::WidgetProps(flags); }
    // Differs from the object name on purpose, so a test can tell which one is displayed: "a"
    // gives "Long a".
    QString uiNameLong() const override { return QStringLiteral("Long ") + objectName(); }
    bool isUiEnabled() const override { return enabled; }

    bool enabled = true;
    bool shown = true;
    bool valid = true;
    int flags = Param::WP_ALWAYS_ENABLED;
};

// A length with the limits, decimals and widget flags a test sets.
class LengthRow : public param::LeafInput<datatype::Length>
{
public:
    LengthRow(param::Param* parent, const QString& name, double value)
        : LeafInput(parent, name, datatype::Length(value))
    {}
    // The UI limits and the hard limits read the same two fields, so they cannot differ in this
    // class.
    TType uiMin() const override { return TType(minimum); }
    TType uiMax() const override { return TType(maximum); }
    TType min() const override { return TType(minimum); }
    TType max() const override { return TType(maximum); }
    TType step() const override { return TType(stepSize); }
    // One decimal is enough for the default step of 0.5; a stepSize of 0.25 would need two.
    int decimals() const override { return 1; }
    Param::WidgetProps widgetProperties() const override { return Param::WidgetProps(flags); }

    double minimum = 0;
    double maximum = 100;
    double stepSize = 0.5;
    int flags = Param::WP_ALWAYS_ENABLED;
};

// A closed choice of three numbered names.
class ChoiceRow : public param::LeafInput<BaseType<unsigned int>>
{
public:
    ChoiceRow(param::Param* parent, const QString& name, unsigned value)
        : LeafInput(parent, name, BaseType<unsigned int>(value))
    {}
    bool isEnumerable() const override { return true; }
    // The stored value is the number, not the list position: "Two" is at index 1 but stores 2. The
    // bool argument is ignored.
    ChoiceList enumValues(bool) const override
    {
        return {{QStringLiteral("One"), QVariant(1u)},
                {QStringLiteral("Two"), QVariant(2u)},
                {QStringLiteral("Three"), QVariant(3u)}};
    }
    // Accepts numbers outside the list too, so a row can hold 7, which matches no entry.
    bool isInRange(const TType&) const override { return true; }
};

class BoolRow : public param::LeafInput<BaseType<bool>>
{
public:
    BoolRow(param::Param* parent, const QString& name, bool value)
        : LeafInput(parent, name, BaseType<bool>(value))
    {}
    bool isUiEnabled() const override { return enabled; }

    bool enabled = true;
};

class TextRow : public param::LeafInput<BaseType<QString>>
{
public:
    TextRow(param::Param* parent, const QString& name)
        : LeafInput(parent, name, BaseType<QString>(QStringLiteral("text")))
    {}
};

// Runs what is queued, editors released by their views included.
inline void processEvents()
{
    // Handling one event may queue another, so several passes are made; a chain longer than four
    // may be left unfinished.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        // Qt's processEvents does not by itself deliver deleteLater requests made outside a
        // running event loop, so they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A branch of rows under the system root, removed when the scope ends.
class Branch
{
public:
    explicit Branch(const QString& name)
    {
        param::Transaction guard;
        root = new param::Param(param::System::instance(), name);
        guard.validateAndCommitOrCancel();
    }
    ~Branch()
    {
        param::Transaction guard;
        delete root;
        guard.validateAndCommitOrCancel();
    }
    Branch(const Branch&) = delete;
    Branch& operator=(const Branch&) = delete;

    Row* add(const QString& name, param::Param* parent = nullptr, double value = 1.0)
    {
        return make<Row>(parent, name, value);
    }
    // Any leaf class of the kit, made under the parent (the branch's root by default).
    template <class T, class... Args>
    T* make(param::Param* parent, const QString& name, Args... args)
    {
        param::Transaction guard;
        param::Param* owner = parent ? parent : root;
        auto* row = new T(owner, name, args...);
        // The owner is marked, not the new row, because its set of children is what changed.
        owner->markAffected();
        guard.validateAndCommitOrCancel();
        return row;
    }
    // Always sits directly under root; pass the returned category as parent to make or add to fill
    // it. The name "g" gives the title "g title".
    param::MenuCategory* category(const QString& name, bool open = false)
    {
        param::Transaction guard;
        auto* category = new param::MenuCategory(root, name, name + QStringLiteral(" title"), open);
        root->markAffected();
        guard.validateAndCommitOrCancel();
        return category;
    }
    // Changes what the row answers and tells the model, as a changed parameter does.
    void setShown(Row* row, bool shown)
    {
        param::Transaction guard;
        row->shown = shown;
        row->markAffected();
        guard.validateAndCommitOrCancel();
    }
    // Give it a parameter below root, not root itself, which the destructor deletes. Pointers to p
    // are dangling afterwards.
    void remove(param::Param* p)
    {
        param::Transaction guard;
        // Read before the delete, since p can no longer be asked for its parent afterwards.
        param::Param* parent = p->parentParam();
        delete p;
        parent->markAffected();
        guard.validateAndCommitOrCancel();
    }

    param::Param* root = nullptr;
};

} // namespace zor::commonui::test

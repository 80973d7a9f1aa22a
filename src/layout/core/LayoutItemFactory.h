#pragma once

#include "layout/core/LayoutItem.h"

#include <QString>

// Creates layout items by the class name stored in view records. Init before the first window, Deinit after the
// event loop; every registration and lookup holds the factory's own mutex.
class LayoutItemFactory
{
public:
    using Creator = LayoutItem* (*)();

    static void Init();
    static void Deinit();

    template <class T>
    static void Register(const QString& name)
    {
        registerCreator(name, []() -> LayoutItem* { return new T(nullptr); });
    }
    static void registerCreator(const QString& name, Creator creator);
    static bool isRegistered(const QString& name);

    // A new parentless item owned by the caller; throws zor::Exception for a name never registered.
    static LayoutItem* createLayoutItem(const QString& name);
};

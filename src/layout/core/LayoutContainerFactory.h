#pragma once

#include "layout/core/LayoutContainer.h"

#include <QString>

// Creates the containers that wrap items in sheets, by an item's container class name. Same life as the item
// factory, with a mutex of its own.
class LayoutContainerFactory
{
public:
    using Creator = LayoutContainer* (*)();

    static void Init();
    static void Deinit();

    template <class T>
    static void Register(const QString& name)
    {
        registerCreator(name, []() -> LayoutContainer* { return new T(nullptr); });
    }
    static void registerCreator(const QString& name, Creator creator);
    static bool isRegistered(const QString& name);

    // A new parentless container owned by the caller; throws zor::Exception for a name never registered.
    static LayoutContainer* createLayoutContainer(const QString& name);
};

#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "platform/content/component_registry.h"

namespace arl::testing {

// A field a component declares, private ones included, as content and watches reach it;
// null (and a test failure) when it declares none of that name and type.
template <class T>
T* declaredField(Component& component, std::string_view name) {
    for (const DeclaredField& f : declaredFieldsWithDomains(component))
        if (f.name == name)
            if (T* const* p = std::get_if<T*>(&f.field)) return *p;
    ADD_FAILURE() << component.typeName() << " declares no field " << name;
    return nullptr;
}

}  // namespace arl::testing

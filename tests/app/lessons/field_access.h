#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "platform/content/component_registry.h"

namespace arl::testing {

// A member a component declares as a field or as working state, private ones included,
// as watches reach it; null (and a test failure) when it declares none of that name and
// type.
template <class T>
T* declaredField(Component& component, std::string_view name) {
    if (const StateRead read = declaredMember(component, name))
        if (const auto value = read())
            if (const auto* field = std::get_if<FieldPtr>(&*value))
                if (T* const* p = std::get_if<T*>(field)) return *p;
    ADD_FAILURE() << component.typeName() << " declares no field or state " << name;
    return nullptr;
}

}  // namespace arl::testing

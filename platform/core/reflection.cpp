/*
 * Reads a binding's argument as one concrete type by testing which alternative the variant holds;
 * text is not parsed into numbers.
 */
#include "platform/core/reflection.h"

namespace arl {

std::int32_t argumentInt(const Argument& a) {
    if (auto v = std::get_if<std::int32_t>(&a)) return *v;
    return 0;
}

float argumentFloat(const Argument& a) {
    if (auto v = std::get_if<float>(&a)) return *v;
    // A whole number widens, so 3 reads as 3.0f; argumentInt does not accept a float.
    if (auto v = std::get_if<std::int32_t>(&a)) return static_cast<float>(*v);
    return 0.0f;
}

bool argumentBool(const Argument& a) {
    if (auto v = std::get_if<bool>(&a)) return *v;
    return false;
}

std::string argumentString(const Argument& a) {
    if (auto v = std::get_if<std::string>(&a)) return *v;
    return {};
}

}  // namespace arl

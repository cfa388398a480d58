#pragma once

#include <string_view>

#include "platform/assets/object_template.h"
#include "platform/core/component.h"

namespace arl::app {

// Instantiates the `explosion` template asset at the origin, asynchronously, before the
// first frame.
class BuildAssetBundlesExample : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "BuildAssetBundlesExample";

    AssetReference explosion;

    void Start() override;
    void describe(Reflector& r) override;
};

}  // namespace arl::app

#pragma once

#include "platform/core/component.h"

namespace arl {

// Settings shared by everything below an object: an alpha that multiplies theirs,
// whether their controls take clicks, and whether they take pointer events at all.
// Groups combine down the hierarchy until a group that ignores the groups above it.
// A disabled group counts for nothing.
class CanvasGroup : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";

    float alpha() const { return alpha_; }
    // Kept within [0, 1].
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // What the groups at and above `object` allow for it.
    static bool allowsInteraction(const SceneObject& object);
    static bool allowsRaycasts(const SceneObject& object);
    static float alphaOf(const SceneObject& object);

    void describe(Reflector& r) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace arl

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine_object.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace arl {

// Marks an object made in code for the engine's own use: no listing shows it and
// nothing saves it.
enum class HideFlags : std::uint8_t { None, HideAndDontSave };

// Shader inputs by property name: floats, 4-vectors (colours are 4-vectors too, so a
// colour reads back as a vector and the other way round), textures with their offsets and
// scales, and keywords that switch shader features on. A material asset is shared by every
// renderer that uses it; code that changes one renderer's look works on that renderer's
// own instance (Renderer::material()), never on the shared asset.
class Material : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Material";
    // The property of the main texture, the one a shader draws the surface with.
    static constexpr std::string_view kMainTexture = "_BaseMap";

    explicit Material(std::string name, const Shader* shader = nullptr)
        : name_(std::move(name)), shader_(shader) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The built-in shader it was made from, or null for a plain surface material.
    const Shader* shader() const { return shader_; }
    // The passes it draws in: its shader's, or one without a shader.
    int passCount() const { return shader_ ? shader_->passCount() : 1; }
    HideFlags hideFlags() const { return hideFlags_; }
    void setHideFlags(HideFlags flags) { hideFlags_ = flags; }

    // A new material with the same shader, properties and keywords, under `name`.
    // Textures are shared with the copy, not copied; the copy is not hidden.
    std::unique_ptr<Material> copy(std::string name) const;

    // Missing properties read as zero (texture scales as one), as an unset shader input.
    void setInt(std::string_view property, std::int32_t value);
    std::int32_t getInt(std::string_view property) const;
    bool hasInt(std::string_view property) const { return ints_.contains(property); }
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const;
    void setVector(std::string_view property, const glm::vec4& value);
    glm::vec4 getVector(std::string_view property) const;
    void setColor(std::string_view property, const glm::vec4& rgba) { setVector(property, rgba); }
    glm::vec4 getColor(std::string_view property) const { return getVector(property); }
    void setTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 getTextureOffset(std::string_view property) const;
    void setTextureScale(std::string_view property, const glm::vec2& scale);
    glm::vec2 getTextureScale(std::string_view property) const;
    // The material keeps the texture for as long as the property holds it; null clears it.
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    Texture* getTexture(std::string_view property) const;
    void setMainTexture(std::shared_ptr<Texture> texture) {
        setTexture(kMainTexture, std::move(texture));
    }
    Texture* mainTexture() const { return getTexture(kMainTexture); }
    // True when the property has been given a value of any kind, or of that kind.
    bool hasProperty(std::string_view property) const;
    bool hasFloat(std::string_view property) const { return floats_.contains(property); }
    bool hasVector(std::string_view property) const { return vectors_.contains(property); }
    // A texture property: an offset and a scale, with or without a texture set.
    bool hasTextureProperty(std::string_view property) const {
        return textures_.contains(property);
    }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    // The enabled keywords, sorted.
    std::vector<std::string> keywords() const;

private:
    struct TextureSlot {
        glm::vec2 offset{0.0f, 0.0f};
        glm::vec2 scale{1.0f, 1.0f};
        std::shared_ptr<Texture> texture;
    };
    template <class V>
    using Table = std::map<std::string, V, std::less<>>;

    std::string name_;
    const Shader* shader_ = nullptr;
    HideFlags hideFlags_ = HideFlags::None;
    Table<std::int32_t> ints_;
    Table<float> floats_;
    Table<glm::vec4> vectors_;
    Table<TextureSlot> textures_;

    TextureSlot& slot(std::string_view property);
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace arl

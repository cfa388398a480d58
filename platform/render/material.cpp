/*
 * Stores a material's shader inputs in one table per kind of value, keyed by property name, plus a
 * set of enabled keywords. Setters create an entry on first use and overwrite it later, while
 * getters never insert and fall back to a default. The tables are independent, so one name can
 * hold an int and a float at once.
 */
#include "platform/render/material.h"

namespace arl {

namespace {

// Assigns without allocating when the property already exists, so per-frame writes of
// the same property cost no memory.
template <class Map, class V>
void put(Map& map, std::string_view key, const V& value) {
    // The tables compare keys with std::less<>, so a string_view can be looked up directly and a
    // std::string is built just for a new entry.
    if (auto it = map.find(key); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(key), value);
}

}  // namespace

// Each table is copied by value, so later writes to either material do not show in the other. A
// table added to the class must be added here too.
std::unique_ptr<Material> Material::copy(std::string name) const {
    auto made = std::make_unique<Material>(std::move(name), shader_);
    made->ints_ = ints_;
    made->floats_ = floats_;
    made->vectors_ = vectors_;
    made->textures_ = textures_;
    made->keywords_ = keywords_;
    return made;
}

void Material::setInt(std::string_view property, std::int32_t value) {
    put(ints_, property, value);
}

std::int32_t Material::getInt(std::string_view property) const {
    auto it = ints_.find(property);
    return it == ints_.end() ? 0 : it->second;
}

void Material::setFloat(std::string_view property, float value) { put(floats_, property, value); }

float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setVector(std::string_view property, const glm::vec4& value) {
    put(vectors_, property, value);
}

glm::vec4 Material::getVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

// Creates the slot with offset 0, scale 1 and no texture, so setting an offset alone makes the
// texture property exist.
Material::TextureSlot& Material::slot(std::string_view property) {
    if (auto it = textures_.find(property); it != textures_.end()) return it->second;
    return textures_.emplace(std::string(property), TextureSlot{}).first->second;
}

void Material::setTextureOffset(std::string_view property, const glm::vec2& offset) {
    slot(property).offset = offset;
}

glm::vec2 Material::getTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

void Material::setTextureScale(std::string_view property, const glm::vec2& scale) {
    slot(property).scale = scale;
}

glm::vec2 Material::getTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}

// Null empties the slot but keeps it, so its offset and scale survive and hasProperty stays true.
void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    slot(property).texture = std::move(texture);
}

// The pointer does not own the texture; callers must not keep it past a change of the property.
Texture* Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

bool Material::hasProperty(std::string_view property) const {
    return ints_.contains(property) || floats_.contains(property) || vectors_.contains(property) ||
           textures_.contains(property);
}

void Material::enableKeyword(std::string_view keyword) {
    if (!keywords_.contains(keyword)) keywords_.emplace(keyword);
}

// Erases through the iterator, which avoids building a std::string for the key.
void Material::disableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return keywords_.contains(keyword);
}

std::vector<std::string> Material::keywords() const { return {keywords_.begin(), keywords_.end()}; }

}  // namespace arl

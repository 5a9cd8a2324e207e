/*
 * Keeps a material's properties in one sorted map per kind, keyed by name, plus a set of keywords.
 * Reads never add an entry: a missing name gives a default value. Writes replace the entry or
 * create it, and the three texture setters meet in one slot per name.
 */
#include "engine/render/material.h"

namespace engine {

Material::Material(std::string name, std::string shader)
    : Object(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    // The suffix is added each time, so an instance of "Body (Instance)" is named "Body (Instance)
    // (Instance)".
    auto copy = std::make_shared<Material>(source.Name() + std::string(kInstanceSuffix), source.shader_);
    copy->colors_ = source.colors_;
    copy->floats_ = source.floats_;
    // Copies the slots but not the pixels: both materials then point at the same Texture2D, while
    // scale and offset are separate.
    copy->textures_ = source.textures_;
    copy->keywords_ = source.keywords_;
    return copy;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

void Material::SetColor(std::string_view property, const Color& colour) {
    // Looking up by string_view first means a std::string key is built only when the property is
    // new.
    if (auto it = colors_.find(property); it != colors_.end()) {
        it->second = colour;
    } else {
        colors_.emplace(std::string(property), colour);
    }
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = floats_.find(property); it != floats_.end()) {
        it->second = value;
    } else {
        floats_.emplace(std::string(property), value);
    }
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    // A new slot has no texture, scale (1, 1) and offset (0, 0), so setting one value leaves the
    // others at what the getters report for a missing slot.
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    Slot(property).texture = std::move(texture);
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2(1.0f, 1.0f) : it->second.scale;
}

void Material::SetTextureScale(std::string_view property, const Vec2& scale) { Slot(property).scale = scale; }

Vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2(0.0f, 0.0f) : it->second.offset;
}

void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
    Slot(property).offset = offset;
}

void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

}  // namespace engine

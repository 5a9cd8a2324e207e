// A material as a property set: a shader name, named colours, floats and textures (each texture
// with a scale and an offset) and shader keywords. Instances are independent copies.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/view/texture.h"

namespace engine {

class Material final : public Object {
public:
    // Appended to the name of every instance.
    static constexpr std::string_view kInstanceSuffix = " (Instance)";

    explicit Material(std::string name = "Material", std::string shader = "Default");

    // A copy of every property, named "<source name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
    // (0, 0, 0, 0) when the property is not set.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& colour);

    bool HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }
    // 0 when the property is not set.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    // A texture slot exists once any of its three values is set; an empty texture is allowed.
    bool HasTexture(std::string_view property) const { return textures_.find(property) != textures_.end(); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    // (1, 1) and (0, 0) for a slot that is not set.
    Vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vec2& scale);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vec2& offset);

    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const {
        return keywords_.find(keyword) != keywords_.end();
    }
    const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vec2 scale{1.0f, 1.0f};
        Vec2 offset{0.0f, 0.0f};
    };
    TextureSlot& Slot(std::string_view property);

    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine

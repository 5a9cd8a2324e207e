// Photographs any object on its own: a hidden camera and light look at it from above and to the
// side on a layer of its own, and the picture comes back as a sprite (and a PNG file when asked).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/event/event.h"
#include "engine/math/color.h"
#include "engine/view/sprite.h"
#include "engine/scene/game_object.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace vexmold {

class ThumbnailRenderer {
public:
    static constexpr const char* kLayerName = "Thumbnail";

    // A sprite of size x size pixels over the whole picture, pivot at the centre. The object's
    // parent, layers and the scene's sky and ambient light are as before afterwards. Null, with an
    // error logged, for no object or a size outside 1..Texture2D::kMaxSize.
    static std::shared_ptr<engine::Sprite> Render(
        engine::GameObject* object, const engine::Color& background, int size,
        const std::optional<std::filesystem::path>& pngPath = std::nullopt);

    // The dedicated layer: the one of that name, else the highest unnamed layer, named so.
    static int Layer(engine::Runtime& runtime);

    // Raised with the placed camera just before it draws (tools and tests look at its pose).
    static engine::Event<engine::Camera&>& Rendering(engine::Runtime& runtime);
};

}  // namespace vexmold

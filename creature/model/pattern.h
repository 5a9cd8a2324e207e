// A pattern item: the image laid over a creature's body, tinted by its colours.
#pragma once

#include <memory>

#include "creature/model/item.h"
#include "engine/view/texture.h"

namespace vexmold {

class Pattern final : public Item {
public:
    explicit Pattern(std::string id = "Pattern") : Item(std::move(id)) {}

    std::shared_ptr<engine::Texture2D> texture;

    // Made once from the whole texture with its pivot at the centre, then kept; the set icon
    // when there is no texture.
    std::shared_ptr<engine::Sprite> Icon() override;

private:
    std::shared_ptr<engine::Sprite> cachedIcon_;
};

}  // namespace vexmold

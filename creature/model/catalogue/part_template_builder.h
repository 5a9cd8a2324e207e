// Turns a part's mesh and materials into its three templates (engine prefabs): a root object
// named by the item id with a "Model" child that draws the mesh; a limb's template also carries
// its bone chain ("Bone 0" ... under the root) and the "Tip" point where a hand or foot attaches.
// With an item, the root carries the part constructor of the item's kind.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creature/model/body_part.h"
#include "creature/model/body_part_templates.h"
#include "creature/model/catalogue/part_mesh_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace vexmold {

inline constexpr const char* kPartModelName = "Model";
inline constexpr const char* kLimbTipName = "Tip";
std::string LimbBoneName(int bone);

BodyPartTemplates MakePartTemplates(const std::string& id, std::shared_ptr<engine::Mesh> mesh,
                                    std::vector<std::shared_ptr<engine::Material>> materials,
                                    std::optional<LimbShape> limb, const BodyPart* item = nullptr);

}  // namespace vexmold

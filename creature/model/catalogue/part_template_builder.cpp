#include "creature/model/catalogue/part_template_builder.h"

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace vexmold {

std::string LimbBoneName(int bone) { return "Bone " + std::to_string(bone); }

BodyPartTemplates MakePartTemplates(const std::string& id, std::shared_ptr<engine::Mesh> mesh,
                                    std::vector<std::shared_ptr<engine::Material>> materials,
                                    std::optional<LimbShape> limb) {
    auto build = [mesh = std::move(mesh), materials = std::move(materials), limb](engine::GameObject& root) {
        engine::GameObject* model = engine::GameObject::Create(kPartModelName, root.GetTransform());
        if (!limb) {
            model->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
            model->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(materials);
            return;
        }
        auto* renderer = model->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        renderer->SetSharedMaterials(materials);
        std::vector<engine::Ref<engine::Transform>> bones;
        engine::Transform* parent = root.GetTransform();
        for (int b = 0; b < limb->bones; ++b) {
            engine::Transform* bone = engine::GameObject::Create(LimbBoneName(b), parent)->GetTransform();
            bone->SetLocalPosition({0.0f, 0.0f, b == 0 ? 0.0f : limb->boneLength});
            bones.emplace_back(bone);
            parent = bone;
        }
        engine::GameObject::Create(kLimbTipName, parent)
            ->GetTransform()
            ->SetLocalPosition({0.0f, 0.0f, limb->boneLength});
        renderer->SetRootBone(bones.front().Get());
        renderer->SetBones(std::move(bones));
    };
    BodyPartTemplates templates;
    templates.constructible = std::make_shared<engine::Prefab>(engine::Prefab{id, build});
    templates.animatable = std::make_shared<engine::Prefab>(engine::Prefab{id + " (Animatable)", build});
    templates.editable = std::make_shared<engine::Prefab>(engine::Prefab{id + " (Editable)", build});
    return templates;
}

}  // namespace vexmold

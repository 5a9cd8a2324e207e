/*
 * Builds a part's game objects from one closure that is copied into three prefabs and fills in the
 * root object it is given. MakePartTemplates first settles the constructor kind from the item's
 * runtime type, then captures that decision with the mesh, materials and limb shape. The closure
 * adds the constructor to the root, hands it the stretch shape indices, and draws the mesh with a
 * plain renderer or, given a limb shape, with a skinned renderer over a new bone chain.
 */
#include "creature/model/catalogue/part_template_builder.h"

#include "creature/model/body_part_kinds.h"
#include "creature/model/limb_constructor.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace vexmold {

std::string LimbBoneName(int bone) { return "Bone " + std::to_string(bone); }

BodyPartTemplates MakePartTemplates(const std::string& id, std::shared_ptr<engine::Mesh> mesh,
                                    std::vector<std::shared_ptr<engine::Material>> materials,
                                    std::optional<LimbShape> limb, const BodyPart* item) {
    PartConstructorKind kind = PartConstructorKind::None;
    if (item) {
        kind = dynamic_cast<const Limb*>(item)        ? PartConstructorKind::Limb
               : dynamic_cast<const Extremity*>(item) ? PartConstructorKind::Extremity
                                                      : PartConstructorKind::BodyPart;
    }
    // A limb item needs the bone chain its constructor drives.
    if (kind == PartConstructorKind::Limb && !limb) kind = PartConstructorKind::None;
    // dynamic_cast of a null item gives null, so without an item both flags are false and the kind
    // stays None.
    const bool isLeg = dynamic_cast<const Leg*>(item) != nullptr;
    const bool isFoot = dynamic_cast<const Foot*>(item) != nullptr;
    // Captures are by value because the closure outlives this call. Its copies share one mesh and
    // one set of materials through their shared pointers.
    auto build = [mesh = std::move(mesh), materials = std::move(materials), limb, kind, isLeg,
                  isFoot](engine::GameObject& root) {
        BodyPartConstructor* part = nullptr;
        LimbConstructor* limbPart = nullptr;
        switch (kind) {
            case PartConstructorKind::None:
                break;
            case PartConstructorKind::BodyPart:
                part = root.AddComponent<BodyPartConstructor>();
                break;
            case PartConstructorKind::Limb:
                limbPart = isLeg ? static_cast<LimbConstructor*>(root.AddComponent<LegConstructor>())
                                 : root.AddComponent<ArmConstructor>();
                part = limbPart;
                break;
            case PartConstructorKind::Extremity:
                part = isFoot ? static_cast<BodyPartConstructor*>(root.AddComponent<FootConstructor>())
                              : root.AddComponent<HandConstructor>();
                break;
        }
        engine::GameObject* model = engine::GameObject::Create(kPartModelName, root.GetTransform());
        if (part) {
            part->model = model->GetTransform();
            for (int axis = 0; axis < 3; ++axis) {
                const int negative = mesh->GetBlendShapeIndex(StretchShapeName(axis, false));
                const int positive = mesh->GetBlendShapeIndex(StretchShapeName(axis, true));
                // An axis is wired up only when the mesh has both its shapes; an index of -1 for
                // either one skips it.
                if (negative < 0 || positive < 0) continue;
                part->SetStretchIndex(static_cast<StretchAxis>(axis), false, negative);
                part->SetStretchIndex(static_cast<StretchAxis>(axis), true, positive);
            }
        }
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
            // Positions are local to the parent bone, so with a length of 0.2 three bones land at
            // z 0, 0.2 and 0.4 from the root, and the tip at 0.6.
            bone->SetLocalPosition({0.0f, 0.0f, b == 0 ? 0.0f : limb->boneLength});
            bones.emplace_back(bone);
            parent = bone;
        }
        engine::Transform* tip = engine::GameObject::Create(kLimbTipName, parent)->GetTransform();
        tip->SetLocalPosition({0.0f, 0.0f, limb->boneLength});
        // A limb shape can come without a limb item; the chain is then still built and skinned,
        // but no constructor receives it.
        if (limbPart) {
            limbPart->bones = bones;
            limbPart->root = bones.front();
            limbPart->extremity = tip;
        }
        // The root bone is read before the next line moves the vector away. This and the block
        // above need a limb of at least one bone.
        renderer->SetRootBone(bones.front().Get());
        renderer->SetBones(std::move(bones));
    };
    BodyPartTemplates templates;
    templates.constructorKind = kind;
    templates.limbBoneCount = kind == PartConstructorKind::Limb ? limb->bones : 0;
    templates.constructible = std::make_shared<engine::Prefab>(engine::Prefab{id, build});
    templates.animatable = std::make_shared<engine::Prefab>(engine::Prefab{id + " (Animatable)", build});
    templates.editable = std::make_shared<engine::Prefab>(engine::Prefab{id + " (Editable)", build});
    return templates;
}

}  // namespace vexmold

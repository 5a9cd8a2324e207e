/*
 * Packages the assembly of a creature object as a prefab whose build function creates the child
 * objects, adds the components, then hands transforms, materials and quality to the constructor
 * component. The caller's additions run last, on a root that is already wired up.
 */
#include "creature/model/creature_template.h"

#include "creature/model/creature_constructor.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace vexmold {

engine::Prefab MakeCreatureTemplate(CreatureTemplateSettings settings) {
    engine::Prefab prefab;
    prefab.name = settings.name;
    // Captured by copy because the function outlives this call. Materials and quality are shared
    // pointers, so copies of the settings refer to the same objects.
    prefab.build = [settings](engine::GameObject& creature) {
        creature.AddComponent<engine::Rigidbody>();
        engine::GameObject* body = engine::GameObject::Create(kCreatureBodyName, creature.GetTransform());
        engine::GameObject* model = engine::GameObject::Create(kCreatureModelName, body->GetTransform());
        model->AddComponent<engine::SkinnedMeshRenderer>();
        engine::GameObject* root = engine::GameObject::Create(kCreatureRootName, body->GetTransform());
        auto* constructor = creature.AddComponent<CreatureConstructor>();
        constructor->body = body->GetTransform();
        constructor->model = model->GetTransform();
        constructor->root = root->GetTransform();
        constructor->bodyMaterial = settings.bodyMaterial;
        constructor->bodyPartMaterial = settings.bodyPartMaterial;
        constructor->boneSettings = settings.quality;
        if (settings.addComponents) settings.addComponents(creature);
    };
    return prefab;
}

}  // namespace vexmold

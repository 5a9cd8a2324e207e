// What a creature eats, from its mouths.
#pragma once

namespace vexmold {

enum class Diet { None = 0, Omnivore = 1, Carnivore = 2, Herbivore = 3 };

}  // namespace vexmold

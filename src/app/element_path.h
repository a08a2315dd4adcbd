#pragma once

#include <string>
#include <string_view>

namespace engine {
class Element;
class World;
}  // namespace engine

namespace app {

// Finds an element of the loaded world by a script path:
// - names joined by "/", the first naming a root element (of the active scene or a surviving
//   one), the others a child of the element before;
// - "#N" instead of a name selects the N-th element (from 0) at that level;
// - a leading "**/" matches the first element, in tree order, whose path ends with the rest.
// Hidden elements are found too; elements being destroyed are not. On failure returns nullptr
// and says why in `error`.
engine::Element* FindElement(const engine::World& world, std::string_view path, std::string& error);

}  // namespace app

/*
 * Tests an ingredient's position against the bowl and, on a hit, ends its drag and sinks its
 * sprites in the drawing order.
 */
#include "toolkit/drag.hpp"

#include "platform/render/sprite.hpp"

namespace bake {

namespace {
void addToOrders(GameObject& o, int i) {
  // The same shift for each sprite keeps their order among themselves.
  for (Sprite* s : o.getAll<Sprite>()) s->sortingOrder += i;
  for (GameObject* child : o.children())
    if (child->activeSelf()) addToOrders(*child, i);
}
}  // namespace

void DragMixIngredients::changeOrder(int i) {
  addToOrders(gameObject(), i);
}

bool DragMixIngredients::doBasicCollison() {
  if (!kBowl.contains(gameObject().position().xy())) return false;
  scene().require<Sprite>("Arrow").hide();
  drop();
  changeOrder(-50);
  return true;
}

}  // namespace bake

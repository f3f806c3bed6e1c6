// Walking a tree of scene objects without recursion.
#pragma once

#include "engine/core/SceneObject.h"

#include <vector>

namespace vx {

// Depth first, parents before children, siblings in order; with a stack of
// its own, so a chain of any depth cannot overflow the call stack. `Object`
// is SceneObject or const SceneObject; `f` must not change the tree.
template <class Object, class F>
void ForEachInTree(Object& root, F&& f) {
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object& o = *stack.back();
    stack.pop_back();
    f(o);
    for (size_t i = o.ChildCount(); i-- > 0;) stack.push_back(&o.Child(i));
  }
}

}  // namespace vx

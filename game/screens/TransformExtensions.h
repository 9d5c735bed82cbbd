#pragma once
// Emptying a node of its children (lists that are built again from data).

#include "engine/ui/Node.h"

namespace TransformExtensions {

// Both destroy every child node at once; the node itself stays.
inline void ClearChildren(engine::Node& transform) { transform.DestroyChildren(); }
inline void RemoveChildren(engine::Node& transform) { ClearChildren(transform); }

}  // namespace TransformExtensions

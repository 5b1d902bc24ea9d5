// Replacing a texture handle throughout an intrusive list of scene objects. Handles are compared
// only, never dereferenced, and no reference counts change: the client owns the textures.
#pragma once

namespace lantern {

// Every node whose `texture` is `from` gets `to`; the number of nodes changed.
template <typename Node, typename Texture>
int ReplaceTextureInList(Node* head, const void* from, Texture* to) {
  int changed = 0;
  for (Node* node = head; node; node = node->next)
    if (node->texture == from) node->texture = to, ++changed;
  return changed;
}

}  // namespace lantern

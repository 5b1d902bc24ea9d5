// Stable merge sort of an intrusive singly linked list, in place: nodes are relinked, never copied.
// Items whose keys tie keep their order from the previous sort, so a list re-sorted every frame
// does not flicker between equal keys.
#pragma once

namespace lantern {

// `next` names the link member; `before(a, b)` is true when a must come before b.
template <typename Node, typename Before>
Node* StableSortList(Node* head, Node* Node::*next, Before before) {
  if (!head || !(head->*next)) return head;

  // Split in the middle: the slow pointer stops at the end of the first half.
  Node* slow = head;
  for (Node* fast = head->*next; fast && fast->*next; fast = fast->*next->*next) slow = slow->*next;
  Node* second = slow->*next;
  slow->*next = nullptr;

  Node* left = StableSortList(head, next, before);
  Node* right = StableSortList(second, next, before);

  // Merge; on a tie the left item goes first, which keeps the sort stable.
  Node* merged = nullptr;
  Node** tail = &merged;
  while (left && right) {
    Node*& from = before(*right, *left) ? right : left;
    *tail = from;
    tail = &(from->*next);
    from = from->*next;
  }
  *tail = left ? left : right;
  return merged;
}

}  // namespace lantern

#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

// A winner tree: the smallest of some entries by their `<`, kept up to date as one entry changes at
// a time. A change costs one comparison for each level, and the tree is no taller than its entries
// need. An entry carries its leaf's number, both to break ties and to tell whose the top is.
template <class Entry>
class TournamentT {
 public:
  // `entryAt(leaf)` gives the first entries. `absent`, which loses to all, stands on spare leaves.
  template <class EntryAt>
  void Start(size_t leaves, Entry absent, EntryAt entryAt) {
    width_ = std::bit_ceil(leaves);
    nodes_.assign(2 * width_, absent);
    for (size_t leaf = 0; leaf < leaves; ++leaf) nodes_[width_ + leaf] = entryAt(leaf);
    for (size_t node = width_ - 1; node >= 1; --node) {
      nodes_[node] = std::min(nodes_[2 * node], nodes_[2 * node + 1]);
    }
  }

  const Entry& Top() const { return nodes_[1]; }

  // The smallest but that of `leaf`; `absent` if there is none.
  Entry BestRival(size_t leaf) const {
    Entry best = nodes_[0];
    for (size_t node = width_ + leaf; node > 1; node /= 2) {
      const Entry rival = nodes_[node ^ 1];
      best = rival < best ? rival : best;
    }
    return best;
  }

  void Replace(size_t leaf, Entry entry) {
    Entry* const nodes = nodes_.data();
    for (size_t node = width_ + leaf; node > 1; node /= 2) {
      nodes[node] = entry;
      const Entry rival = nodes[node ^ 1];
      entry = rival < entry ? rival : entry;
    }
    nodes[1] = entry;
  }

 private:
  size_t width_ = 0;
  std::vector<Entry> nodes_;  // `absent`, then the root; the children of node n are 2n and 2n + 1
};

// The half of the 16-bit runtime that looks at the word and moves the cursor.
#include <algorithm>
#include <climits>

#include "text/uruntime.h"

namespace {

// The two ways to read. Units are counted from the cursor, and in a string from the matching end.
struct ForwardT {
  static constexpr int kStep = 1;
  static int Room(const USN_env* env) { return env->l - env->c; }
  static int Unit(const USN_env* env, int i) { return env->p[env->c + i]; }
  static int Unit(const unsigned short* s, int, int i) { return s[i]; }
};

struct BackwardT {
  static constexpr int kStep = -1;
  static int Room(const USN_env* env) { return env->c - env->lb; }
  static int Unit(const USN_env* env, int i) { return env->p[env->c - 1 - i]; }
  static int Unit(const unsigned short* s, int n, int i) { return s[n - 1 - i]; }
};

struct RangeT {
  int low;
  int high;
  bool Has(int unit) const { return low <= unit && unit <= high; }
};

struct GroupT {
  const unsigned char* bitmap;
  RangeT range;
  bool Has(int unit) const {
    const int bit = unit - range.low;
    return range.Has(unit) && (bitmap[bit / CHAR_BIT] >> (bit % CHAR_BIT) & 1);
  }
};

constexpr bool kInside = true;
constexpr bool kOutside = false;

template <class WayT, class SetT>
int MatchUnit(USN_env* env, bool inside, SetT set) {
  if (WayT::Room(env) <= 0 || set.Has(WayT::Unit(env, 0)) != inside) return 0;
  env->c += WayT::kStep;
  return 1;
}

// Compares the word with s, given that their first `common` units agree, and brings `common` up to
// date. The result is 0 if all of s is there, and negative if the word sorts before s.
template <class WayT>
int Compare(const USN_env* env, int n, const unsigned short* s, int& common) {
  for (; common < n; ++common) {
    if (common >= WayT::Room(env)) return -1;
    const int difference = WayT::Unit(env, common) - WayT::Unit(s, n, common);
    if (difference != 0) return difference;
  }
  return 0;
}

template <class WayT>
int MatchString(USN_env* env, int n, const unsigned short* s) {
  int common = 0;
  if (Compare<WayT>(env, n, s, common) != 0) return 0;
  env->c += WayT::kStep * n;
  return 1;
}

template <class WayT>
int MatchAmong(USN_env* env, const uamong* table, int count) {
  // Find the last entry that does not sort after the word. What the word shares with both bounds it
  // shares with every entry between them, and need not be compared again.
  int low = kNoSubstring;
  int high = count;
  int commonLow = 0;
  int commonHigh = 0;
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    int common = std::min(commonLow, commonHigh);
    if (Compare<WayT>(env, table[middle].size, table[middle].string, common) < 0) {
      high = middle;
      commonHigh = common;
    } else {
      low = middle;
      commonLow = common;
    }
  }

  // Any entry that matches is that one, or a part of it.
  const int start = env->c;
  for (int i = low; i != kNoSubstring; i = table[i].substring) {
    const uamong& entry = table[i];
    if (entry.size > commonLow) continue;
    const int end = start + WayT::kStep * entry.size;
    env->c = end;
    const bool accepted = !entry.routine || entry.routine(env);
    env->c = end;
    if (accepted) return entry.result;
  }
  return 0;
}

}  // namespace

int uin_grouping(USN_env* env, const unsigned char* group, int low, int high) {
  return MatchUnit<ForwardT>(env, kInside, GroupT{group, {low, high}});
}

int uin_grouping_b(USN_env* env, const unsigned char* group, int low, int high) {
  return MatchUnit<BackwardT>(env, kInside, GroupT{group, {low, high}});
}

int uout_grouping(USN_env* env, const unsigned char* group, int low, int high) {
  return MatchUnit<ForwardT>(env, kOutside, GroupT{group, {low, high}});
}

int uout_grouping_b(USN_env* env, const unsigned char* group, int low, int high) {
  return MatchUnit<BackwardT>(env, kOutside, GroupT{group, {low, high}});
}

int uin_range(USN_env* env, int low, int high) {
  return MatchUnit<ForwardT>(env, kInside, RangeT{low, high});
}

int uin_range_b(USN_env* env, int low, int high) {
  return MatchUnit<BackwardT>(env, kInside, RangeT{low, high});
}

int uout_range(USN_env* env, int low, int high) {
  return MatchUnit<ForwardT>(env, kOutside, RangeT{low, high});
}

int uout_range_b(USN_env* env, int low, int high) {
  return MatchUnit<BackwardT>(env, kOutside, RangeT{low, high});
}

int ueq_s(USN_env* env, int n, const unsigned short* s) { return MatchString<ForwardT>(env, n, s); }

int ueq_s_b(USN_env* env, int n, const unsigned short* s) {
  return MatchString<BackwardT>(env, n, s);
}

int ueq_v(USN_env* env, const unsigned short* s) { return ueq_s(env, UStringSize(s), s); }

int ueq_v_b(USN_env* env, const unsigned short* s) { return ueq_s_b(env, UStringSize(s), s); }

int ufind_among(USN_env* env, const uamong* table, int count) {
  return MatchAmong<ForwardT>(env, table, count);
}

int ufind_among_b(USN_env* env, const uamong* table, int count) {
  return MatchAmong<BackwardT>(env, table, count);
}

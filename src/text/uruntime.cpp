// The half of the 16-bit runtime that owns and changes strings.
#include "text/uruntime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "text/quietly.h"

namespace {

constexpr int kFirstCapacity = 1;
constexpr int kSpareCapacity = 20;
constexpr int kUnnumbered = -1;

// Sits directly before the units. UStringSize reads the int next to them, so size must stay last.
struct HeaderT {
  int capacity;
  int size;
};

HeaderT& Header(unsigned short* s) { return reinterpret_cast<HeaderT*>(s)[-1]; }

unsigned short* NewString(int capacity) {
  return Quietly([&] {
    // The extra unit is the one promised beyond the capacity. With 4-byte ints and 2-byte units, a
    // capacity of 1 takes 8 + 4 = 12 bytes.
    void* block = operator new(sizeof(HeaderT) + (capacity + size_t{1}) * sizeof(unsigned short));
    return reinterpret_cast<unsigned short*>(new (block) HeaderT{capacity, 0} + 1);
  });
}

// Gives s, or the string that has taken its place, with a size of n; or null.
unsigned short* Resize(unsigned short* s, int n) {
  // Growing frees the old block, so callers must store the result. On failure s is still valid,
  // with its old size.
  if (n > Header(s).capacity) s = uincrease_size(s, n);
  if (s) Header(s).size = n;
  return s;
}

void MoveUnits(unsigned short* to, const unsigned short* from, int n) {
  // The test lets a deletion pass null with n = 0. The ranges may overlap when a tail shifts
  // within the word, hence memmove.
  if (n > 0) std::memmove(to, from, n * sizeof *to);
}

unsigned short* Assign(unsigned short* s, const unsigned short* units, int n) {
  s = Resize(s, n);
  if (s) MoveUnits(s, units, n);
  return s;
}

void CheckSlice(USN_env* env) {
  const int bounds[] = {0, env->bra, env->ket, env->l, UStringSize(env->p)};
  // One test for 0 <= bra <= ket <= l <= size. Equal neighbours pass, so an empty slice is
  // allowed.
  if (std::is_sorted(std::begin(bounds), std::end(bounds))) return;
  std::fputs("faulty slice operation:\n", stderr);
  udebug(env, kUnnumbered, 0);
  std::exit(EXIT_FAILURE);
}

template <class T>
T* NewZeros(int count) {
  return count > 0 ? new T[count]() : nullptr;
}

}  // namespace

USN_env* USN_create_env(int strings, int integers, int booleans) {
  return Quietly([&]() -> USN_env* {
    // Closes a half-made environment on any early exit. For that, pointers start null, and S_size
    // is set only once S exists, or the closing loop would read through null.
    std::unique_ptr<USN_env, void (*)(USN_env*)> env(new USN_env{}, USN_close_env);
    env->S = NewZeros<unsigned short*>(strings);
    env->S_size = strings;
    env->I = NewZeros<int>(integers);
    env->I_size = integers;
    env->B = NewZeros<unsigned short>(booleans);
    env->B_size = booleans;
    for (int i = 0; i < strings; ++i) {
      env->S[i] = ucreate_s();
      if (!env->S[i]) return nullptr;
    }
    env->p = ucreate_s();
    return env->p ? env.release() : nullptr;
  });
}

void USN_close_env(USN_env* env) {
  if (!env) return;
  for (int i = 0; i < env->S_size; ++i) ulose_s(env->S[i]);
  ulose_s(env->p);
  delete[] env->S;
  delete[] env->I;
  delete[] env->B;
  delete env;
}

unsigned short* ucreate_s() { return NewString(kFirstCapacity); }

void ulose_s(unsigned short* s) {
  if (s) operator delete(&Header(s));
}

unsigned short* uincrease_size(unsigned short* s, int n) {
  unsigned short* grown = NewString(n + kSpareCapacity);
  if (!grown) return nullptr;
  // Copies by capacity, not size. The old block is freed only after this, so a failed allocation
  // leaves it intact.
  MoveUnits(grown, s, std::min(Header(s).capacity, Header(grown).capacity));
  ulose_s(s);
  return grown;
}

unsigned short* uslice_to(USN_env* env, unsigned short* s) {
  CheckSlice(env);
  return Assign(s, env->p + env->bra, env->ket - env->bra);
}

unsigned short* uassign_to(USN_env* env, unsigned short* s) { return Assign(s, env->p, env->l); }

int USN_set_current(USN_env* env, int n, const unsigned short* s) {
  // Only the word, its length and the cursor change; lb, bra and ket keep their values from the
  // word before.
  const int change = ureplace_s(env, 0, env->l, n, s);
  env->c = 0;
  return change;
}

// Putting 3 units in place of [2, 4) in a word of 6 gives a change of 1: the tail moves from 4 to
// 5, a cursor at 5 goes to 6, and one at 3 falls back to 2. s must not point into the word, which
// may move before s is copied.
int ureplace_s(USN_env* env, int from, int to, int n, const unsigned short* s) {
  const int change = n - (to - from);
  if (change != 0) {
    const int size = UStringSize(env->p);
    unsigned short* word = Resize(env->p, size + change);
    if (!word) return 0;
    // The tail moves first, or a longer replacement would overwrite its start.
    MoveUnits(word + from + n, word + to, size - to);
    env->p = word;
    env->l += change;
    env->c = env->c >= to ? env->c + change : std::min(env->c, from);
  }
  MoveUnits(env->p + from, s, n);
  return change;
}

int uslice_from_s(USN_env* env, int n, const unsigned short* s) {
  CheckSlice(env);
  // bra and ket are not adjusted. After deleting [3, 5) from a word of 5, ket is still 5 but l is
  // 3, so the slice must be set again before its next use.
  return ureplace_s(env, env->bra, env->ket, n, s);
}

int uslice_from_v(USN_env* env, const unsigned short* s) {
  return uslice_from_s(env, UStringSize(s), s);
}

int uslice_del(USN_env* env) { return uslice_from_s(env, 0, nullptr); }

int uinsert_s(USN_env* env, int from, int to, int n, const unsigned short* s) {
  const int change = ureplace_s(env, from, to, n, s);
  // Inserting 2 units at 3 turns the slice [3, 5) into [5, 7).
  if (from <= env->bra) env->bra += change;
  if (from <= env->ket) env->ket += change;
  return change;
}

int uinsert_v(USN_env* env, int from, int to, const unsigned short* s) {
  return uinsert_s(env, from, to, UStringSize(s), s);
}

void udebug(USN_env* env, int number, int line) {
  const int size = UStringSize(env->p);
  if (number >= 0) std::printf("%3d (line %4d): [%d]'", number, line, size);
  // Runs one past the last unit so that marks at the end of the word are printed too.
  for (int i = 0; i <= size; ++i) {
    if (i == env->lb) std::putchar('{');
    if (i == env->bra) std::putchar('[');
    if (i == env->c) std::putchar('|');
    if (i == env->ket) std::putchar(']');
    if (i == env->l) std::putchar('}');
    // putchar keeps only the low byte of a unit, so letters above 255 do not print as themselves.
    if (i < size) std::putchar(env->p[i] == 0 ? '#' : env->p[i]);
  }
  std::fputs("'\n", stdout);
}

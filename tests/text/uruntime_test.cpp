/*
 * Checks the 16-bit Snowball runtime: tests at the cursor, table lookup, and changes to the word
 * and its slice. Load sets up the word, cursor and slice in one shared environment, a runtime
 * function acts on it, and the tests read the fields or the drawing that Picture captures.
 */
#include "text/uruntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned short> Units(std::string_view text) { return {text.begin(), text.end()}; }
std::string Text(const unsigned short* s) { return {s, s + UStringSize(s)}; }

class URuntime : public testing::Test {
 protected:
  ~URuntime() override { USN_close_env(env); }

  void Load(std::string_view word, int cursor, int bra = 0, int ket = 0) {
    // The units are a temporary that is gone after this statement, so the environment must hold
    // its own copy.
    USN_set_current(env, word.size(), Units(word).data());
    env->c = cursor;
    env->bra = bra;
    env->ket = ket;
  }

  std::string Picture(int number = -1) {
    testing::internal::CaptureStdout();
    udebug(env, number, 12);
    return testing::internal::GetCapturedStdout();
  }

  USN_env* env = USN_create_env(1, 1, 1);
};

TEST_F(URuntime, TestsOneUnitEachWay) {
  static constexpr unsigned char kBAndK[] = {0x01, 0x02};
  const auto ab = Units("ab");
  // What a test does from each place in the word: a step forward or back, or nothing.
  const auto steps = [&](auto test, auto... arguments) {
    std::string moves;
    for (int cursor = 0; cursor <= 5; ++cursor) {
      Load("abckz", cursor);
      const int matched = test(env, arguments...);
      // A match must move the cursor, and a failed test must leave it in place.
      EXPECT_EQ(matched, env->c != cursor);
      moves += env->c > cursor ? '>' : env->c < cursor ? '<' : '.';
    }
    return moves;
  };
  EXPECT_EQ(steps(uin_grouping, kBAndK, 'b', 'k'), ".>.>..");
  EXPECT_EQ(steps(uout_grouping, kBAndK, 'b', 'k'), ">.>.>.");
  // Backward tests look at the unit before the cursor, so b and k match from places 2 and 4, not 1
  // and 3.
  EXPECT_EQ(steps(uin_grouping_b, kBAndK, 'b', 'k'), "..<.<.");
  EXPECT_EQ(steps(uout_grouping_b, kBAndK, 'b', 'k'), ".<.<.<");
  EXPECT_EQ(steps(uin_range, 'b', 'k'), ".>>>..");
  EXPECT_EQ(steps(uout_range, 'b', 'k'), ">...>.");
  EXPECT_EQ(steps(uin_range_b, 'b', 'k'), "..<<<.");
  EXPECT_EQ(steps(uout_range_b, 'b', 'k'), ".<...<");
  EXPECT_EQ(steps(ueq_s, 2, ab.data()), ">.....");
  EXPECT_EQ(steps(ueq_s_b, 2, ab.data()), "..<...");
  // Load leaves this limit alone. From place 2 only one unit is now in reach, too few for "ab".
  env->lb = 1;
  EXPECT_EQ(steps(ueq_s_b, 2, ab.data()), "......");
}

TEST_F(URuntime, FindsTheLongestEntryWhoseRoutineAgrees) {
  // Refuses by returning 0, and also moves the cursor, which the search must put right before it
  // goes on.
  const auto refuse = [](USN_env* env) { return env->c = 0; };
  const auto a = Units("a"), aba = Units("aba"), ababa = Units("ababa"), c = Units("c");
  // Palindromes, so that one table serves both ways.
  const uamong table[] = {{1, a.data(), -1, 1, nullptr},
                          {3, aba.data(), 0, 2, nullptr},
                          {5, ababa.data(), 1, 3, refuse},
                          {1, c.data(), -1, 4, refuse}};
  struct CaseT {
    std::string word;
    int result;
    int length;
  };
  for (const auto& [word, result, length] : {CaseT{"a", 1, 1},
                                             {"ab", 1, 1},
                                             {"abaz", 2, 3},
                                             {"ababa", 2, 3},
                                             {"az", 1, 1},
                                             {"", 0, 0},
                                             {"A", 0, 0},
                                             {"b", 0, 0},
                                             {"z", 0, 0}}) {
    Load(word, 0);
    EXPECT_EQ(ufind_among(env, table, 4), result) << word;
    EXPECT_EQ(env->c, length) << word;
    Load(std::string(word.rbegin(), word.rend()), word.size());
    EXPECT_EQ(ufind_among_b(env, table, 4), result) << word;
    EXPECT_EQ(env->l - env->c, length) << word;
  }
  Load("c", 1);
  EXPECT_EQ(ufind_among_b(env, table, 4), 0);
}

TEST_F(URuntime, MovesTheCursorAndTheSliceWithAChange) {
  Load("abcdef", 5, 2, 4);
  // Two units go in before the slice, so the cursor moves from 5 to 7 and the slice from 2..4 to
  // 4..6.
  EXPECT_EQ(uinsert_s(env, 1, 1, 2, Units("XY").data()), 2);
  EXPECT_EQ(Picture(), "{aXYb[cd]e|f}'\n");
  // This place is inside the slice, so only its end moves. The drawing shows the zero unit as #.
  EXPECT_EQ(uinsert_s(env, 5, 5, 1, Units({"\0", 1}).data()), 1);
  EXPECT_EQ(Picture(7), "  7 (line   12): [9]'{aXYb[c#d]e|f}'\n");

  Load("abcdef", 3, 2, 4);
  EXPECT_EQ(uslice_del(env), -2);
  // The cursor was inside the deleted part and goes to its start, but ket stays at 4, now the end
  // of "abef".
  EXPECT_EQ(Picture(), "{ab[|ef]}'\n");
}

TEST_F(URuntime, GrowsItsStrings) {
  const std::string run(50, 'x');
  unsigned short*& kept = env->S[0];
  Load("<" + run + ">", 1, 1, 51);
  // The string may move as it grows, so the returned pointer has to be stored back in S[0].
  kept = uslice_to(env, kept);
  EXPECT_EQ(Text(kept), run);
  EXPECT_TRUE(ueq_v(env, kept) && env->c == 51);
  EXPECT_TRUE(ueq_v_b(env, kept) && env->c == 1);

  EXPECT_EQ(uinsert_v(env, 0, 0, kept), 50);
  // The insertion moved bra from 1 to 51. The slice is now a single x, and putting 50 in its place
  // adds 49.
  env->ket = env->bra + 1;
  EXPECT_EQ(uslice_from_v(env, kept), 49);
  kept = uassign_to(env, kept);
  EXPECT_EQ(Text(kept), run + "<" + run + run.substr(1) + ">");
}

TEST_F(URuntime, EndsTheProcessAtAFaultySlice) {
  // The slice ends at 4, past the three units of the word. EXPECT_EXIT runs the call in a child
  // process, so the exit does not end the tests.
  Load("abc", 0, 2, 4);
  EXPECT_EXIT(uslice_del(env), testing::ExitedWithCode(1), "faulty slice operation:\n");
}

}  // namespace

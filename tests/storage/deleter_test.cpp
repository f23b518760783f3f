/*
 * Tests a set of deleted record numbers that can be changed, counted by range, compacted after a
 * merge and stored in a file. A standard set receives the same random changes and gives the
 * expected answers. The stored block is compared byte for byte, then read back whole, cut short
 * and with a wrong beginning. The status is reset only when a block is read, so in the other tests
 * an error from one call can still be seen after later ones.
 */
#include "storage/deleter.h"

#include <random>
#include <set>
#include <vector>

#include "storage/helpers.h"

namespace {

using Numbers = std::vector<unsigned long>;

static_assert(std::is_nothrow_move_assignable_v<ZarnRecordDeleterT>);

class Deleter : public FileFixtureT {
 protected:
  void Delete(const Numbers& numbers) {
    set.DeleteRecordNums(numbers.data(), numbers.size(), &status);
  }
  Numbers Listed() const {
    // The count has to be taken first, since it makes the room that the output call fills.
    Numbers numbers(set.GetNumberOfRecordsDeleted());
    set.OutputDeletedRecords(numbers.data());
    return numbers;
  }
  long ReadBlock(std::string_view bytes) {
    OpenWith(bytes);
    set = {};
    status = kOk;
    set.ReadInDeletedRecordNums(&file, &status);
    return status;
  }

  ZarnRecordDeleterT set;
  long status = kOk;
};

}  // namespace

TEST_F(Deleter, AgreesWithASet) {
  std::mt19937 random(6);
  // Close to the ends of the bitmap's words and pages, and of the 32 bits.
  const auto number = [&]() -> unsigned long {
    return Numbers{1, 16300, 65500, UINT32_MAX - 199}[random() % 4] + random() % 200;
  };
  std::set<unsigned long> model;
  set.BringRecordsOnLine(20000);
  for (int step = 0; step < 3000; ++step) {
    const unsigned long n = number();
    ASSERT_EQ(set.IsRecordDeleted(n), model.contains(n));
    if (random() % 3) {
      Delete({n});
      model.insert(n);
    } else {
      set.UnDeleteRecordNums(&n, 1, &status);
      model.erase(n);
    }
    if (step % 20 == 0) {
      // The braces matter: given a list, minmax returns values, while its two-argument form would
      // return references to temporaries. The upper end does not count, so adding 1 lets a range
      // reach past the highest 32-bit number.
      const auto [from, to] = std::minmax({n, number() + 1});
      unsigned long count;
      set.GetDeletedRecordCount(&count, from, to);
      ASSERT_EQ(count, std::distance(model.lower_bound(from), model.lower_bound(to)));
    }
  }
  EXPECT_EQ(status, kOk);
  EXPECT_EQ(Listed(), Numbers(model.begin(), model.end()));
}

TEST_F(Deleter, NumbersThatAreNoRecordsStayOut) {
  Delete({0});
  set.UnDeleteRecordNum(5, &status);
  set.ExpandDeleteBuff(5, &status);
  EXPECT_EQ(status, kOk);
  EXPECT_FALSE(set.Changed());
  // The number beyond 32 bits is reported, but the valid one after it is still deleted.
  Delete({(1ul << 32) + 3, 4});
  EXPECT_EQ(status, kBadParameter);
  EXPECT_TRUE(set.Changed());
  // The high bits must not be cut off, or this number would be taken for 4.
  EXPECT_FALSE(set.IsRecordDeleted((1ul << 32) + 4));
  EXPECT_EQ(Listed(), Numbers{4});
}

// Later numbers move down by the count of deleted records within the range, not by its width.
// Merging 1 to 5 drops record 2, so 9 becomes 8; merging 3 to 8 drops none and moves nothing.
TEST_F(Deleter, CompactionDropsTheMergedRangeAndMovesTheRestDown) {
  for (auto [first, last, left] : {std::tuple{1, 5, Numbers{8, 16383}},
                                   {3, 8, {2, 9, 16384}},
                                   {9, 9, {2, 16383}},
                                   {2, 20000, {}}}) {
    set = {};
    Delete({2, 9, 16384});
    set.CompactDeletedRecordNumbers(first, last);
    EXPECT_EQ(Listed(), left) << first;
    EXPECT_TRUE(set.Changed());
  }
}

TEST_F(Deleter, TheStoredBlock) {
  OpenWith("");
  Delete({258, 7});
  set.WriteOutDeletedRecordNums(&file, &status);
  const std::string block = Stored();
  // After two fixed words come the count and the numbers in rising order, whatever the order of
  // deletion, as four bytes each with the highest first: 258 is 01 02.
  EXPECT_EQ(Hex(block), "AB 12 CD 34 00 00 00 01 00 00 00 02 00 00 00 07 00 00 01 02");
  EXPECT_EQ(set.BlockLength(), block.size());

  EXPECT_EQ(ReadBlock(block), kOk);
  EXPECT_EQ(Listed(), (Numbers{7, 258}));
  EXPECT_TRUE(set.Changed());
  EXPECT_EQ(ReadBlock(block.substr(0, 8) + std::string(4, 0)), kOk);
  EXPECT_FALSE(set.Changed());
  EXPECT_EQ(ReadBlock("x" + block), kNotAnIndex);
  for (size_t length = 0; length < block.size(); ++length) {
    EXPECT_EQ(ReadBlock(block.substr(0, length)), kReadFailed) << length;
  }
  // The last cut takes one byte from 258, so 7 had already been read, and it stays in the set
  // despite the error.
  EXPECT_EQ(Listed(), Numbers{7});

  OpenWith("", kReadFile);
  set.WriteOutDeletedRecordNums(&file, &status);
  EXPECT_EQ(status, kWriteFailed);
}

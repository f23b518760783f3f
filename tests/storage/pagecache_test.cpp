/*
 * Tests the page cache behind GetBuffer. The first two tests load chosen pages and then call
 * CachedPages, which empties the file on disk so that only cached pages can still be returned.
 * Nothing else can be read after that, so a test with several cases writes and opens the file anew
 * for each.
 */
#include <numeric>
#include <vector>

#include "storage/helpers.h"

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kPages = 100;

class PageCache : public FileFixtureT {
 protected:
  void SetUp() override { OpenWith(bytes); }

  bool Fetch(size_t page, unsigned long& budget, size_t pageCount = kPages) {
    const unsigned char* data = file.GetBuffer(0, pageCount, budget, page * kPage, kPage);
    return data && AsText(data, kPage) == bytes.substr(page * kPage, kPage);
  }
  bool Fetch(size_t page) { return file.GetBuffer(page * kPage, kPage) != nullptr; }

  // Once the file has been emptied behind its back, only the cached pages can be had.
  std::vector<size_t> CachedPages() {
    std::filesystem::resize_file(path, 0);
    // With room for all pages, the probing does not push out those still to be asked for.
    file.AddBuffers(kPages);
    std::vector<size_t> pages;
    for (size_t page = 0; page < kPages; ++page) {
      if (Fetch(page)) pages.push_back(page);
    }
    return pages;
  }

  const std::string bytes = Noise(kPages * kPage);
};

std::vector<size_t> Range(size_t first, size_t last) {
  std::vector<size_t> numbers(last - first + 1);
  std::iota(numbers.begin(), numbers.end(), first);
  return numbers;
}

}  // namespace

TEST_F(PageCache, DropsTheLeastRecentlyUsed) {
  file.AddBuffers(4);  // which makes room for 15
  for (const size_t page : Range(1, 15)) ASSERT_TRUE(Fetch(page));
  // Fetching 1 again makes it recent, so 16 pushes out 2. The two reductions then drop 3, 4 and 5,
  // which leaves 1 and 6 to 16.
  ASSERT_TRUE(Fetch(1) && Fetch(16) && file.ReduceBuffers(2) && file.RemoveLastBuffer());
  std::vector<size_t> expected = Range(5, 16);
  expected[0] = 1;
  EXPECT_EQ(CachedPages(), expected);
}

TEST_F(PageCache, ReadsAWindowAheadWhileTheBudgetLasts) {
  struct Case {
    size_t page, pageCount, budget, first, last;
  };
  // The window spans up to twelve pages and shifts to stay in range, so page 99 gives 88 to 99. A
  // budget of 3 narrows it to 49 to 51, and with no budget the page itself is still read.
  for (auto [page, pageCount, budget, first, last] :
       {Case{0, 100, 64, 0, 11}, Case{99, 100, 64, 88, 99}, Case{50, 100, 64, 44, 55},
        Case{3, 5, 64, 0, 4}, Case{50, 100, 3, 49, 51}, Case{50, 100, 0, 50, 50}}) {
    OpenWith(bytes);
    file.AddBuffers(64);
    unsigned long left = budget;
    ASSERT_TRUE(Fetch(page, left, pageCount));
    // The page is cached by now, so asking again must not lower the budget.
    ASSERT_TRUE(file.ReadInBufferAndCache(0, pageCount, left, page * kPage, kPage));
    EXPECT_EQ(left, budget - std::min(budget, last - first + 1)) << page;
    EXPECT_EQ(CachedPages(), Range(first, last));
  }
}

TEST_F(PageCache, IsSharedByViewsAndNeverStale) {
  file.AddBuffers(20);
  FileClassT view(&file, 1024);
  // Equal pointers show that both objects use one cached copy.
  EXPECT_EQ(view.GetBuffer(kPage, kPage), file.GetBuffer(kPage, kPage));
  ASSERT_TRUE(file.Seek(kPage) && Put(file, "new") && file.Flush());
  EXPECT_EQ(AsText(view.GetBuffer(kPage, kPage), 3), "new");
  // One byte is left there, and a part of the requested length is not enough.
  EXPECT_EQ(view.GetBuffer(bytes.size() - 1, kPage), nullptr);
}

/*
 * Caches pages of a file in memory, and reads neighbouring pages ahead on a miss. The cache
 * belongs to the stream, and the FileClassT methods here flush their own object before looking up
 * or reading a page. PageCacheT keeps a list in order of use and an index into it, which have to
 * change together. It does not enforce the limit itself: GetBuffer makes room before it reads.
 */
#include "storage/pagecache.h"

#include <algorithm>
#include <vector>

#include "storage/fileclas.h"
#include "storage/stream.h"

namespace {

constexpr long kSmallestPageLimit = 15;
constexpr unsigned long kReadAheadBytes = 49152;

}  // namespace

bool BufferHeaderT::Flush() const {
  // The write drops this page, so it needs the bytes elsewhere.
  const std::vector<unsigned char> bytes(data.get(), data.get() + size);
  return file->WriteAt(filePosition, bytes.data(), bytes.size());
}

const unsigned char* PageCacheT::Find(uint32_t position, uint32_t size) {
  // A walk asks for the same page over and over.
  if (pages_.empty() || pages_.front().filePosition != position || pages_.front().size != size) {
    // The size is part of the key, so pages of different sizes at one position are separate
    // entries.
    const auto found = index_.find(Key(position, size));
    if (found == index_.end()) return nullptr;
    // Splicing moves the node itself, so the iterators in the index and the pointers to the bytes
    // stay valid.
    pages_.splice(pages_.begin(), pages_, found->second);
  }
  return pages_.front().data.get();
}

const unsigned char* PageCacheT::Read(StreamT& file, uint32_t position, uint32_t size) {
  // The page joins the list last, so that a failure at any step leaves the cache as it was.
  std::list<BufferHeaderT> page;
  page.push_back({&file, position, size, std::make_unique_for_overwrite<unsigned char[]>(size)});
  // A page that the file holds only in part counts as unreadable and is not cached.
  if (file.ReadAt(position, page.front().data.get(), size) != size) return nullptr;
  // Find must have missed first: emplace would leave an existing entry pointing at the old page.
  index_.emplace(Key(position, size), page.begin());
  pages_.splice(pages_.begin(), page);
  return pages_.front().data.get();
}

void PageCacheT::Trim(size_t count) {
  for (; pages_.size() > count; pages_.pop_back()) {
    // The key is read from the page, so the index entry has to go before pop_back destroys it.
    index_.erase(Key(pages_.back().filePosition, pages_.back().size));
  }
}

bool FileClassT::AddBuffers(int n) {
  PageCacheT& pages = stream_->pages;
  // From a limit of 0, adding 4 gives 15, and adding 20 gives 20.
  pages.limit = std::max(static_cast<long>(pages.limit) + n, kSmallestPageLimit);
  return true;
}

void FileClassT::ReturnBuffers(unsigned long n) {
  PageCacheT& pages = stream_->pages;
  pages.limit -= std::min(n, pages.limit);
  pages.Trim(pages.limit);
}

bool FileClassT::ReduceBuffers(unsigned long n) {
  PageCacheT& pages = stream_->pages;
  // The smaller of the two keeps the subtraction from wrapping: dropping 20 of 10 pages leaves 0.
  pages.Trim(pages.Count() - std::min(n, pages.Count()));
  return true;
}

bool FileClassT::RemoveLastBuffer() { return ReduceBuffers(1); }

bool FileClassT::ReadInBuffer(const unsigned long& position, unsigned long size) {
  if (!Fits32(position) || !Fits32(size) || !Flush()) return false;
  PageCacheT& pages = stream_->pages;
  return pages.Find(position, size) || pages.Read(*stream_, position, size);
}

const unsigned char* FileClassT::GetBuffer(unsigned long position, unsigned long size) {
  unsigned long noBudget = 0;
  return GetBuffer(position, 1, noBudget, position, size);
}

const unsigned char* FileClassT::GetBuffer(unsigned long base, unsigned long pageCount,
                                           unsigned long& budget, unsigned long position,
                                           unsigned long size) {
  if (!Fits32(position) || !Fits32(size) || !Flush()) return nullptr;
  PageCacheT& pages = stream_->pages;
  if (const unsigned char* page = pages.Find(position, size)) return page;
  if (budget > 0 && pages.Count() < pages.limit) {
    return ReadInBufferAndCache(base, pageCount, budget, position, size);
  }
  // Makes room for one page. A limit of 15 leaves 14 pages; a limit of 0 empties the cache, which
  // then still holds the page being returned.
  pages.Trim(std::max<size_t>(pages.limit, 1) - 1);
  return pages.Read(*stream_, position, size);
}

const unsigned char* FileClassT::ReadInBufferAndCache(unsigned long base, unsigned long pageCount,
                                                      unsigned long& budget, unsigned long position,
                                                      unsigned long size) {
  // Past this test pageCount is at least 1, which std::clamp needs for its bounds. The position
  // should lie a whole number of pages from base, since the last Find looks for exactly that
  // position.
  if (size == 0 || position < base || (position - base) / size >= pageCount) return nullptr;
  const unsigned long wanted = (position - base) / size;
  const unsigned long window = std::clamp(std::min(budget, kReadAheadBytes / size), 1ul, pageCount);
  // Centres the window on the wanted page and keeps it within the run. With 100 pages of 4096
  // bytes and enough budget the window is 12: page 50 reads 44 to 55, page 2 reads 0 to 11, and
  // page 97 reads 88 to 99.
  const unsigned long first = std::min(wanted - std::min(wanted, window / 2), pageCount - window);
  PageCacheT& pages = stream_->pages;
  for (unsigned long page = first; page < first + window; ++page) {
    const size_t before = pages.Count();
    if (!ReadInBuffer(base + page * size, size)) return nullptr;
    // Pages that were already cached cost no budget.
    budget -= std::min(budget, pages.Count() - before);
  }
  return pages.Find(position, size);
}

/*
 * Feeds arbitrary text to the tools that need no index: the robots.txt parser, the stop list, the
 * highlighter and the stemmers. The first byte picks the tool, whose function takes its own
 * arguments from the rest in a fixed order. Texts are mostly copied into buffers of their exact
 * size, so that an access past the end is noticed. Few answers are checked, as most inputs have no
 * known right one.
 */
#include "fuzz/fuzzers.h"
#include "fuzz/input.h"

namespace {

// kToolCount must stay last, as the choice is taken modulo it.
enum ToolT { kRobots, kStopWords, kHighlight, kStem8Bit, kStemUnicode, kPorter, kToolCount };

// Languages and encodings are taken modulo these, so some are unknown.
constexpr unsigned kLanguages = kLanguageSwedish + 2;
constexpr unsigned kEncodings = kEncodingKoi8R + 2;

void RunRobots(InputT& input) {
  const std::unique_ptr<RobotsT, decltype(&ftDeleteRobotsTxtParser)> parser(
      Must(ftCreateRobotsTxtParser), ftDeleteRobotsTxtParser);
  const uint8_t compareLength = input.Byte();
  std::vector<char> text = ExactText<char>(input.Text());
  ftSetRobotName(parser.get(), ExactText<char>(input.Text()).data(), compareLength);
  const std::vector<char> url = ExactText<char>(input.Text());
  ftParseRobotsTxt(parser.get(), text.data());
  // A second file goes to the same parser, which still holds what it made of the first.
  ftParseRobotsTxt(parser.get(), ExactText<char>(input.Text()).data());
  ftRobotsPermissionGranted(parser.get(), url.data());
  ftRobotsPermissionGrantedFullURL(parser.get(), url.data());
  // The buffer has just the length that the parser announces, so writing more than that is
  // noticed.
  ftOutputCompactRobotsTxt(parser.get(), std::vector<char>(ftRobotsTxtLength(parser.get())).data());
}

void RunStopWords(InputT& input, const std::string& path) {
  const std::unique_ptr<StopListT, decltype(&ftDeleteStopWordList)> list(ftCreateStopWordList(),
                                                                         ftDeleteStopWordList);
  // The word comes before the file, which takes all that is left. A length beyond the input gives
  // a shorter word.
  const BufferT word = ExactBytes(input.Take(input.Byte()));
  WriteWholeFile(path, input.Rest());
  Must(ftAddStopWord, list.get(), word.data(), word.size());
  Must(ftAddStopWordList, list.get(), path.c_str());
  // The word must still be found after the file has been added, whatever that holds. An empty word
  // must not be.
  EXPECT_EQ(ftIsStopWord(list.get(), 0, word.data(), word.size()) != 0, !word.empty());
}

void RunHighlight(InputT& input) {
  const std::unique_ptr<WordHighlighterT, decltype(&ftDeleteHighlightMatcher)> matcher(
      Must(ftCreateHighlightMatcher), ftDeleteHighlightMatcher);
  const BufferT word = ExactBytes(input.Text());
  while (!input.IsEmpty()) {
    const BufferT pattern = ExactBytes(input.Text());
    // A pattern may be refused, so its status is not held against the run.
    StatusOf(ftAddWildCardPatternToHighlightMatcher, matcher.get(), pattern.data(), pattern.size());
  }
  ftHighlightMatcherMatch(matcher.get(), word.data(), word.size());
}

auto MakeStemmer() {
  const auto destroy = [](StemmerT* stemmer) { ftDeleteStemmer(stemmer, 0); };
  // The deleter captures nothing, so the pointer can be built without passing one.
  return std::unique_ptr<StemmerT, decltype(destroy)>(Must(ftCreateStemmer));
}

// A stemmer keeps its buffers from word to word, so each of these two gives it several.

void RunStem8Bit(InputT& input) {
  const auto stemmer = MakeStemmer();
  const unsigned language = input.Byte() % kLanguages, encoding = input.Byte() % kEncodings;
  // The body runs at least once, so an input that is used up still stems an empty word.
  do {
    const BufferT word = ExactBytes(input.Text());
    // Filled with "?", so a NUL behind the stem can only come from the stemmer.
    BufferT stem(kMaxStemLength + 1, '?');
    unsigned long length;
    ftStem8BitWord(stemmer.get(), stem.data(), &length, word.data(), word.size(), language,
                   encoding);
    // Ends the function on failure, because the next line reads stem[length].
    ASSERT_LE(length, kMaxStemLength);
    EXPECT_EQ(stem[length], '\0');
  } while (!input.IsEmpty());
}

void RunStemUnicode(InputT& input) {
  const auto stemmer = MakeStemmer();
  const unsigned language = input.Byte() % kLanguages;
  const bool russian = language == kLanguageRussian;
  // The remainder is taken before the shift: 12 gives 4 and so 0x0400, which turns the byte 0x30
  // into 0x0430.
  const unsigned short page = input.Byte() % 8 << 8;  // 4 is Cyrillic
  do {
    const BufferT bytes = ExactBytes(input.Text());
    std::vector<unsigned short> word(bytes.begin(), bytes.end());
    for (unsigned short& unit : word) unit |= page;
    // A Russian stem gets no more room than its word, so the check below also says that it is not
    // longer. The other languages get a fixed size.
    std::vector<unsigned short> stem(russian ? word.size() : kMaxStemLength + 1);
    unsigned long length = 0;
    ftStemUnicodeWord(stemmer.get(), stem.data(), &length, word.data(), word.size(), language, 0);
    EXPECT_LE(length, stem.size());
  } while (!input.IsEmpty());
}

}  // namespace

void TextFuzzerT::Run(std::string_view bytes) const {
  InputT input(bytes);
  const auto tool = static_cast<ToolT>(input.Byte() % kToolCount);
  if (tool == kRobots) RunRobots(input);
  if (tool == kStopWords) RunStopWords(input, scratch_.Path("stop"));
  if (tool == kHighlight) RunHighlight(input);
  if (tool == kStem8Bit) RunStem8Bit(input);
  if (tool == kStemUnicode) RunStemUnicode(input);
  // The temporary buffer lasts until the end of the statement, and so through the call.
  if (tool == kPorter) Stem(ExactText<char>(input.Text()).data());
}

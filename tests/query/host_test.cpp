/*
 * Calls the single steps of query processing directly, as a program that embeds the engine can.
 * The fixture holds one processor and builds vectors from lists of hits; Start enters them and
 * gets the tournament ready, and Take reads a result and frees it. The later tests build a real
 * index, hand tokens to a partition reader or a ranker, and compare the results with those of
 * ordinary queries or with known records. Most steps move the vectors they are given, so a test
 * enters new ones before it tries another operator.
 */
#include <gmock/gmock.h>

#include "manager/manager.h"
#include "query/ranked.h"
#include "query/state.h"
#include "support/testindex.h"

namespace {

using testing::ElementsAre;

class HostOperations : public testing::Test {
 protected:
  // The processor's partition begins after record 100, so its record 9 is number 109 to the
  // deleter.
  HostOperations() { deleter_.DeleteRecordNum(109, &status_); }

  QueryVectorBaseT* Vector(const HitListT& hits) {
    auto* vector = new UncompressedQueryVectorT(kHostBlockBytes, &status_);
    // The fixture owns the inputs, so they outlive each tournament they are entered in.
    vectors_.emplace_back(vector);
    for (const TestHitT& hit : hits) Must(ftVectorAddHit, vector, hit.record, hit.position, 1.0f);
    // Goes back to the first hit, since the operators start from where a vector stands.
    vector->Rewind(&status_);
    return vector;
  }

  // Gives the vectors that it has entered.
  std::vector<QueryVectorBaseT*> Start(std::initializer_list<HitListT> inputs) {
    std::vector<QueryVectorBaseT*> entered;
    // Drops what an earlier run has left. Entering vectors comes next, and HeapStart must follow
    // the last of them before the smallest can be asked for.
    processor_.InitHeap();
    for (const HitListT& hits : inputs) {
      processor_.ProcessVector(entered.emplace_back(Vector(hits)), &status_);
    }
    processor_.HeapStart();
    return entered;
  }

  static HitListT Take(QueryVectorBaseT* result) {
    // Takes ownership before anything can fail, so the result is freed in any case.
    const OwnedVectorT owned(result);
    Must(ftVectorRewind, result);
    return HitsOf(result);
  }

  long status_ = kOk;
  ZarnRecordDeleterT deleter_;  // holds record 9 of the processor's partition
  // Keeps a pointer to the deleter, which therefore has to be declared before it.
  QueryProcessorT processor_{10, &deleter_, 100};
  std::vector<OwnedVectorT> vectors_;
};

TEST_F(HostOperations, TheTournamentGivesHitsInOrderWithTheirMatchCounts) {
  const auto inputs = Start({{{1, 5}, {2, 1}}, {{1, 2}, {1, 5}}, {{2, 1}}});
  std::vector<std::pair<long, uint32_t>> tops;  // which input, and its count
  while (QueryVectorBaseT* const top = processor_.GetSmallestVector()) {
    tops.emplace_back(std::ranges::find(inputs, top) - inputs.begin(), top->matchCount);
    top->NextHit(&status_);
    // A vector with another hit is sorted in again, and one that has run out leaves the
    // tournament.
    status_ == kOk ? processor_.HeapReInsertKey() : processor_.HeapDeleteLastKey();
  }
  // The count tells how many inputs still stand in the record of the top hit. Input 1 starts at
  // 1:2 while input 0 waits at 1:5, so it is 2. Once both stand at 1:5 the input entered first
  // wins, and when it moves on to record 2 the count for input 1 falls to 1.
  EXPECT_EQ(tops, (decltype(tops){{1, 2}, {0, 2}, {1, 1}, {0, 2}, {2, 1}}));
}

TEST_F(HostOperations, TheTournamentHoldsItsLimitAndDeletesWhatIsLeft) {
  processor_.HeapStart();
  EXPECT_EQ(processor_.GetSmallestVector(), nullptr);
  for (size_t count = 1; count <= kMaxOperands; ++count) {
    // Every second operand is null, and null operands count towards the limit as well.
    QueryVectorBaseT* const vector = count % 2 ? new QueryVectorBaseT(&status_) : nullptr;
    // Clears whatever building the vector has reported, so that the check below sees only what
    // ProcessVector sets.
    status_ = kOk;
    ASSERT_EQ(processor_.ProcessVector(vector, &status_), count == 1024 ? 100 : 1);
    ASSERT_EQ(status_, count == 1024 ? kFull : kOk);
  }
  EXPECT_EQ(processor_.HeapInsertInitialKey(nullptr), 0);
  processor_.HeapStart();
  const OwnedVectorT kept(processor_.GetSmallestVector());
  // Takes the kept vector out of the tournament first. Otherwise HeapDeleteAllVectors would free
  // it, and its owner would free it again.
  processor_.HeapDeleteLastKey();
  processor_.HeapDeleteAllVectors();
  EXPECT_EQ(processor_.GetSmallestVector(), nullptr);
  EXPECT_EQ(kept->vectorMagic, kQueryVectorMagic);
}

TEST_F(HostOperations, OperatorsWorkAfterHeapStartAndLeaveOutDeletedRecords) {
  // Record 9 stands in both inputs but is deleted, so no result may show it. Only record 2 has a
  // hit of `a` directly followed by one of `b`, at 4 and 5, and the phrase gives both.
  const HitListT a = {{2, 1}, {2, 4}, {3, 1}, {9, 1}}, b = {{1, 1}, {2, 5}, {9, 2}};
  Start({a, b});
  EXPECT_EQ(Take(processor_.ProcessEasyRank(&status_)),
            (HitListT{{1, 1}, {2, 1}, {2, 4}, {2, 5}, {3, 1}}));
  Start({a, b});
  EXPECT_EQ(Take(processor_.ProcessPhrase(0, &status_)), (HitListT{{2, 4}, {2, 5}}));
  const auto inputs = Start({a, b});
  EXPECT_EQ(Take(processor_.ProcessCopy(&status_)), (HitListT{{1, 1}, {2, 5}}));
  // ProcessCopy has used up the input at the top, the one that began at 1:1, so the other one is
  // now the smallest.
  EXPECT_EQ(processor_.GetSmallestVector(), inputs[0]);
  EXPECT_EQ(Take(processor_.Xor(Vector(a), Vector(b), &status_)), (HitListT{{1, 1}, {3, 1}}));
  EXPECT_EQ(Take(processor_.Not(Vector(a), Vector(b), &status_)), (HitListT{{3, 1}}));
  // A missing operand counts as empty.
  EXPECT_EQ(Take(processor_.Xor(nullptr, Vector(b), &status_)), (HitListT{{1, 1}, {2, 5}}));
}

TEST_F(HostOperations, ThePhraseStepsFindEveryOccurrenceAndNoOther) {
  // Only 2:2 and 5:1 begin three words in a row. Record 1 lacks the third word, and so does record
  // 4, while in record 3 it stands too early.
  const auto inputs = Start({{{1, 1}, {2, 2}, {3, 5}, {4, 1}, {5, 1}},
                             {{1, 2}, {2, 3}, {3, 6}, {4, 3}, {5, 2}},
                             {{2, 1}, {2, 4}, {3, 2}, {5, 3}}});
  QueryVectorBaseT *words[3], *copies[3];
  QueryVectorBaseT* const pivot = processor_.LoadPhraseArray(words, copies);
  // The pivot is the word with the fewest hits, four against five, since it rules out the most
  // places. `words` keeps the order of the phrase, and `copies` can be sorted freely.
  ASSERT_EQ(pivot, inputs[2]);
  EXPECT_EQ(processor_.CheckThatPhraseMayExist(words, 3), 1);
  std::qsort(copies, 3, sizeof *copies, PhraseSortCompare1);
  EXPECT_EQ(copies[0], pivot);

  HitListT starts;
  // The pivot moves on after each match, and the status ends the loop as soon as a vector runs
  // out.
  while (status_ == kOk) {
    if (std::ranges::all_of(words, [&](QueryVectorBaseT* word) {
          return processor_.AdvanceToPhrasePosition(word, pivot, &status_) == 1;
        })) {
      starts.push_back({words[0]->current->record, words[0]->current->position});
      pivot->NextHit(&status_);
    }
  }
  EXPECT_EQ(starts, (HitListT{{2, 2}, {5, 1}}));

  RecWrdT point;
  processor_.FindPhraseHighestPoint(&point, words, 3);
  // The last match left the words at 5:1, 5:2 and 5:3.
  EXPECT_EQ(Place(point.record, point.word), Place(5, 3));
  // One word without hits is enough to rule the phrase out.
  words[1] = Vector({});
  EXPECT_EQ(processor_.CheckThatPhraseMayExist(words, 3), 0);
}

TEST_F(HostOperations, TheWindowStepsTellWhereTheInputsStand) {
  struct CaseT {
    uint32_t record, position;
    long answer, status;
  };
  // The inputs have hits at 2:4 and 2:7, exactly three apart. A window of width 3 that ends at 2:7
  // holds both, while one that ends at 2:6 reaches only the first.
  const CaseT cases[] = {{1, 1, -1, kOk}, {2, 1, 0, kOk},          {2, 6, 0, kOk},
                         {2, 7, 1, kOk},  {2, 8, 1, kEndOfVector}, {3, 1, -1, kEndOfVector}};
  for (const auto [record, position, answer, status] : cases) {
    // NearEnough moves the inputs, so each case needs new ones.
    Start({{{1, 1}, {2, 4}}, {{2, 1}, {2, 7}}});
    TermInstanceT end{record, position, 1, 1};
    EXPECT_EQ(processor_.NearEnough(3, &end, &status_), answer) << record << ':' << position;
    EXPECT_EQ(status_, status);
    // An end closer to the start of the record than the width is moved up to it, here from 1 to 3,
    // so that end minus width cannot fall below zero.
    EXPECT_EQ(end.position, std::max(position, 3u));
  }

  const auto inputs = Start({{{2, 4}}, {{1, 9}}, {{2, 4}}});
  TermInstanceT highest{};
  processor_.GetHighestVector(&highest);
  // The record counts before the position, so 2:4 is higher than 1:9.
  EXPECT_EQ(Place(highest), Place(2, 4));
  EXPECT_EQ(processor_.GetSmallest(inputs.data()), inputs[1]);
  // An exhausted vector is passed over. Inputs 0 and 2 then stand at the same hit, and the first
  // of them is taken.
  inputs[1]->phraseOffset = kExhausted;
  EXPECT_EQ(processor_.GetSmallest(inputs.data()), inputs[0]);
}

TEST_F(HostOperations, TheFieldStepsGiveTheHitsOfQualifyingOccurrences) {
  // Marks pair up as start and end, so record 2 has the occurrences 1 to 3 and 4 to 8. A start
  // without an end, as in record 10, runs to the end of its record.
  QueryVectorBaseT* const marks =
      Vector({{1, 1}, {2, 1}, {2, 3}, {2, 4}, {2, 8}, {3, 1}, {3, 4}, {9, 1}, {10, 2}});
  processor_.InsertIntoVectorHeap(Vector({{2, 2}, {2, 6}, {3, 2}, {9, 2}, {10, 1}, {10, 7}}));
  processor_.InsertIntoVectorHeap(Vector({{1, 2}, {2, 5}, {2, 7}, {3, 5}, {9, 3}, {10, 3}}));
  auto* const result = new UncompressedQueryVectorT(kHostBlockBytes, &status_);
  std::vector<unsigned long> ends;
  for (long more = 1; more == 1;) {
    unsigned long record, start, end;
    // The search starts at 2:5, so the first occurrence found is 4 to 8, and each further call
    // gives the next one. The last one still has to be output, though no more follow it.
    more = processor_.AdvanceFieldToPosition(marks, 2, 5, &record, &start, &end, &status_);
    ends.push_back(end);
    processor_.AdvanceAllVectorsToPoint(record, start, &status_);
    processor_.OutputMatchingFieldHits(result, record, end, 2, &status_);
  }
  EXPECT_THAT(ends, ElementsAre(8, 4, UINT32_MAX, UINT32_MAX));
  // An occurrence qualifies only if both inputs have a hit inside. Record 3 fails since its field
  // ends at 4 and the second input stands at 5, record 9 is deleted, and 10:1 lies before its
  // field.
  EXPECT_EQ(Take(result), (HitListT{{2, 5}, {2, 6}, {2, 7}, {10, 3}, {10, 7}}));
  EXPECT_EQ(processor_.DeleteMinFromVectorHeap(), 0);
}

TEST_F(HostOperations, FiredOperatorsAnswerAsTheirQueriesDo) {
  const ScratchT scratch;
  TestIndexT index(scratch);
  index.Add({"a b", "b x a", "<f a f> b", "<f b x x a f>", "a", "b"});
  PartitionReaderT& reader = *index.manager->readers[0];
  struct CaseT {
    char code;
    unsigned long parameter;
    const char *field, *query;
  };
  const CaseT cases[] = {
      {'&', 0, nullptr, "a & b"},    {'r', 1, nullptr, "a b:1"},      {'|', 0, nullptr, "a | b"},
      {'!', 0, nullptr, "a ! b"},    {'^', 0, nullptr, "a ^ b"},      {'"', 0, nullptr, "\"a b\""},
      {'C', 0, nullptr, "a"},        {'w', 2, nullptr, "a w:2 b"},    {'M', 0, nullptr, "a M b"},
      {'&', 0, "0x66", "(a b) M f"}, {'|', 0, "0x66", "(a | b) M f"},
  };
  for (const auto [code, parameter, field, query] : cases) {
    // The first operand is a finished vector that the reader takes over, the second a key in hex:
    // 0x4862 is "Hb".
    reader.AddToken(index.WordVector("a").release(), nullptr, code, &status_);
    reader.AddToken(nullptr, AsBytes("0x4862"), code, &status_);
    // These two operators take two operands, so the second one fills the list, which is reported
    // but does no harm.
    EXPECT_EQ(status_, code == '!' || code == '^' ? kFull : kOk);
    const HitListT fired = Take(reader.FireOperator(code, parameter, AsBytes(field), &status_));
    EXPECT_EQ(fired, index.Hits(query)) << query;
    // The next case must not find the operands of this one.
    reader.DeleteAllAddedTokens();
  }

  // A range takes its two ends as words without the leading H of a key. From "b" to "z" the
  // records hold only "b" and "x".
  for (const char* end : {"0x62", "0x7a"}) reader.AddToken(nullptr, AsBytes(end), '-', &status_);
  EXPECT_EQ(Take(reader.FireOperator('-', 0, nullptr, &status_)), index.Hits("b | x"));
  EXPECT_EQ(reader.FireOperator('?', 0, nullptr, &status_), nullptr);
  EXPECT_EQ(status_, kBadQuery);
  reader.ResetTokenList();

  reader.ProcessBinaryToken(nullptr, AsBytes("0x4878"), &status_);
  // The opening mark in record 4 takes a position of its own, so its two x stand at 3 and 4.
  EXPECT_EQ(Take(reader.Query().queryProcessor.ProcessOr(&status_)),
            (HitListT{{2, 2}, {4, 3}, {4, 4}}));
  reader.Query().queryProcessor.HeapDeleteAllVectors();
}

TEST_F(HostOperations, ParsingStepsGiveAFieldToAListAndAnOperandToAnOperator) {
  const ScratchT scratch;
  TestIndexT index(scratch);
  index.Add({"a b", "c"});
  PartitionReaderT& reader = *index.manager->readers[0];
  QueryStateT& query = reader.Query();
  reader.PreprocessExpression(AsBytes("(0x61 | 0x62)"), &status_);
  TreeTokenT* const list = query.previousNode;
  TreeTokenT* const either = list->children.at(0);

  // New text is put under the parser, so that the next step reads 0x63 as the field of the list
  // parsed before.
  query.queryText = AsBytes("0x63 &");
  query.queryPosition = 0;
  unsigned long tokenStart = 0;
  reader.HandleField(tokenStart, &status_);
  ASSERT_EQ(status_, kOk);
  QueryVectorBaseT* const field = either->fieldVector;
  EXPECT_EQ(field->current->record, 2u);
  // The field reaches both operands as the same vector, not as copies.
  EXPECT_THAT(either->children, testing::Each(testing::Field(&TreeTokenT::fieldVector, field)));
  // The parser now stands before "&", which cannot name a field.
  reader.HandleField(tokenStart, &status_);
  EXPECT_EQ(status_, kBadParameter);

  TreeTokenT* const unary = query.currentNode = query.NewNode('!', 0);
  reader.HandleUnaryOperator(&status_);
  EXPECT_EQ(unary->parent, list);
  // The new operator waits for its operand: it is the holder, and its slot is open.
  EXPECT_TRUE(query.holder == unary && query.openSlot);

  TreeTokenT *const a = either->children[0], *const b = either->children[1];
  b->fieldVector = Vector({});
  // Sorting may move the plain operands, but the unary operator has to keep its place. `b` has an
  // empty field, which makes it the extreme one, so it must end up first or last.
  list->children = {{a, unary, b, either}};
  reader.SortTList(list);
  EXPECT_EQ(list->children[1], unary);
  EXPECT_TRUE(list->children[0] == b || list->children[3] == b);
  reader.ClearNode(list);
  EXPECT_TRUE(list->children.empty());
}

TEST_F(HostOperations, ANumberKeyCanBeGivenInHex) {
  const ScratchT scratch;
  TestIndexT index(scratch);
  index.Add({"a #n=5", "a #n=7"});
  const std::string key = "nN:1,7";
  // The key has 6 characters and its NUL is converted too. That makes 14 digits, with "0x" before
  // them and a NUL behind: 17 bytes.
  std::vector<unsigned char> hex(2 * (key.size() + 1) + 3);
  ftCharWordToHexWord(hex.data(), AsBytes(key.c_str()), key.size() + 1);
  const OwnedVectorT hits(index.manager->readers[0]->TokentoNumberVector(hex.data(), &status_));
  // Only the number 7 qualifies, so the record with 5 stays out.
  EXPECT_EQ(hits->numRecords, 1u);
  EXPECT_EQ(hits->current->record, 2u);
}

TEST_F(HostOperations, RankingCanBeginWithTheNewestPartition) {
  const ScratchT scratch;
  TestIndexT index(scratch);
  index.Add({"a", "a", "a"});
  index.Add({"a", "a"});
  // The partitions hold records 1 to 3 and 4 to 5, so the filter has records in both.
  QueryVectorBaseT* const filter = Vector({{2, 1}, {3, 1}, {5, 1}});
  RankedManagerT ranker(index.manager, AsBytes("0x61"), filter, -1, 0, 2);
  const TermInstanceT hit{4, 1, 1, 1};
  ranker.AddVElement(&hit, &status_);
  // Adding a hit in record 4 moves the filter past 2 and 3. Record 2 is still found afterwards, so
  // the ranking does not depend on where the filter was left.
  EXPECT_EQ(filter->current->record, 5u);
  EXPECT_EQ(RecordsOf(Take(ranker.ParseQuery(&status_))), (RecordListT{2, 5}));
}

TEST_F(HostOperations, RankingFailsWhenTheWeightsCannotBeRead) {
  const ScratchT scratch;
  TestIndexT index(scratch);
  index.Add({"a", "a b"});
  // The weights are now said to begin where the file ends, so reading them must fail, and the
  // query gives no vector instead of wrong scores.
  index.manager->readers[0]->header.docWeightListStart = std::filesystem::file_size(index.path);
  EXPECT_EQ(index.Query("a", "", &status_), nullptr);
  EXPECT_EQ(status_, kReadFailed);
}

}  // namespace

/*
 * Merges the inputs through a tournament ordered by place, so equal places come out one after the
 * other and AddOnce can drop the repeats.
 */
#include "query/processor.h"

QueryVectorBaseT* QueryProcessorT::ProcessOr(long* status) {
  ResultT result(live_, status);
  CursorsT cursors(inputs_, status);
  TournamentT<EntrantT> tournament;
  tournament.Start(cursors.size(), Entrant(kNowhere, 0),
                   [&](size_t leaf) { return Entrant(cursors[leaf].Where(), leaf); });
  while (PlaceOf(tournament.Top()) != kNowhere) {
    const size_t leaf = LeafOf(tournament.Top());
    CursorT& cursor = cursors[leaf];
    // One input often has many hits in a row, and those need no replay.
    const PlaceT rival = PlaceOf(tournament.BestRival(leaf));
    // The body must run before the test: on a tie the rival's place is no greater, and the top
    // still has to move.
    do {
      result.AddOnce(cursor.Hit());
      cursor.Next();
    } while (cursor.Where() < rival);
    tournament.Replace(leaf, Entrant(cursor.Where(), leaf));
  }
  return result.Finish();
}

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
    result.AddOnce(cursor.Hit());
    cursor.Next();
    tournament.Replace(leaf, Entrant(cursor.Where(), leaf));
  }
  return result.Finish();
}

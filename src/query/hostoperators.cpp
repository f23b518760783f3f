// Other names under which hosts reach the operators.
#include "query/processor.h"

// Works on a processor of its own, so that the inputs entered here stay as they are.
QueryVectorBaseT* QueryProcessorT::Xor(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status) {
  QueryProcessorT pair(0, live_.deleter, live_.recordBase);
  pair.inputs_ = {a, b};
  return Rewound(pair.ProcessXOR(status), status);
}

QueryVectorBaseT* QueryProcessorT::ProcessEasyRank(long* status) { return ProcessOr(status); }

QueryVectorBaseT* QueryProcessorT::ProcessPhrase(unsigned long, long* status) {
  return ProcessPhrase2(nullptr, nullptr, status);
}

#ifndef LISTORA_BASE_NUMBER_H_
#define LISTORA_BASE_NUMBER_H_

namespace listora {

// Every number of a run is single precision, as the board's own tools keep them.
using Number = float;

}  // namespace listora

#endif  // LISTORA_BASE_NUMBER_H_

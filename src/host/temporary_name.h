#ifndef LISTORA_HOST_TEMPORARY_NAME_H_
#define LISTORA_HOST_TEMPORARY_NAME_H_

#include <string>
#include <string_view>

namespace listora {

// The name a kReplace file is written under in its folder until it is complete, where the file
// system has no unnamed files, and the name an unnamed one takes for a moment on its way over
// an entry that stands at its name: never a page name (DERIR*.HTM) nor the index page's, so
// that nothing links to it or removes it as a page. A kReplace file opened while others are
// open takes "listora" + the number of its slot + ".tmp" (the search page's data is written
// while the pages are); the first slot's is "listora.tmp".
std::string TemporaryName(int slot);

// Whether `name` is a TemporaryName, as a run that was killed may leave one behind.
bool IsTemporaryName(std::string_view name);

}  // namespace listora

#endif  // LISTORA_HOST_TEMPORARY_NAME_H_

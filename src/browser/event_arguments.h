// The arguments of an event as the helper's handlers read them, each by its place in the
// event's declared parameter list, never beyond what the event brought.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

namespace browser {

// map[k] is the index in the event's argument array of its parameter k (k from 0 to the
// argument count - 1), or -1 when the event did not bring that parameter. Positional arguments
// come last first; a named one goes to the parameter its identifier names, unless that lies
// outside the list, when it is passed over.
std::vector<int> MapDispArgs(const DISPPARAMS& params);

class EventArguments {
 public:
  // `params` may be null (no arguments); it must outlive this object.
  explicit EventArguments(const DISPPARAMS* params);

  // Parameter k, or null when the event did not bring it.
  const VARIANT* At(unsigned k) const;
  // An object parameter (VT_DISPATCH); null when absent, of another type, or a null reference.
  IDispatch* Object(unsigned k) const;
  // A URL parameter passed by reference, as the browser passes it, read as its text; nothing
  // when absent, passed as a plain value, a null reference, or a value without a text form.
  std::optional<std::u16string> Url(unsigned k) const;

 private:
  const DISPPARAMS* params_;
  std::vector<int> map_;
};

}  // namespace browser

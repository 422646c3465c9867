// Failures that tests switch on in the browser objects of one page (the page and its frames),
// so that the product's handling of a browser that misbehaves can be exercised without mocks.
// Each switch takes effect at the next call.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/dom/document.h"

namespace host::com {

struct FaultPlan {
  // IHTMLDocument2::get_body answers S_OK with null, as for a page still loading.
  bool null_body = false;
  // IHTMLElement::get_style answers S_OK with null, for every element, or for the elements of
  // one tag.
  bool null_style = false;
  std::string null_style_tag;
  // IOleContainer::EnumObjects fails with E_FAIL.
  bool enum_objects_fails = false;
  // IWebBrowser2::get_Document fails with E_FAIL.
  bool document_fails = false;
  // A form's IConnectionPointContainer finds no point (CONNECT_E_NOCONNECTION).
  bool form_events_refused = false;
  // Called (then cleared) when a caller next asks a document of the page for its body: a way to
  // fire events while page conversion runs, as the browser fires them while a page changes.
  std::function<void()> on_body;
};

// What every object of one page shares: the top document, which owns the frames' documents,
// and the fault switches. Objects hold it by shared_ptr, so the tree outlives any wrapper that
// a caller still holds.
struct Page {
  std::unique_ptr<dom::Document> document;
  FaultPlan faults;
};

}  // namespace host::com

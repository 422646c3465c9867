/*
 * Checks the interface identifiers that the browser headers spell out by hand. One table pairs
 * each constant with its string form, and two tests walk it: the first compares every constant
 * with its string, the second looks for a value that occurs twice. An interface is covered only
 * once it has a row here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/browser/desk_band.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_events.h"
#include "platform/browser/object_with_site.h"
#include "platform/browser/ole_container.h"
#include "platform/browser/persist_stream.h"
#include "platform/browser/web_browser.h"
#include "platform/com/guid.h"

namespace {

// `text` is written out separately, never derived from `guid`, so that a slip in one shows against
// the other. `name` only labels a failure.
struct Identifier {
  const char* name;
  GUID guid;
  const char* text;
};

// Every interface by the kIid that ComPtr::As and ComObject read, and the other identifiers
// by their constants, against their published string forms.
const Identifier kIdentifiers[] = {
    // The browser and its services.
    {"IWebBrowser2", IWebBrowser2::kIid, "{D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}"},
    {"SID_STopLevelBrowser", SID_STopLevelBrowser, "{4C96BE40-915C-11CF-99D3-00AA004AE837}"},
    {"SID_SWebBrowserApp", SID_SWebBrowserApp, "{0002DF05-0000-0000-C000-000000000046}"},
    {"DIID_DWebBrowserEvents2", DIID_DWebBrowserEvents2, "{34A715A0-6587-11D0-924A-0020AFC7AC4D}"},
    // The document and its window.
    {"IHTMLDocument2", IHTMLDocument2::kIid, "{332C4425-26CB-11D0-B483-00C04FD90119}"},
    {"IHTMLDocument3", IHTMLDocument3::kIid, "{3050F485-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLWindow2", IHTMLWindow2::kIid, "{332C4427-26CB-11D0-B483-00C04FD90119}"},
    // Elements, nodes and collections.
    {"IHTMLElement", IHTMLElement::kIid, "{3050F1FF-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLElementCollection", IHTMLElementCollection::kIid,
     "{3050F21F-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLDOMNode", IHTMLDOMNode::kIid, "{3050F5DA-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLFontElement", IHTMLFontElement::kIid, "{3050F1D9-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLBaseFontElement", IHTMLBaseFontElement::kIid, "{3050F202-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLFormElement", IHTMLFormElement::kIid, "{3050F1F7-98B5-11CF-BB82-00AA00BDCE0B}"},
    // Styles.
    {"IHTMLStyle", IHTMLStyle::kIid, "{3050F25E-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLStyle3", IHTMLStyle3::kIid, "{3050F656-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLStyleSheet", IHTMLStyleSheet::kIid, "{3050F2E3-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"IHTMLStyleSheetsCollection", IHTMLStyleSheetsCollection::kIid,
     "{3050F37E-98B5-11CF-BB82-00AA00BDCE0B}"},
    // Events.
    {"IHTMLEventObj", IHTMLEventObj::kIid, "{3050F32D-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"DIID_HTMLDocumentEvents2", DIID_HTMLDocumentEvents2,
     "{3050F613-98B5-11CF-BB82-00AA00BDCE0B}"},
    {"DIID_HTMLFormElementEvents2", DIID_HTMLFormElementEvents2,
     "{3050F614-98B5-11CF-BB82-00AA00BDCE0B}"},
    // Embedded objects.
    {"IOleContainer", IOleContainer::kIid, "{0000011B-0000-0000-C000-000000000046}"},
    {"IEnumUnknown", IEnumUnknown::kIid, "{00000100-0000-0000-C000-000000000046}"},
    // The desk band and its site.
    {"IOleWindow", IOleWindow::kIid, "{00000114-0000-0000-C000-000000000046}"},
    {"IDockingWindow", IDockingWindow::kIid, "{012DD920-7B26-11D0-8CA9-00A0C92DBFE8}"},
    {"IDeskBand", IDeskBand::kIid, "{EB0FE172-1A3A-11D0-89B3-00A0C90A90AC}"},
    {"IInputObject", IInputObject::kIid, "{68284FAA-6A48-11D0-8C78-00C04FD918B4}"},
    {"IInputObjectSite", IInputObjectSite::kIid, "{F1DB8392-7331-11D0-8C99-00A0C92DBFE8}"},
    {"IObjectWithSite", IObjectWithSite::kIid, "{FC4801A3-2BA9-11CF-A229-00AA003D7352}"},
    {"IPersist", IPersist::kIid, "{0000010C-0000-0000-C000-000000000046}"},
    {"IPersistStreamInit", IPersistStreamInit::kIid, "{7FD52380-4E07-101B-AE2D-08002B2EC713}"},
};

// The comparison is of text, so a row needs the exact form that StringFromGUID gives: braces,
// upper-case digits and leading zeros. IOleWindow's 0x00000114 reads as 00000114, and the first
// two of its eight last bytes, C0 and 00, make the fourth group, C000. EXPECT rather than ASSERT
// lets one run report every wrong row.
TEST(BrowserInterfacesTest, IdentifiersHaveTheirPublishedValues) {
  for (const Identifier& id : kIdentifiers)
    EXPECT_EQ(platform::StringFromGUID(id.guid), id.text) << id.name;
}

// A copied row would let two interfaces answer each other's QueryInterface.
TEST(BrowserInterfacesTest, IdentifiersAreDistinct) {
  // Catches what the first test can't: a constant copied together with its string still matches
  // it. Neighbours are easily confused, as IHTMLDocument2 and IHTMLWindow2 differ in one digit
  // (332C4425 and 332C4427). An interface that lacks its own kIid also compiles, taking its
  // base's: IDeskBand would then repeat IDockingWindow's value.
  std::set<std::string> seen;
  // `second` is false when the value was already in the set, so the row named is the later of the
  // two.
  for (const Identifier& id : kIdentifiers)
    EXPECT_TRUE(seen.insert(platform::StringFromGUID(id.guid)).second) << id.name;
}

}  // namespace

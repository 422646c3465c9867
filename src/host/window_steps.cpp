/*
 * Turns each parsed step into calls on the window's browser. RunWindowSteps walks the list and
 * RunStep does one step, picking the action by its kind. A step that names an events file reads it
 * and goes back through RunWindowSteps, so a failure inside the file ends the outer list too. The
 * steps share nothing but the window: frames and forms are looked up anew for each step, so a
 * number means the page as it stands at that moment.
 */
#include "host/window_steps.h"

#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/dom/form_controls.h"
#include "host/navigation.h"
#include "platform/win32/code_pages.h"

namespace host {
namespace {

using platform::ComPtr;

// What the steps act on; null, having said so, when the page has no such frame.
ComPtr<IWebBrowser2> Target(BrowserWindow& window, int frame, const Console& console) {
  // The top browser is at index 0, so a frame's number is its index as it stands: with two frames
  // the list has three entries, 2 is the last frame and 3 is refused.
  const std::vector<ComPtr<IWebBrowser2>> browsers = com::PageBrowsers(window.browser());
  if (frame >= 0 && static_cast<std::size_t>(frame) < browsers.size()) return browsers[frame];
  console.err << "the page has no frame " << frame << '\n';
  return nullptr;
}

// Unlike frames, forms have no entry for 0, hence the `number - 1`. A step that left `form` at its
// default of 0 is refused here.
std::optional<com::PageForm> FindForm(BrowserWindow& window, int number, const Console& console) {
  const std::vector<com::PageForm> forms = com::PageForms(window.browser());
  if (number >= 1 && static_cast<std::size_t>(number) <= forms.size()) return forms[number - 1];
  console.err << "the page has no form " << number << " (it has " << forms.size() << ")\n";
  return std::nullopt;
}

// The first control that matches by either attribute wins, so an earlier control's id beats a
// later one's name: with id="q" on the first control and name="q" on the second, "q" gives the
// first. Letter case counts.
dom::Node* FindField(dom::Node& form, const std::string& name) {
  const std::u16string wanted = Utf8ToUtf16(name).text;
  for (dom::Node* control : dom::FormControls(form))
    for (const char* attribute : {"name", "id"})
      if (const std::u16string* value = control->GetAttribute(attribute); value && *value == wanted)
        return control;
  return nullptr;
}

// The frame must exist whatever the event, but only the three navigation events are fired about
// it; the others go to the window's own browser. `default` stands for quitting, so a further event
// needs its own case.
bool FireScripted(BrowserWindow& window, const WindowStep& step, const Console& console) {
  const ComPtr<IWebBrowser2> target = Target(window, step.frame, console);
  if (!target) return false;
  // A URL given as empty is still given and is fired as it is; only an absent one is replaced by
  // the target's.
  const std::u16string url = step.url.value_or(com::BrowserUrl(target.Get()));
  switch (step.event) {
    case DISPID_BEFORENAVIGATE2:
      com::FireBeforeNavigate2(target.Get(), url, step.shape);
      break;
    case DISPID_NAVIGATECOMPLETE2:
      com::FireNavigateComplete2(target.Get(), url, step.shape);
      break;
    case DISPID_DOCUMENTCOMPLETE:
      com::FireDocumentComplete(target.Get(), url, step.shape);
      break;
    case DISPID_DOWNLOADBEGIN:
      com::FireDownloadBegin(window.browser());
      break;
    case DISPID_DOWNLOADCOMPLETE:
      com::FireDownloadComplete(window.browser());
      break;
    default:
      com::FireOnQuit(window.browser());
  }
  return true;
}

bool RunStep(BrowserWindow& window, const WindowStep& step, const Console& console) {
  std::string error;
  switch (step.kind) {
    case WindowStep::Kind::kNavigate: {
      console.out << "[navigate] " << step.text << '\n';
      const NavigationOutcome outcome = Navigate(window.browser(), step.text, GetACP(), error);
      if (outcome == NavigationOutcome::kFailed) {
        console.err << error << '\n';
        return false;
      }
      // A cancelled navigation is an outcome, not a failure: the steps after it still run.
      if (outcome == NavigationOutcome::kCancelled)
        console.out << "[navigate] cancelled\n";
      else
        ReportPage(*com::DocumentOf(window.browser()), console);
      return true;
    }
    case WindowStep::Kind::kLoad: {
      std::shared_ptr<com::Page> page = com::LoadPage(step.text, GetACP(), error);
      if (!page) {
        console.err << error << '\n';
        return false;
      }
      // Reached only with a page in hand; a load that failed has returned above, leaving the
      // window as it was.
      com::ShowPage(window.browser(), std::move(page));
      return true;
    }
    case WindowStep::Kind::kKey: {
      // Without a form number the key goes to the top browser with a null form; with one, to the
      // browser that holds the form, which may be a frame's.
      com::PageForm target{ComPtr<IWebBrowser2>(window.browser()), nullptr};
      if (step.form) {
        const std::optional<com::PageForm> found = FindForm(window, step.form, console);
        if (!found) return false;
        target = *found;
      }
      console.out << "[key] " << step.text;
      if (step.form) console.out << " in form " << step.form;
      console.out << '\n';
      com::FireKeyDown(target.browser.Get(), target.form, step.key);
      return true;
    }
    case WindowStep::Kind::kType: {
      const std::optional<com::PageForm> found = FindForm(window, step.form, console);
      if (!found) return false;
      dom::Node* field = FindField(*found->form, step.text);
      if (!field) {
        console.err << "form " << step.form << " has no field " << step.text << '\n';
        return false;
      }
      console.out << "[type] form " << step.form << ' ' << step.text << '\n';
      dom::SetControlValue(*field, step.value);
      return true;
    }
    case WindowStep::Kind::kSubmit: {
      const std::optional<com::PageForm> found = FindForm(window, step.form, console);
      if (!found) return false;
      console.out << "[submit] form " << step.form << '\n';
      com::FireSubmit(found->browser.Get(), found->form);
      // Read after the event has been fired, so the list shows any value that a handler changed.
      for (const auto& [name, value] : dom::SubmittedFields(*found->form))
        console.out << Utf16ToUtf8(name) << '=' << Utf16ToUtf8(value) << '\n';
      return true;
    }
    case WindowStep::Kind::kScript: {
      std::vector<WindowStep> steps;
      try {
        // The whole file is read before its first step is done, so an error on its last line means
        // that none of its steps run.
        steps = ReadEventsFile(step.text);
      } catch (const std::runtime_error& e) {
        console.err << e.what() << '\n';
        return false;
      }
      console.out << "[events] " << step.text << '\n';
      return RunWindowSteps(window, steps, console);
    }
    case WindowStep::Kind::kReady: {
      const ComPtr<IWebBrowser2> target = Target(window, step.frame, console);
      if (!target) return false;
      com::SetReadyState(target.Get(), step.state);
      return true;
    }
    case WindowStep::Kind::kEvent:
      return FireScripted(window, step, console);
    case WindowStep::Kind::kAttach:
      window.AttachHelpers();
      return true;
    case WindowStep::Kind::kDetach:
      window.DetachHelpers();
      return true;
    case WindowStep::Kind::kWhileConverting: {
      // Runs inside the conversion's call: what it prints goes to the same console.
      const WindowStep nested = step.nested.front();
      // This only sets the hook, and the step succeeds at once. `nested` and `console` are copied
      // because the step may be gone when the hook runs (an events file's steps live only until
      // that file is done); `window` is held by reference and must outlive the hook.
      // `nested.front()` needs the one step that the header promises.
      com::FaultsOf(window.browser())->on_body = [&window, nested, console] {
        RunStep(window, nested, console);
      };
      return true;
    }
  }
  // Every kind returns from its own case; this answers for a value outside the enumeration.
  return false;
}

}  // namespace

// An empty list succeeds. What earlier steps did to the window stays when a later one fails.
bool RunWindowSteps(BrowserWindow& window, const std::vector<WindowStep>& steps,
                    const Console& console) {
  for (const WindowStep& step : steps)
    if (!RunStep(window, step, console)) return false;
  return true;
}

// Calls itself for each embedded document, which gives the nested order; an embedding without a
// document is skipped.
void ReportPage(const dom::Document& document, const Console& console) {
  console.out << document.path() << " charset=" << document.charset()
              << " nodes=" << document.CountNodes() << '\n';
  for (const std::string& warning : document.warnings())
    console.err << document.path() << ": " << warning << '\n';
  for (const dom::Embedding& embedding : document.Embeddings())
    if (embedding.document) ReportPage(*embedding.document, console);
}

}  // namespace host

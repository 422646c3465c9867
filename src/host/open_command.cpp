#include "host/open_command.h"

#include "host/dom/html_loader.h"
#include "host/dom/html_writer.h"
#include "platform/win32/code_pages.h"

namespace host {
namespace {

// One line per document, frames after the page that holds them, in document order.
void Report(const dom::Document& document, const Console& console) {
  console.out << document.path() << " charset=" << document.charset()
              << " nodes=" << document.CountNodes() << '\n';
  for (const std::string& warning : document.warnings())
    console.err << document.path() << ": " << warning << '\n';
  for (const dom::Embedding& embedding : document.Embeddings())
    if (embedding.document) Report(*embedding.document, console);
}

int Open(const std::string& page, const std::string& save, const Console& console) {
  std::unique_ptr<dom::Document> document;
  try {
    document = dom::LoadDocument(page, GetACP());
  } catch (const dom::LoadError& e) {
    console.err << e.what() << '\n';
    return kExitFailed;
  }
  Report(*document, console);
  if (save.empty()) return kExitOk;
  std::string error;
  if (!dom::WriteDocument(*document, save, error)) {
    console.err << "cannot save " << page << ": " << error << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

PreparedCommand PrepareOpenCommand(std::span<const std::string> args) {
  std::string page, save;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--save") {
      if (i + 1 >= args.size()) throw UsageError("open: --save needs a file name");
      if (!save.empty()) throw UsageError("open: --save given twice");
      save = args[++i];
      if (save.empty()) throw UsageError("open: --save needs a file name");
    } else if (page.empty() && !args[i].empty()) {
      page = args[i];
    } else {
      throw UsageError("open: unexpected argument " + args[i]);
    }
  }
  if (page.empty()) throw UsageError("open: missing argument (the page)");
  return [page, save](const Console& console) { return Open(page, save, console); };
}

}  // namespace host

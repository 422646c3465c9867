// Pages that would break a browser built carelessly, from the file to the file again: nesting
// deeper than any stack, and more frames of one file than conversion reaches.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "browser/page_conversion.h"
#include "host/com/open_browser.h"
#include "host/dom/html_loader.h"
#include "host/dom/html_writer.h"
#include "page_reading.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/code_page_strings.h"
#include "platform/win32/files.h"

namespace browser {
namespace {

using page_reading::PageSettingsTest;

std::string Gbk(std::u16string_view text) {
  std::string bytes;
  platform::WideToCodePage(936, text, bytes);
  return bytes;
}

const std::string kHead = "<html><head><meta charset=gb2312><title>t</title></head><body>";
const std::string kTail = "</body></html>";

struct Job {
  std::string page;
  std::string out;
  std::string error;
  bool saved = false;
};

// Opens, converts, saves and closes the page: every step the stand-in browser takes with it.
void* OpenConvertSave(void* argument) {
  auto* job = static_cast<Job*>(argument);
  platform::ComPtr<IWebBrowser2> browser = host::com::OpenBrowser(job->page, 936, job->error);
  if (!browser) return nullptr;
  ConvertPageWithFrames(browser.Get(), engine::cdToTraditional, true, false);
  job->saved =
      host::dom::WriteDocument(*host::com::DocumentOf(browser.Get()), job->out, job->error);
  return nullptr;
}

// On a thread with a small stack, so that a frame per level of nesting overflows it whatever
// the build's frame size.
void RunOnSmallStack(Job& job) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, std::size_t{256} * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, OpenConvertSave, &job), 0);
  pthread_attr_destroy(&attributes);
  pthread_join(thread, nullptr);
}

std::u16string SavedText(const std::string& file) {
  auto document = host::dom::LoadDocument(file, 936);
  return host::dom::InnerText(*document->body());
}

using HostilePagesTest = PageSettingsTest;

TEST_F(HostilePagesTest, APageNestedDeeperThanAnyStackIsConvertedAndSaved) {
  constexpr int kDepth = 20000;
  platform::testing::TempFolder folder;
  std::string page = kHead;
  for (int i = 0; i < kDepth; ++i) page += "<div>";
  page += Gbk(u"头发");
  for (int i = 0; i < kDepth; ++i) page += "</div>";
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("deep.html"), page + kTail));

  Job job{folder.Path("deep.html"), folder.Path("out/deep.html"), {}, false};
  RunOnSmallStack(job);
  ASSERT_TRUE(job.saved) << job.error;
  EXPECT_EQ(SavedText(job.out), u"頭髮");
}

// Conversion reaches a document's first 100 embedded objects; the frames after them show the
// same file unconverted, which must not be the copy that is saved.
TEST_F(HostilePagesTest, AFileShownByMoreFramesThanAreConvertedIsSavedConverted) {
  platform::testing::TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("f.html"), kHead + Gbk(u"头发") + kTail));
  std::string page = kHead + Gbk(u"头发");
  for (int i = 0; i < 120; ++i) page += "<iframe src=f.html></iframe>";
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("index.html"), page + kTail));

  Job job{folder.Path("index.html"), folder.Path("out/index.html"), {}, false};
  RunOnSmallStack(job);
  ASSERT_TRUE(job.saved) << job.error;
  EXPECT_EQ(SavedText(folder.Path("out/f.html")), u"頭髮");
}

}  // namespace
}  // namespace browser

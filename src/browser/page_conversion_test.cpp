/*
 * Checks the text judgements that steer a page conversion, and the frame look-ups that carry it
 * into embedded documents, without a real browser. Mislabelled text is made by writing Chinese in
 * one code page and reading it in the other, and long texts are held against a plain conversion of
 * the whole text. For the frames, a FakeBrowser holds a FakeDocument, whose FakeEnum hands out the
 * embedded objects. Flags on the fakes make single calls fail, so that a test can tell a failure
 * that is swallowed from one that is thrown.
 */
#include "browser/page_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "browser/com_check.h"
#include "browser/frames.h"
#include "engine/code_page_text.h"
#include "engine/convert_stream.h"
#include "engine/detect_encoding.h"
#include "platform/browser/ole_container.h"
#include "platform/com/com_object.h"
#include "platform/com/service_provider.h"

namespace browser {
namespace {

using engine::cdToSimplified;
using engine::cdToTraditional;

// Text written in one code page and decoded by a browser in another.
WideString Misread(const WideString& text, unsigned written, unsigned read) {
  // Misread(kSimplified, 936, 950) is GBK bytes shown as Big5 characters. Taking such text back to
  // Big5 leads towards the GBK bytes again, which is how the detector can contradict the label.
  return engine::CodePageToWide(engine::WideToCodePage(text, written), read);
}

// 這是一個中文網頁，我們今天討論學習語言的問題。
const WideString kTraditional =
    u"\u9019\u662F\u4E00\u500B\u4E2D\u6587\u7DB2\u9801\uFF0C\u6211\u5011\u4ECA\u5929\u8A0E"
    u"\u8AD6\u5B78\u7FD2\u8A9E\u8A00\u7684\u554F\u984C\u3002";
// 这是一个中文网页，我们今天讨论学习语言的问题。
const WideString kSimplified =
    u"\u8FD9\u662F\u4E00\u4E2A\u4E2D\u6587\u7F51\u9875\uFF0C\u6211\u4EEC\u4ECA\u5929\u8BA8"
    u"\u8BBA\u5B66\u4E60\u8BED\u8A00\u7684\u95EE\u9898\u3002";

// For "big5" the direction makes no difference to the bytes, since the conversion on the way is
// then to Traditional in both cases. For the GB names the direction counts, but GBK has codes for
// Traditional characters too, so Simplified text converted to Traditional still agrees with
// "gb2312".
TEST(TextMatchesCharsetTest, AgreesUnlessTheTextContradictsTheCharset) {
  struct Case {
    WideString text;
    TConvDirection direction;
    const char* charset;
    bool matches;
  } cases[] = {
      // Nothing to judge.
      {u"", cdToTraditional, "big5", true},
      {u"", cdToSimplified, "gb2312", true},
      {u"plain Latin text", cdToTraditional, "big5", true},
      {u"plain Latin text", cdToSimplified, "gb18030", true},
      // Character sets outside Big5 and GB are never contradicted.
      {Misread(kTraditional, 950, 936), cdToTraditional, "utf-8", true},
      {kSimplified, cdToTraditional, "iso-8859-1", true},
      {kSimplified, cdToTraditional, "BIG5", true},  // the caller lower-cases
      // Text that fits its character set, in either direction.
      {kTraditional, cdToTraditional, "big5", true},
      {kTraditional, cdToSimplified, "big5", true},
      {kSimplified, cdToSimplified, "gb2312", true},
      {kSimplified, cdToTraditional, "gb2312", true},
      {kSimplified, cdToSimplified, "hz-gb-2312", true},
      // Bytes of one code page decoded in the other.
      {Misread(kSimplified, 936, 950), cdToTraditional, "big5", false},
      {Misread(kSimplified, 936, 950), cdToSimplified, "big5", false},
      {Misread(kTraditional, 950, 936), cdToTraditional, "gb2312", false},
      {Misread(kTraditional, 950, 936), cdToSimplified, "gb18030", false},
      {Misread(kTraditional, 950, 936), cdToSimplified, "hz-gb-2312", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextMatchesCharset(c.text, c.direction, c.charset), c.matches)
        << c.charset << " direction " << int{c.direction} << " text size " << c.text.size();
}

// The test as first written: the whole text taken to bytes, then detected.
bool WholeTextMatches(std::u16string_view text, TConvDirection direction,
                      std::string_view charset) {
  // Any name but "big5" is taken as GBK here, so callers must pass "big5" or a GB name; "utf-8"
  // would be judged instead of being accepted unseen.
  const engine::TTextEncoding target = charset == "big5" ? engine::teBig5 : engine::teGBK;
  engine::AnsiString bytes;
  // Low byte first, as teUTF16LE in the conversion below expects.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  engine::ConvertStream(bytes, engine::teUTF16LE, target, direction, false);
  const engine::TTextEncoding detected = engine::DetectEncoding(bytes).encoding;
  // An undecided detector counts as agreement, the same rule that TextMatchesCharset follows.
  return detected == target || detected == engine::teUnknown;
}

// `line` and a line break, again and again, to at least `units` units.
WideString Lines(const WideString& line, std::size_t units, std::u16string_view end = u"\n") {
  // Whole lines are added, so the text can run past `units`: kSimplified with its line break is 24
  // units, and 40000 asks for 1667 lines, or 40008 units. `line` and `end` must not both be empty,
  // or the loop would not finish.
  WideString text;
  while (text.size() < units) text += line + WideString(end);
  return text;
}

// The expected verdicts are not written down but computed by WholeTextMatches, so the test pins
// one rule: stopping at a head must not change the answer.
TEST(TextMatchesCharsetTest, LongTextsGiveTheVerdictOfTheWholeText) {
  const WideString misread_gbk = Misread(kSimplified, 936, 950);
  const WideString misread_big5 = Misread(kTraditional, 950, 936);
  const WideString latin = u"plain Latin text of a page without any Chinese in it";
  // Hangul has no code in either code page; U+001F is a control character of the page's own.
  const WideString outside = kSimplified + u"\uAC00\uB098" + kTraditional;
  // Heads start at 6144 units and grow fourfold, to 24576 and 98304. A text of 40000 units can
  // thus be settled at two heads before the whole is converted. The text with 140000 Latin units
  // keeps all three heads free of Chinese, and the one without line breaks has no place to cut, so
  // its whole text is used. In the last row the break is unit 6144 itself, so the first head ends
  // exactly there.
  struct Case {
    const char* name;
    WideString text;
  } cases[] = {
      {"lines agreeing", Lines(kSimplified, 40000)},
      {"lines of the other script", Lines(kTraditional, 40000)},
      {"lines misread", Lines(misread_gbk, 40000)},
      {"CR LF line ends", Lines(kSimplified, 40000, u"\r\n")},
      {"one long line", WideString(Lines(kSimplified, 40000, u" "))},
      {"misread head, right tail", Lines(misread_big5, 12000) + Lines(kSimplified, 30000)},
      // The verdict lies past every head: the detector sees no code before the Chinese.
      {"Latin head, misread tail", Lines(latin, 140000) + Lines(misread_gbk, 20000)},
      {"characters without a code", Lines(outside, 40000)},
      {"a control character of the page",
       Lines(kSimplified, 5000) + u"\u001F" + Lines(outside, 40000)},
      {"a line break at the first head's end",
       WideString(6144, u'\u4E2D') + u"\n" + Lines(misread_gbk, 20000)},
  };
  for (const Case& c : cases) {
    for (const TConvDirection direction : {cdToTraditional, cdToSimplified}) {
      // With both directions this makes four runs per text, so the same text is tested as agreeing
      // with one label and as contradicting the other.
      for (const char* charset : {"big5", "gb2312"}) {
        EXPECT_EQ(TextMatchesCharset(c.text, direction, charset),
                  WholeTextMatches(c.text, direction, charset))
            << c.name << ", " << charset << ", direction " << int{direction};
      }
    }
  }
}

// The names are matched exactly and in lower case: "BIG5" and "gbk" are not targets, and with
// cdNone no name is.
TEST(CharsetIsTargetTest, OnlyTheTargetScriptsNames) {
  struct Case {
    TConvDirection direction;
    const char* charset;
    bool target;
  } cases[] = {
      {cdToTraditional, "big5", true},      {cdToTraditional, "gb2312", false},
      {cdToTraditional, "utf-8", false},    {cdToTraditional, "BIG5", false},
      {cdToSimplified, "gb2312", true},     {cdToSimplified, "gb18030", true},
      {cdToSimplified, "hz-gb-2312", true}, {cdToSimplified, "big5", false},
      {cdToSimplified, "gbk", false},       {cdToSimplified, "", false},
      {engine::cdNone, "big5", false},      {engine::cdNone, "gb2312", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CharsetIsTarget(c.direction, c.charset), c.target) << c.charset;
}

// The long row of "neither" holds the units one step outside the four ranges, such as U+4DFF below
// U+4E00 and U+A000 above U+9FFF. For a unit below a range the unsigned subtraction in
// ClassifyHanKana wraps to a huge number, so one comparison covers both ends. One Han against one
// kana gives 2, because Han must be strictly more.
TEST(ClassifyHanKanaTest, CountsHanAgainstKana) {
  struct Case {
    std::u16string_view text;
    int kind;
  } cases[] = {
      // Neither.
      {u"", 0},
      {u"Hello, world 123", 0},
      {u"\u3040\u30FF\u4DFF\uA000\uF8FF\uFB00\uFF60\uFFEF", 0},
      // Range edges.
      {u"\u4E00", 1},
      {u"\u9FFF", 1},
      {u"\uF900", 1},
      {u"\uFAFF\uAC00\u3000\u3040\u30FF", 1},  // one Han among units of neither kind
      {u"\u3041", 2},
      {u"\u30FE", 2},
      {u"\uFF61", 2},
      {u"\uFFEE", 2},  // the block's half-width signs count as kana
      // Majorities; a tie goes to kana.
      {u"\u65E5\u672C\u8A9E", 1},
      {u"\u3072\u3089\u304C\u306A\u6F22", 2},
      {u"\u6F22\u3042", 2},
      {u"\u6F22\u5B57\u3042", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyHanKana(c.text), c.kind);
}

// Just enough of a browser, a document and its embedded objects for the frame look-ups.
#define FAKE_NO_DISPATCH                                                                          \
  HRESULT GetTypeInfoCount(UINT*) override {                                                      \
    return E_NOTIMPL;                                                                             \
  }                                                                                               \
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override {                                         \
    return E_NOTIMPL;                                                                             \
  }                                                                                               \
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {                        \
    return E_NOTIMPL;                                                                             \
  }                                                                                               \
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { \
    return E_NOTIMPL;                                                                             \
  }

using Objects = std::vector<platform::ComPtr<IUnknown>>;

// Walks its own copy of the object list with one cursor that Next and Skip share; the cursor never
// passes the end of the list.
class FakeEnum : public platform::ComObject<IEnumUnknown> {
 public:
  explicit FakeEnum(Objects objects) : objects_(std::move(objects)) {}
  HRESULT Next(ULONG count, IUnknown** items, ULONG* fetched) override {
    ULONG given = 0;
    for (; given < count && next_ < objects_.size(); ++given, ++next_)
      objects_[next_].CopyTo(&items[given]);
    // The caller may pass null when it does not need the count.
    if (fetched) *fetched = given;
    // Asking for 5 with 3 left gives those 3 and S_FALSE, so a caller has to look at the count as
    // well as the result.
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // Limiting the step to what is left keeps next_ within the list; past the end, this
    // subtraction would wrap round. Skip(5) with 2 left moves by 2 and returns S_FALSE.
    const std::size_t left = objects_.size() - next_;
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }

 private:
  Objects objects_;
  std::size_t next_ = 0;
};

// Stands for the page's document and, in Framed, also for an embedded object that is not a
// browser. Each EnumObjects call makes a new enumerator over the list as it is then, so objects
// may be added after the document is attached, and a look-up starts from the first object again.
class FakeDocument : public platform::ComObject<IDispatch, IOleContainer> {
 public:
  FAKE_NO_DISPATCH
  HRESULT EnumObjects(DWORD flags, IEnumUnknown** out) override {
    *out = nullptr;
    // Flags other than OLECONTF_EMBEDDINGS are refused, so a look-up that asked for more than
    // embedded objects would find no frames here.
    if (refuse || flags != OLECONTF_EMBEDDINGS) return E_NOTIMPL;
    *out = new FakeEnum(objects);
    return S_OK;
  }
  Objects objects;
  bool refuse = false;
};

// Plays both a top-level browser and a frame. It is a service provider as well, because that is
// how GetTopLevelBrowser is answered.
class FakeBrowser : public platform::ComObject<IWebBrowser2, IServiceProvider> {
 public:
  FAKE_NO_DISPATCH
  HRESULT Stop() override { return S_OK; }
  HRESULT get_Document(IDispatch** out) override {
    if (fail_document) return E_FAIL;
    return document.CopyTo(out);
  }
  HRESULT PutProperty(BSTR, VARIANT) override { return E_NOTIMPL; }
  HRESULT GetProperty(BSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_ReadyState(READYSTATE* state) override {
    *state = READYSTATE_COMPLETE;
    return S_OK;
  }
  // The way up takes two steps: SID_STopLevelBrowser gives the service provider of the top
  // browser, and that provider then gives its IWebBrowser2 for SID_SWebBrowserApp. The second step
  // answers with this object and not with `target`, so asking the frame itself for it would return
  // the frame.
  HRESULT QueryService(REFGUID service, REFIID riid, void** out) override {
    *out = nullptr;
    FakeBrowser* target = top ? top : this;
    if (service == SID_STopLevelBrowser && riid == IID_IServiceProvider && !refuse_top)
      return target->QueryInterface(riid, out);
    if (service == SID_SWebBrowserApp && riid == IID_IWebBrowser2) return QueryInterface(riid, out);
    return E_NOINTERFACE;
  }
  platform::ComPtr<IDispatch> document;
  // Holds no reference, so the top browser must outlive the frame in a test.
  FakeBrowser* top = nullptr;  // null for a top-level browser
  bool fail_document = false;
  bool refuse_top = false;
};

// A browser whose document embeds `count` objects; every `browser_every`-th is a browser.
struct Framed {
  platform::ComPtr<FakeBrowser> browser = platform::MakeComObject<FakeBrowser>();
  platform::ComPtr<FakeDocument> document = platform::MakeComObject<FakeDocument>();
  std::vector<platform::ComPtr<FakeBrowser>> frames;
  // `browser_every` must not be 0, as it divides the position. Framed(150, 3) makes browsers at 0,
  // 3, up to 147, which is 50 entries in `frames`; the object at position i is then frames[i / 3].
  Framed(int count, int browser_every) {
    browser->document = platform::ComPtr<IDispatch>(document.Get());
    for (int i = 0; i < count; ++i) {
      if (i % browser_every == 0) {
        frames.push_back(platform::MakeComObject<FakeBrowser>());
        document->objects.emplace_back(frames.back()->Unknown());
      } else {
        // A FakeDocument offers no IWebBrowser2, so it takes up a position without being a frame.
        document->objects.emplace_back(platform::MakeComObject<FakeDocument>()->Unknown());
      }
    }
  }
};

// 99, 100 and 150 objects lie on both sides of the limit, which caps the count without making it
// fail.
TEST(FramesTest, CountsAtMostTheFirstHundredObjects) {
  struct Case {
    int objects;
    int count;
  } cases[] = {{0, 0}, {1, 1}, {99, 99}, {100, 100}, {150, 100}};
  for (const Case& c : cases) EXPECT_EQ(GetFrameCount(Framed(c.objects, 1).browser.Get()), c.count);
}

TEST(FramesTest, FindsOnlyBrowsersByPosition) {
  Framed page(150, 3);  // positions 0, 3, 6, ... are browsers
  EXPECT_EQ(GetFrameCount(page.browser.Get()), 100);
  // Position 147 lies beyond the count of 100 and is still found: the limit belongs to
  // GetFrameCount, not to the look-up by position.
  for (int i : {0, 3, 99, 147})
    EXPECT_EQ(GetFrameBrowser(page.browser.Get(), i).Get(), page.frames[std::size_t(i / 3)].Get())
        << i;
  // Covers objects that are not browsers (1, 2, 98, 149), the first position past the end (150),
  // one far past it and a negative one; all give null and none throws.
  for (int i : {1, 2, 98, 149, 150, 500, -1})
    EXPECT_FALSE(GetFrameBrowser(page.browser.Get(), i)) << i;
}

TEST(FramesTest, FailuresGiveNoFrames) {
  Framed refused(5, 1);
  // The document now refuses to enumerate. A count of 0 means that the frame loop of
  // ConvertPageWithFrames does not run at all.
  refused.document->refuse = true;
  EXPECT_EQ(GetFrameCount(refused.browser.Get()), 0);
  EXPECT_FALSE(GetFrameBrowser(refused.browser.Get(), 0));

  Framed blank(0, 1);
  // A browser that shows nothing yet has no document, which counts as having no frames and not as
  // an error.
  blank.browser->document.Reset();
  EXPECT_EQ(GetFrameCount(blank.browser.Get()), 0);
  EXPECT_FALSE(GetFrameBrowser(blank.browser.Get(), 0));
  EXPECT_EQ(GetFrameCount(nullptr), 0);

  // Only the frame browser's own document read is the caller's failure.
  Framed broken(2, 1);
  // The same E_FAIL from get_Document is a count of 0 to one function and a ComError from the
  // other.
  broken.browser->fail_document = true;
  EXPECT_EQ(GetFrameCount(broken.browser.Get()), 0);
  EXPECT_THROW(GetFrameBrowser(broken.browser.Get(), 0), ComError);
}

TEST(FramesTest, TopLevelBrowserThroughTheServices) {
  auto top = platform::MakeComObject<FakeBrowser>();
  auto frame = platform::MakeComObject<FakeBrowser>();
  frame->top = top.Get();
  // Both sides are IWebBrowser2 pointers, so this compares the identity of the object: the frame
  // must lead to `top` and not to itself.
  EXPECT_EQ(GetTopLevelBrowser(frame->Unknown()).Get(), static_cast<IWebBrowser2*>(top.Get()));
  // With no `top` set the fake answers for itself, so a top-level browser finds itself.
  EXPECT_EQ(GetTopLevelBrowser(top->Unknown()).Get(), static_cast<IWebBrowser2*>(top.Get()));
  // A refused service gives null instead of an exception; ConvertPage goes on with a null top, and
  // HookHelperForms then asks the browser alone.
  frame->refuse_top = true;
  EXPECT_FALSE(GetTopLevelBrowser(frame->Unknown()));
  // A site that offers no services is the caller's failure.
  auto plain = platform::MakeComObject<FakeDocument>();
  // FakeDocument does not implement IServiceProvider, so the look-up fails before any service can
  // be asked for.
  EXPECT_THROW(GetTopLevelBrowser(plain->Unknown()), ComError);
}

}  // namespace
}  // namespace browser

/*
 * Checks the life of a thread's error object: it can be taken once, a later one replaces it, null
 * removes it, and other threads do not see it. The tests share the running thread's slot, so each
 * one sets what it needs before it reads.
 */
#include "platform/com/error_info.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/com_ptr.h"

namespace {

constexpr IID kSomeIid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// Calls whichever getter it is given; the Bstr frees the returned string after its text has been
// copied.
std::u16string Take(HRESULT (IErrorInfo::*get)(BSTR*), IErrorInfo* info) {
  platform::Bstr text;
  EXPECT_EQ((info->*get)(text.Put()), S_OK);
  return std::u16string(text.view());
}

TEST(ErrorInfoTest, GetHandsOverAndClears) {
  EXPECT_EQ(platform::ReportError(E_UNEXPECTED, kSomeIid, u"Kestrova.ConFace", u"It failed"),
            E_UNEXPECTED);
  platform::ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  ASSERT_TRUE(info);
  EXPECT_EQ(Take(&IErrorInfo::GetSource, info.Get()), u"Kestrova.ConFace");
  EXPECT_EQ(Take(&IErrorInfo::GetDescription, info.Get()), u"It failed");
  EXPECT_EQ(Take(&IErrorInfo::GetHelpFile, info.Get()), u"");
  GUID guid{};
  EXPECT_EQ(info->GetGUID(&guid), S_OK);
  EXPECT_EQ(guid, kSomeIid);

  // A second pointer, because `info` still holds the object: taking it emptied the slot but did
  // not destroy it.
  platform::ComPtr<IErrorInfo> again;
  EXPECT_EQ(GetErrorInfo(0, again.Put()), S_FALSE) << "the slot was cleared";
  EXPECT_FALSE(again);
}

TEST(ErrorInfoTest, SetReplacesAndNullClears) {
  platform::ComPtr<ICreateErrorInfo> first, second;
  ASSERT_EQ(CreateErrorInfo(first.Put()), S_OK);
  ASSERT_EQ(CreateErrorInfo(second.Put()), S_OK);
  platform::ComPtr<IErrorInfo> first_info, second_info;
  ASSERT_EQ(first.As(&first_info), S_OK);
  ASSERT_EQ(second.As(&second_info), S_OK);

  EXPECT_EQ(SetErrorInfo(0, first_info.Get()), S_OK);
  EXPECT_EQ(SetErrorInfo(0, second_info.Get()), S_OK);
  platform::ComPtr<IErrorInfo> got;
  ASSERT_EQ(GetErrorInfo(0, got.Put()), S_OK);
  // Compares the objects' identity, as both are empty and their fields could not tell them apart.
  EXPECT_EQ(got, second_info);

  EXPECT_EQ(SetErrorInfo(0, first_info.Get()), S_OK);
  EXPECT_EQ(SetErrorInfo(0, nullptr), S_OK);
  EXPECT_EQ(GetErrorInfo(0, got.Put()), S_FALSE);
}

TEST(ErrorInfoTest, EachThreadHasItsOwn) {
  platform::ReportError(E_FAIL, kSomeIid, u"main", u"on the main thread");
  HRESULT other_thread = S_OK;
  // The new thread looks before it reports, so S_FALSE shows that the main thread's error is not
  // visible there. join ends the thread, and with it its slot, before the main thread reads its
  // own.
  std::thread([&other_thread] {
    platform::ComPtr<IErrorInfo> info;
    other_thread = GetErrorInfo(0, info.Put());
    platform::ReportError(E_FAIL, kSomeIid, u"worker", u"left behind at thread end");
  }).join();
  EXPECT_EQ(other_thread, S_FALSE);
  platform::ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  EXPECT_EQ(Take(&IErrorInfo::GetSource, info.Get()), u"main");
}

}  // namespace

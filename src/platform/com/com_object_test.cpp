/*
 * Tests COM object lifetime and interface lookup, together with the smart pointer that manages the
 * references. Sample adds one to a counter held by the test when it is built and takes one off
 * when it is destroyed, so the tests can see when the last reference went. The object tests query
 * interfaces and count by hand; the pointer tests then follow the count through copy, move, adopt,
 * detach and reset.
 */
#include "platform/com/com_object.h"

#include <gtest/gtest.h>

#include "platform/com/dispatch.h"
#include "platform/com/service_provider.h"

namespace {

// A dual-style interface: reachable by its own identifier and, through FindInterface, as
// IDispatch.
struct ISample : IDispatch {
  static constexpr IID kIid = {0x1B2C3D4E, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
  virtual int Value() = 0;

 protected:
  ~ISample() = default;
};

class Sample final : public platform::ComObject<ISample, IServiceProvider> {
 public:
  explicit Sample(int* alive) : alive_(alive) { ++*alive_; }
  ~Sample() override { --*alive_; }

  int Value() override { return 7; }
  HRESULT QueryService(REFGUID, REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // The cast takes no reference, so the one that QueryInterface must hand out is left to the
  // caller of this hook. Null means the identifier is not known here either.
  void* FindInterface(REFIID riid) override {
    return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }

  // Not owned. The destructor writes through it, so the int must outlive the last reference.
  int* alive_;
};

// Differs from ISample::kIid only in the last byte, 9 against 8, so a comparison that stopped
// short would match it wrongly.
constexpr IID kOtherIid = {0x1B2C3D4E, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 9}};

TEST(ComObjectTest, AnswersListedInterfacesAndKeepsOneIdentity) {
  int alive = 0;
  {
    auto sample = platform::MakeComObject<Sample>(&alive);
    platform::ComPtr<IUnknown> unknown1, unknown2;
    platform::ComPtr<IServiceProvider> services;
    platform::ComPtr<IDispatch> dispatch;
    ASSERT_EQ(sample.As(&unknown1), S_OK);
    ASSERT_EQ(sample.As(&services), S_OK);
    ASSERT_EQ(services.As(&unknown2), S_OK);
    EXPECT_EQ(unknown1, unknown2) << "IUnknown is the same through every interface";
    ASSERT_EQ(sample.As(&dispatch), S_OK) << "through FindInterface";

    // Not listed and not found: E_NOINTERFACE and a null out pointer.
    void* other = &alive;
    // other starts non-null so that the next check proves the failed query wrote to it.
    EXPECT_EQ(sample->QueryInterface(kOtherIid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(sample->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0) << "the last Release deletes";
}

TEST(ComObjectTest, ReferenceCountsAreExact) {
  int alive = 0;
  Sample* raw = new Sample(&alive);  // the creator's one reference
  EXPECT_EQ(raw->AddRef(), 2u);
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(alive, 0);
}

TEST(ComPtrTest, OwnsExactlyOneReference) {
  int alive = 0;
  auto owner = platform::MakeComObject<Sample>(&alive);
  Sample* raw = owner.Get();
  // Reads the count through AddRef and Release: with one owner it goes 1, 2, 1 and yields 1. Some
  // other reference must exist, or this Release would delete the object.
  const auto count = [raw] {
    raw->AddRef();
    return raw->Release();
  };
  EXPECT_EQ(count(), 1u);
  {
    // The copy makes 2, the move passes that reference on and stays at 2, the conversion to
    // ISample makes 3, and sharing the raw pointer makes 4. The scope's end releases three.
    platform::ComPtr<Sample> copy = owner;
    EXPECT_EQ(count(), 2u);
    platform::ComPtr<Sample> moved = std::move(copy);
    EXPECT_EQ(count(), 2u);
    EXPECT_FALSE(copy);  // NOLINT: moved-from is null
    platform::ComPtr<ISample> base = moved;
    EXPECT_EQ(count(), 3u);
    platform::ComPtr<Sample> shared(raw);
    EXPECT_EQ(count(), 4u);
  }
  EXPECT_EQ(count(), 1u);

  Sample* out = nullptr;
  ASSERT_EQ(owner.CopyTo(&out), S_OK);
  // CopyTo already added a reference, and Adopt takes it over without another. The sharing
  // constructor would make 3 here and leak one.
  auto adopted = platform::ComPtr<ISample>::Adopt(out);
  EXPECT_EQ(count(), 2u);
  adopted.Reset();
  EXPECT_EQ(count(), 1u);

  Sample* detached = owner.Detach();
  EXPECT_FALSE(owner);
  EXPECT_EQ(alive, 1);
  detached->Release();
  EXPECT_EQ(alive, 0);
}

TEST(ComPtrTest, PutReleasesTheOldValueFirst) {
  int alive = 0;
  auto holder = platform::MakeComObject<Sample>(&alive);
  platform::ComPtr<ISample> target;
  ASSERT_EQ(holder.As(&target), S_OK);
  holder.Reset();
  EXPECT_EQ(alive, 1);
  *target.Put() = nullptr;  // an out parameter that got nothing
  // Put released the old reference before lending the slot; storing null alone would have leaked
  // the object.
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(target);

  platform::ComPtr<IDispatch> empty;
  platform::ComPtr<IUnknown> from_empty;
  EXPECT_EQ(empty.As(&from_empty), E_POINTER);
}

}  // namespace

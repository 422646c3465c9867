/*
 * Tests event connections from both sides, with a container that has two points and sinks that
 * record the calls they receive. The fixture builds a new container for each test and keeps a
 * reference to its dispinterface point, which the tests advise, fire and unadvise. Sink reference
 * counts show whether a connection still holds its sink. The last test needs no container: it uses
 * the same sink to check how late-bound calls lay out their arguments.
 */
#include "platform/com/connection_point.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/com/com_object.h"

namespace {

// An event dispinterface, and an unrelated vtable interface.
constexpr IID kEventsIid = {0xA0000001, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr IID kOtherIid = {0xA0000002, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr DISPID kEventId = 250;

// A sink that answers only IUnknown and IDispatch, as a script's event handler does.
class Sink final : public platform::ComObject<IDispatch> {
 public:
  // Invoke dereferences its params to call this, so they must not be null; FireInvoke and
  // InvokeDispatch both pass a real structure.
  std::function<void(DISPID, const DISPPARAMS&)> on_invoke;
  int calls = 0;

  // The caller must hold a reference, or this Release would destroy the sink.
  ULONG Count() {
    AddRef();
    return Release();
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    ++calls;
    if (on_invoke) on_invoke(member, *params);
    return S_OK;
  }
};

class Container final : public platform::ComObject<IConnectionPointContainer> {
 public:
  Container() {
    // Assigned in the body because points_ is declared last: an initializer for this member would
    // call Add before points_ was constructed. The order of the two calls is also the order of
    // enumeration.
    events = &points_.Add(this, kEventsIid, true);
    other = &points_.Add(this, kOtherIid, false);
  }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override { return points_.Enum(out); }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** out) override {
    return points_.Find(riid, out);
  }

  // Borrowed from points_. The concrete type gives the tests FireInvoke and SinkCount, which
  // IConnectionPoint lacks.
  platform::ConnectionPoint* events;
  platform::ConnectionPoint* other;

 private:
  platform::ConnectionPoints points_;
};

class ConnectionPointTest : public testing::Test {
 protected:
  platform::ComPtr<Container> container = platform::MakeComObject<Container>();
  // Must stay declared after container, since members are initialized in declaration order and
  // this one reads container.
  platform::ConnectionPoint& events = *container->events;
};

TEST_F(ConnectionPointTest, ContainerFindsItsPoints) {
  platform::ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(kEventsIid, point.Put()), S_OK);
  EXPECT_EQ(point.Get(), static_cast<IConnectionPoint*>(&events));
  IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, kEventsIid);
  platform::ComPtr<IConnectionPointContainer> back;
  ASSERT_EQ(point->GetConnectionPointContainer(back.Put()), S_OK);
  EXPECT_EQ(back.Get(), static_cast<IConnectionPointContainer*>(container.Get()));

  // Put drops the point found earlier, and Find writes null when it has no match.
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, point.Put()), CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(point);

  platform::ComPtr<IEnumConnectionPoints> all;
  ASSERT_EQ(container->EnumConnectionPoints(all.Put()), S_OK);
  IConnectionPoint* items[3] = {};
  ULONG fetched = 0;
  // Asks for three where two exist, which gives the partial answer: S_FALSE with fetched at 2.
  EXPECT_EQ(all->Next(3, items, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(items[1], static_cast<IConnectionPoint*>(container->other));
  // Next gave out a new reference with each item; without this loop the points would leak.
  for (ULONG i = 0; i < fetched; ++i) items[i]->Release();
}

TEST_F(ConnectionPointTest, AdviseTakesDispatchSinksOfADispinterface) {
  auto sink = platform::MakeComObject<Sink>();
  DWORD first = 0, second = 0;
  // Sink does not answer to kEventsIid, so it is accepted through the IDispatch fallback.
  ASSERT_EQ(events.Advise(sink->Unknown(), &first), S_OK);
  ASSERT_EQ(events.Advise(sink->Unknown(), &second), S_OK);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(sink->Count(), 3u) << "each connection holds a reference";

  // A vtable interface takes only sinks that implement it.
  DWORD cookie = 99;
  // cookie starts at 99 so that the next check proves a refused Advise resets it to 0.
  EXPECT_EQ(container->other->Advise(sink->Unknown(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(events.Advise(nullptr, &cookie), E_POINTER);

  // A cookie names a connection and not a sink: the same sink stays connected under second, so its
  // count goes from 3 to 2, and to 1 only after the other Unadvise.
  EXPECT_EQ(events.Unadvise(first), S_OK);
  EXPECT_EQ(events.Unadvise(first), CONNECT_E_NOCONNECTION) << "already gone";
  EXPECT_EQ(events.Unadvise(0), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(events.Unadvise(12345), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(sink->Count(), 2u);
  EXPECT_EQ(events.Unadvise(second), S_OK);
  EXPECT_EQ(sink->Count(), 1u);
}

TEST_F(ConnectionPointTest, FireInvokesEverySinkInOrderWithTheArguments) {
  auto a = platform::MakeComObject<Sink>();
  auto b = platform::MakeComObject<Sink>();
  std::vector<std::pair<Sink*, LONG>> seen;
  for (Sink* sink : {a.Get(), b.Get()}) {
    // The sink is captured as a plain pointer. A ComPtr stored inside the sink's own function
    // would keep the sink alive forever.
    sink->on_invoke = [&seen, sink](DISPID member, const DISPPARAMS& params) {
      EXPECT_EQ(member, kEventId);
      ASSERT_EQ(params.cArgs, 1u);
      seen.emplace_back(sink, params.rgvarg[0].lVal);
    };
  }
  DWORD cookie_a = 0, cookie_b = 0;
  events.Advise(a->Unknown(), &cookie_a);
  events.Advise(b->Unknown(), &cookie_b);
  VARIANT arg = platform::VariantI4(5);
  DISPPARAMS params{&arg, nullptr, 1, 0};
  events.FireInvoke(kEventId, &params);
  // Stops the test here if a call is missing, since the checks below index into seen.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(a.Get(), LONG{5}));
  EXPECT_EQ(seen[1], std::make_pair(b.Get(), LONG{5}));
}

TEST_F(ConnectionPointTest, SinkMayUnadviseWhileBeingFired) {
  auto first = platform::MakeComObject<Sink>();
  auto second = platform::MakeComObject<Sink>();
  DWORD first_cookie = 0, second_cookie = 0;
  events.Advise(first->Unknown(), &first_cookie);
  events.Advise(second->Unknown(), &second_cookie);
  // The first sink drops both connections, then lets go of its own last outside reference.
  first->on_invoke = [&](DISPID, const DISPPARAMS&) {
    // This drops the last connection to the running sink. From here only the copy that FireInvoke
    // walks keeps the sink, and this lambda inside it, alive.
    EXPECT_EQ(events.Unadvise(first_cookie), S_OK);
    EXPECT_EQ(events.Unadvise(second_cookie), S_OK);
  };
  Sink* first_raw = first.Detach();
  first_raw->Release();  // only the connection holds it now
  // The null params reach the sinks as an empty structure, which Sink::Invoke can dereference.
  events.FireInvoke(kEventId, nullptr);
  EXPECT_EQ(second->calls, 1) << "the walk goes over the sinks as they were";
  EXPECT_EQ(events.SinkCount(), 0u);
  // Only the test's own reference is left; the connection and the copied list have both let go.
  EXPECT_EQ(second->Count(), 1u);
}

TEST_F(ConnectionPointTest, EnumConnectionsIsASnapshot) {
  auto sink = platform::MakeComObject<Sink>();
  DWORD cookies[2] = {};
  events.Advise(sink->Unknown(), &cookies[0]);
  events.Advise(sink->Unknown(), &cookies[1]);
  platform::ComPtr<IEnumConnections> connections;
  ASSERT_EQ(events.EnumConnections(connections.Put()), S_OK);
  // Removed after the snapshot was taken, yet the enumerator still returns it below and holds its
  // own reference to the sink.
  events.Unadvise(cookies[0]);

  CONNECTDATA data{};
  ASSERT_EQ(connections->Next(1, &data, nullptr), S_OK);
  EXPECT_EQ(data.dwCookie, cookies[0]);
  EXPECT_EQ(data.pUnk, sink->Unknown());
  data.pUnk->Release();

  platform::ComPtr<IEnumConnections> clone;
  ASSERT_EQ(connections->Clone(clone.Put()), S_OK);
  // One item is left, so skipping two runs to the end and answers S_FALSE. The clone was made
  // earlier and still stands at the second item.
  EXPECT_EQ(connections->Skip(2), S_FALSE);
  ASSERT_EQ(clone->Next(1, &data, nullptr), S_OK) << "the clone keeps its position";
  EXPECT_EQ(data.dwCookie, cookies[1]);
  data.pUnk->Release();
  // Back at position 0, the clone can deliver both items again.
  EXPECT_EQ(clone->Reset(), S_OK);
  ULONG fetched = 0;
  CONNECTDATA both[2] = {};
  ASSERT_EQ(clone->Next(2, both, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  for (CONNECTDATA& d : both) d.pUnk->Release();
}

TEST_F(ConnectionPointTest, DisconnectReleasesSinksAndForgetsTheContainer) {
  auto sink = platform::MakeComObject<Sink>();
  platform::ComPtr<IConnectionPoint> point(&events);
  DWORD cookie = 0;
  events.Advise(sink->Unknown(), &cookie);
  container.Reset();  // the container goes; the point outlives it through `point`
  // The count was 2 with the connection. Destroying the container disconnected the point, which
  // released the sink.
  EXPECT_EQ(sink->Count(), 1u);
  platform::ComPtr<IConnectionPointContainer> back;
  EXPECT_EQ(point->GetConnectionPointContainer(back.Put()), E_UNEXPECTED);
  // Disconnect emptied the list, so the old cookie no longer matches a connection.
  EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

TEST(DispatchTest, ArgumentsTravelInReverseOrder) {
  auto sink = platform::MakeComObject<Sink>();
  std::vector<LONG> in_rgvarg, in_order;
  UINT named = 0;
  DISPID named_id = 0;
  sink->on_invoke = [&](DISPID, const DISPPARAMS& params) {
    in_rgvarg.clear();
    in_order.clear();
    for (UINT i = 0; i < params.cArgs; ++i) {
      in_rgvarg.push_back(params.rgvarg[i].lVal);
      // With three arguments and i at 0, DispArgument reads rgvarg[2], which holds 1, while the
      // line above reads rgvarg[0], which holds 3.
      in_order.push_back(platform::DispArgument(params, i)->lVal);
    }
    EXPECT_EQ(platform::DispArgument(params, params.cArgs), nullptr);
    named = params.cNamedArgs;
    // The array pointer is null when there are no named arguments, so the count is tested first.
    // The value is copied because the array lives only as long as the call.
    named_id = named ? params.rgdispidNamedArgs[0] : 0;
  };
  const std::vector<VARIANT> args = {platform::VariantI4(1), platform::VariantI4(2),
                                     platform::VariantI4(3)};
  ASSERT_EQ(platform::InvokeDispatch(sink.Get(), 1, DISPATCH_METHOD, args, nullptr), S_OK);
  EXPECT_EQ(in_rgvarg, (std::vector<LONG>{3, 2, 1}));
  EXPECT_EQ(in_order, (std::vector<LONG>{1, 2, 3}));
  EXPECT_EQ(named, 0u);

  // The single argument is the value being put, so it is the one passed as named.
  ASSERT_EQ(platform::InvokeDispatch(sink.Get(), 1, DISPATCH_PROPERTYPUT, {args[0]}, nullptr),
            S_OK);
  EXPECT_EQ(named, 1u);
  EXPECT_EQ(named_id, DISPID_PROPERTYPUT);
}

}  // namespace

/*
 * Keeps the sinks connected to each event interface, fires events to them, and enumerates both
 * sinks and points from snapshots. Advise stores the interface a sink answers with under a cookie,
 * FireInvoke walks a copy of that list, and Unadvise removes an entry by its cookie. A client may
 * hold a point longer than its container lives, so ConnectionPoints disconnects its points on
 * destruction, which clears their uncounted pointers back to the container.
 */
#include "platform/com/connection_point.h"

#include <algorithm>

namespace platform {
namespace {

// These overloads let one Enumerator template count references for both kinds of item.
IUnknown* UnknownOf(const CONNECTDATA& item) {
  return item.pUnk;
}
IUnknown* UnknownOf(IConnectionPoint* item) {
  return item;
}

// A snapshot enumerator: it holds a reference to every item for its own life.
template <typename Interface, typename Item>
class Enumerator final : public ComObject<Interface> {
 public:
  // The items arrive uncounted, so their owner must keep them alive until this loop has run. It
  // reads items_ because items has been moved from.
  Enumerator(std::vector<Item> items, std::size_t position)
      : items_(std::move(items)), position_(position) {
    for (const Item& item : items_) UnknownOf(item)->AddRef();
  }
  ~Enumerator() override {
    for (const Item& item : items_) UnknownOf(item)->Release();
  }

  // fetched may be null only for a single item, where the result code alone tells whether it came.
  // With one item left, Next(5) writes one, sets fetched to 1 and answers S_FALSE.
  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out || (!fetched && count != 1)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && position_ < items_.size(); ++n, ++position_) {
      out[n] = items_[position_];
      UnknownOf(out[n])->AddRef();
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // position_ never passes the size, so this cannot wrap. With 1 left, Skip(2) stops at the end
    // and answers S_FALSE.
    const std::size_t left = items_.size() - position_;
    position_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  // The copy takes its own references and starts at the current position; after that the two move
  // independently.
  HRESULT Clone(Interface** copy) override {
    if (!copy) return E_POINTER;
    *copy = new Enumerator(items_, position_);
    return S_OK;
  }

 private:
  std::vector<Item> items_;
  std::size_t position_;
};

}  // namespace

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, const IID& events,
                                 bool dispinterface)
    : container_(container), events_(events), dispinterface_(dispinterface) {}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = events_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = container_;
  if (!container_) return E_UNEXPECTED;
  container_->AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  ComPtr<IUnknown> held;
  // The event interface is tried first, and IDispatch only for a dispinterface. On refusal the
  // caller's cookie stays 0.
  if (FAILED(sink->QueryInterface(events_, held.PutVoid())) &&
      (!dispinterface_ || FAILED(sink->QueryInterface(IID_IDispatch, held.PutVoid()))))
    return CONNECT_E_CANNOTCONNECT;
  *cookie = next_cookie_;
  // 0 is reserved for no connection, so the counter goes from its largest value to 1.
  if (++next_cookie_ == 0) next_cookie_ = 1;
  sinks_.push_back({std::move(held), *cookie});
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  const auto it = std::find_if(sinks_.begin(), sinks_.end(),
                               [cookie](const Connection& c) { return c.cookie == cookie; });
  if (cookie == 0 || it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  // The sink's last reference may go here, and its Release may call back into this point.
  ComPtr<IUnknown> gone = std::move(it->sink);
  // The entry goes while gone still holds the sink, so the release on return finds the list
  // already consistent.
  sinks_.erase(it);
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (!connections) return E_POINTER;
  std::vector<CONNECTDATA> items;
  // Plain pointers are enough: sinks_ holds the sinks until the enumerator has taken its own
  // references.
  for (const Connection& c : sinks_) items.push_back({c.sink.Get(), c.cookie});
  *connections = new Enumerator<IEnumConnections, CONNECTDATA>(std::move(items), 0);
  return S_OK;
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::Sinks() const {
  std::vector<ComPtr<IUnknown>> out;
  out.reserve(sinks_.size());
  for (const Connection& c : sinks_) out.push_back(c.sink);
  return out;
}

void ConnectionPoint::FireInvoke(DISPID member, DISPPARAMS* params) {
  if (!dispinterface_) return;
  // Replaces null params, so a sink can read the argument count without a null check.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // The copied list lives until the loop ends. A sink unadvised midway is still called, and one
  // advised midway waits for the next event.
  for (const ComPtr<IUnknown>& sink : Sinks()) {
    // Advise stored an interface called through IDispatch's table.
    auto* dispatch = static_cast<IDispatch*>(sink.Get());
    dispatch->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                     params ? params : &none, nullptr, nullptr, nullptr);
  }
}

void ConnectionPoint::Disconnect() {
  container_ = nullptr;
  std::vector<Connection> gone;
  // The list is emptied before the sinks are released at the end of the function, so a Release
  // that calls back finds no connections.
  gone.swap(sinks_);
}

ConnectionPoints::~ConnectionPoints() {
  for (const ComPtr<ConnectionPoint>& point : points_) point->Disconnect();
}

ConnectionPoint& ConnectionPoints::Add(IConnectionPointContainer* container, const IID& events,
                                       bool dispinterface) {
  points_.push_back(MakeComObject<ConnectionPoint>(container, events, dispinterface));
  // The reference survives later calls to Add, since the vector moves only pointers and not the
  // points themselves.
  return *points_.back();
}

// Adds no reference; Find adds the one its caller must release. If two points share an interface,
// the one added first is returned.
ConnectionPoint* ConnectionPoints::Get(const IID& events) const {
  for (const ComPtr<ConnectionPoint>& point : points_)
    if (point->events() == events) return point.Get();
  return nullptr;
}

HRESULT ConnectionPoints::Find(REFIID riid, IConnectionPoint** point) const {
  if (!point) return E_POINTER;
  *point = Get(riid);
  if (!*point) return CONNECT_E_NOCONNECTION;
  (*point)->AddRef();
  return S_OK;
}

HRESULT ConnectionPoints::Enum(IEnumConnectionPoints** points) const {
  if (!points) return E_POINTER;
  std::vector<IConnectionPoint*> items;
  for (const ComPtr<ConnectionPoint>& point : points_) items.push_back(point.Get());
  *points = new Enumerator<IEnumConnectionPoints, IConnectionPoint*>(std::move(items), 0);
  return S_OK;
}

}  // namespace platform

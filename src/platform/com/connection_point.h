// Connection points: how an object (the container) lets others (sinks) receive its events.
// A sink asks the container for the point of one event interface, then Advises it and gets a
// cookie by which it Unadvises later. ConnectionPoint below is a ready point that a container
// keeps, one per event interface, and fires through.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

struct CONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
};

struct IConnectionPointContainer;

// Enumerators hand out new references; Next answers S_FALSE when it gave fewer than asked.
struct IEnumConnections : IUnknown {
  static constexpr IID kIid = {
      0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
  virtual HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** copy) = 0;

 protected:
  ~IEnumConnections() = default;
};

struct IConnectionPoint : IUnknown {
  static constexpr IID kIid = {
      0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IEnumConnectionPoints : IUnknown {
  static constexpr IID kIid = {
      0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
  virtual HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

struct IConnectionPointContainer : IUnknown {
  static constexpr IID kIid = {
      0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  // CONNECT_E_NOCONNECTION when the container has no point for `riid`.
  virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

inline constexpr IID IID_IEnumConnections = IEnumConnections::kIid;
inline constexpr IID IID_IConnectionPoint = IConnectionPoint::kIid;
inline constexpr IID IID_IEnumConnectionPoints = IEnumConnectionPoints::kIid;
inline constexpr IID IID_IConnectionPointContainer = IConnectionPointContainer::kIid;

namespace platform {

// The point of one event interface. Advise holds a reference to the sink until Unadvise or
// Disconnect; cookies start at 1 and are never 0. When the event interface is a
// dispinterface, a sink that answers only IDispatch is accepted too, since a dispinterface is
// called through IDispatch alone. Apartment-threaded: every call, firing included, comes on
// the thread of the container.
class ConnectionPoint final : public ComObject<IConnectionPoint> {
 public:
  // `container` is not referenced (it owns the point); it must call Disconnect as it goes.
  ConnectionPoint(IConnectionPointContainer* container, const IID& events, bool dispinterface);

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  // The container's side. The sinks as Advise obtained them: of the event interface, or
  // IDispatch for a dispinterface; a copy, so a sink may Unadvise while the owner walks it.
  std::vector<ComPtr<IUnknown>> Sinks() const;
  std::size_t SinkCount() const { return sinks_.size(); }
  // Calls Invoke(member, params) as a method on every sink of a dispinterface, in the order
  // they were advised, each held for the call; results are not looked at.
  void FireInvoke(DISPID member, DISPPARAMS* params);
  // The container is going: forget it and release every sink.
  void Disconnect();

  const IID& events() const { return events_; }

 private:
  struct Connection {
    ComPtr<IUnknown> sink;
    DWORD cookie;
  };

  IConnectionPointContainer* container_;
  IID events_;
  bool dispinterface_;
  DWORD next_cookie_ = 1;
  std::vector<Connection> sinks_;
};

// The connection points of one container, for it to answer IConnectionPointContainer with:
// FindConnectionPoint and EnumConnectionPoints forward to Find and Enum. Disconnects every
// point when it goes.
class ConnectionPoints {
 public:
  ConnectionPoints() = default;
  ConnectionPoints(const ConnectionPoints&) = delete;
  ConnectionPoints& operator=(const ConnectionPoints&) = delete;
  ~ConnectionPoints();

  ConnectionPoint& Add(IConnectionPointContainer* container, const IID& events, bool dispinterface);
  // The point of `events`, or null.
  ConnectionPoint* Get(const IID& events) const;

  HRESULT Find(REFIID riid, IConnectionPoint** point) const;
  HRESULT Enum(IEnumConnectionPoints** points) const;

 private:
  std::vector<ComPtr<ConnectionPoint>> points_;
};

}  // namespace platform

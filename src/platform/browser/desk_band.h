// The desk band's interfaces: how the browser shows a band object in its toolbar area, sizes
// it, shows and closes it and passes it keys. The band implements IDeskBand (with its bases)
// and IInputObject; the browser's site offers IOleWindow (the parent window) and
// IInputObjectSite. The band also implements IObjectWithSite and IPersistStreamInit.
#pragma once

#include "platform/com/unknown.h"
#include "platform/win32/windows.h"

struct POINTL {
  LONG x;
  LONG y;
};

// DESKBANDINFO::dwMask: the members the browser asks for.
inline constexpr DWORD DBIM_MINSIZE = 0x0001;
inline constexpr DWORD DBIM_MAXSIZE = 0x0002;
inline constexpr DWORD DBIM_INTEGRAL = 0x0004;
inline constexpr DWORD DBIM_ACTUAL = 0x0008;
inline constexpr DWORD DBIM_TITLE = 0x0010;
inline constexpr DWORD DBIM_MODEFLAGS = 0x0020;
inline constexpr DWORD DBIM_BKCOLOR = 0x0040;
// dwModeFlags: a plain band.
inline constexpr DWORD DBIMF_NORMAL = 0x0000;

// Filled by GetBandInfo. A size of -1 means no limit; members not asked for stay untouched,
// and a band clears DBIM_BKCOLOR from dwMask to keep the browser's background.
struct DESKBANDINFO {
  DWORD dwMask;
  POINTL ptMinSize;
  POINTL ptMaxSize;
  POINTL ptIntegral;
  POINTL ptActual;
  WCHAR wszTitle[256];  // NUL-terminated
  DWORD dwModeFlags;
  COLORREF crBkgnd;
};

struct IOleWindow : IUnknown {
  static constexpr IID kIid = {0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  virtual HRESULT GetWindow(HWND* window) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enter_mode) = 0;

 protected:
  ~IOleWindow() = default;
};
inline constexpr IID IID_IOleWindow = IOleWindow::kIid;

struct IDockingWindow : IOleWindow {
  static constexpr IID kIid = {
      0x012DD920, 0x7B26, 0x11D0, {0x8C, 0xA9, 0x00, 0xA0, 0xC9, 0x2D, 0xBF, 0xE8}};

  virtual HRESULT ShowDW(BOOL show) = 0;
  // The browser closes the band; it is released afterwards.
  virtual HRESULT CloseDW(DWORD reserved) = 0;
  virtual HRESULT ResizeBorderDW(const RECT* border, IUnknown* site, BOOL reserved) = 0;

 protected:
  ~IDockingWindow() = default;
};
inline constexpr IID IID_IDockingWindow = IDockingWindow::kIid;

struct IDeskBand : IDockingWindow {
  static constexpr IID kIid = {
      0xEB0FE172, 0x1A3A, 0x11D0, {0x89, 0xB3, 0x00, 0xA0, 0xC9, 0x0A, 0x90, 0xAC}};

  // `band_id` is the browser's name for this band; `view_mode` how it lies (unused here).
  virtual HRESULT GetBandInfo(DWORD band_id, DWORD view_mode, DESKBANDINFO* info) = 0;

 protected:
  ~IDeskBand() = default;
};
inline constexpr IID IID_IDeskBand = IDeskBand::kIid;

// The browser passes the band focus and keys through this.
struct IInputObject : IUnknown {
  static constexpr IID kIid = {
      0x68284FAA, 0x6A48, 0x11D0, {0x8C, 0x78, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xB4}};

  virtual HRESULT UIActivateIO(BOOL activate, MSG* message) = 0;
  // S_OK when the band has the focus, S_FALSE when not.
  virtual HRESULT HasFocusIO() = 0;
  // S_OK when the band handled the key message, S_FALSE to let the browser handle it.
  virtual HRESULT TranslateAcceleratorIO(MSG* message) = 0;

 protected:
  ~IInputObject() = default;
};
inline constexpr IID IID_IInputObject = IInputObject::kIid;

// The site's side. The band keeps a reference and asks it for other interfaces (GetSite);
// it calls none of its own members.
struct IInputObjectSite : IUnknown {
  static constexpr IID kIid = {
      0xF1DB8392, 0x7331, 0x11D0, {0x8C, 0x99, 0x00, 0xA0, 0xC9, 0x2D, 0xBF, 0xE8}};

 protected:
  ~IInputObjectSite() = default;
};
inline constexpr IID IID_IInputObjectSite = IInputObjectSite::kIid;

// Creating COM objects by class: the class's in-process server is found through the registry
// (HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, default value = the library's path), loaded
// with LoadLibraryA and kept loaded, and asked through its DllGetClassObject for the class
// factory. Only in-process servers exist here. The list of loaded servers is process-wide,
// guarded by a lock, and never held while a server's code runs.
#pragma once

#include "platform/com/class_factory.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_ALL = 0x17;

inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// Every thread may use COM at once; these only answer S_OK.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD flags);
void CoUninitialize();

// The class factory (or another interface of the class object) of `clsid`.
// REGDB_E_CLASSNOTREG when the class has no InprocServer32 path or `context` lacks
// CLSCTX_INPROC_SERVER; the loader's error as an HRESULT (HRESULT_FROM_WIN32) when the library
// does not load; CO_E_ERRORINDLL when it exports no DllGetClassObject; else what that answers.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server_info, REFIID riid,
                         void** object);

// A new object of `clsid` answering `riid`: CoGetClassObject for IClassFactory, then its
// CreateInstance(outer, riid). *object is null on failure.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object);

// The class of a ProgID: HKEY_CLASSES_ROOT\<ProgID>\CLSID, default value. CO_E_CLASSSTRING
// when the ProgID is not registered or its value is no braced GUID; *clsid is then GUID_NULL.
// ProgIDs are ASCII: a wide one with anything else is not registered.
HRESULT CLSIDFromProgID(LPCOLESTR prog_id, CLSID* clsid);
HRESULT CLSIDFromProgID(const char* prog_id, CLSID* clsid);

// Unloads each server whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
// Unloads every server that COM loaded, in use or not; for a host that is ending.
void CoFreeAllLibraries();

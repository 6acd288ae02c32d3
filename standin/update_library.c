/* Stand-in for the update library: one exported routine, nothing else. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

/* The stand-in's version, as a number: 1.0.0. */
__declspec(dllexport) DWORD WINAPI ZorvaneUpdateVersion(void) { return 0x00010000; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}

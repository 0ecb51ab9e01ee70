// Windows scalar types, with the widths a 32-bit Windows program had: LONG, DWORD and COLORREF
// are 32 bits on every platform; handles and the message parameters are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/export.h"

// BOOL is int, not bool, so it carries any integer a call returns through it, not just TRUE and
// FALSE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// DWORD, LONG and ULONG use fixed-width types because long is 64 bits on 64-bit Linux; the
// static_asserts below hold them to 4 bytes.
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
// TCHAR and the LPT string types are plain char, so every string is a narrow byte string; there is
// no wide-character variant.
typedef char TCHAR;
typedef float FLOAT;
typedef double DOUBLE;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef DWORD COLORREF;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef ULONG_PTR DWORD_PTR;
// SIZE_T and the _PTR family follow the pointer width, so they hold an address or a byte count on
// 32- and 64-bit targets alike.
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
// LPARAM and LRESULT are signed and WPARAM unsigned, as on Windows.
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;

static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(COLORREF) == 4);
static_assert(sizeof(WORD) == 2 && sizeof(BYTE) == 1);

// Handles are opaque pointers; each kind is its own type so they do not mix by accident.
#define VEX_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  typedef struct name##__* name

// HANDLE stays void*, so each handle type declared below converts to it implicitly, while HWND,
// HDC and the others never convert into one another.
typedef void* HANDLE;
VEX_DECLARE_HANDLE(HWND);
VEX_DECLARE_HANDLE(HINSTANCE);
VEX_DECLARE_HANDLE(HKEY);
VEX_DECLARE_HANDLE(HDC);
VEX_DECLARE_HANDLE(HMENU);
VEX_DECLARE_HANDLE(HICON);
VEX_DECLARE_HANDLE(HBITMAP);
VEX_DECLARE_HANDLE(HFONT);
VEX_DECLARE_HANDLE(HPEN);
VEX_DECLARE_HANDLE(HBRUSH);
VEX_DECLARE_HANDLE(HRGN);
VEX_DECLARE_HANDLE(HPALETTE);
VEX_DECLARE_HANDLE(HGLRC);
VEX_DECLARE_HANDLE(HENHMETAFILE);
VEX_DECLARE_HANDLE(HCURSOR);
typedef HANDLE HGDIOBJ;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;

// Passed through by the registry and process calls; the stand-ins keep no security.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* PSECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu
// Minus one as a pointer, distinct from a null handle, so a test for null alone does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// MAKEWORD(0x34, 0x12) gives 0x1234. Each part is cut to a byte first, so MAKEWORD(0x134, 0) is
// also 0x34.
#define MAKEWORD(lo, hi) (static_cast<WORD>((static_cast<BYTE>(lo)) | (static_cast<WORD>(static_cast<BYTE>(hi)) << 8)))
#define MAKELONG(lo, hi) (static_cast<LONG>((static_cast<WORD>(lo)) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16)))
// LOWORD and HIWORD take the low and high 16 bits of the low 32, so HIWORD(0x12345678) is 0x1234.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))

// COLORREF keeps red in the low byte and blue in the third, so RGB(1, 2, 3) is 0x030201 and
// GetBValue reads 3 back from it.
#define RGB(r, g, b) \
  (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE((static_cast<WORD>(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Windows error codes the stand-ins report.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_BAD_NETPATH 53L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

extern "C" {
// The code that the calls here set through SetLastError; C linkage keeps the names unmangled.
VEX_EXPORT DWORD GetLastError();
VEX_EXPORT void SetLastError(DWORD code);
}

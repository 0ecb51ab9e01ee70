// Identities and dispatch identifiers of the test control module's object, shared by the
// module and the tests that call it.
#pragma once

#include "platform/ole/guid.h"

namespace ole_test {

inline constexpr GUID kClassId = {
    0x3C1D6E20, 0x8F4A, 0x4B7E, {0xA1, 0x5D, 0x22, 0x9E, 0x61, 0x0B, 0x7C, 0x43}};
inline constexpr GUID kDispatchIid = {
    0x3C1D6E21, 0x8F4A, 0x4B7E, {0xA1, 0x5D, 0x22, 0x9E, 0x61, 0x0B, 0x7C, 0x43}};
inline constexpr GUID kEventsIid = {
    0x3C1D6E22, 0x8F4A, 0x4B7E, {0xA1, 0x5D, 0x22, 0x9E, 0x61, 0x0B, 0x7C, 0x43}};
inline constexpr GUID kTypeLibId = {
    0x3C1D6E23, 0x8F4A, 0x4B7E, {0xA1, 0x5D, 0x22, 0x9E, 0x61, 0x0B, 0x7C, 0x43}};
inline constexpr GUID kPageClassId = {
    0x3C1D6E24, 0x8F4A, 0x4B7E, {0xA1, 0x5D, 0x22, 0x9E, 0x61, 0x0B, 0x7C, 0x43}};
inline constexpr char kProgId[] = "VEXTEST.TestCtrl.1";
// kClassId as a dialog template names it.
inline constexpr char kClassIdText[] = "{3C1D6E20-8F4A-4B7E-A15D-229E610B7C43}";
inline constexpr DWORD kMiscStatus = 0x20191;
// The control's window: its size before a container gives one, and what it paints.
inline constexpr int kInitialWidth = 120;
inline constexpr int kInitialHeight = 80;
inline constexpr DWORD kFillColour = 0x00C06020;
inline constexpr DWORD kVersion = 0x10000;

enum DispatchId : DISPID {
  kAdd = 1,             // LONG (LONG, LONG)
  kScale = 2,           // double (short, float, double)
  kNegate = 3,          // BOOL (BOOL)
  kEcho = 4,            // text (text)
  kByteAt = 5,          // LONG (text, LONG): the byte the method received at an index
  kDouble = 6,          // void (LONG n, double* values): doubles n values in place
  kSum = 7,             // double (VARIANT): sum of an array of doubles
  kCheck = 8,           // void (LONG): throws the invalid-argument exception below 0
  kClick = 9,           // void (double, double): fires Clicked and Named
  kSelf = 10,           // IDispatch (): the object itself
  kIsSet = 11,          // BOOL (IUnknown)
  kScaleFloats = 12,    // void (short n, float* values, float factor)
  kAboutCount = 13,     // LONG (): AboutBox calls so far
  kVersionLoaded = 14,  // LONG (): the version the last property exchange loaded
};

// Clicked also comes from a left button press on the control's window, at the pressed point.
enum EventId : DISPID { kClicked = 1, kNamed = 2 };

}  // namespace ole_test

// GUID text, BSTR, VARIANT conversions and copies, SAFEARRAY and the MFC value classes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ole/bstr.h"
#include "platform/ole/guid.h"
#include "platform/ole/ole_exceptions.h"
#include "platform/ole/safearray.h"

namespace {

const GUID kSample = {0xACFAC474, 0x4C4B, 0x4533, {0xBF, 0x4D, 0x45, 0xF9, 0x93, 0x63, 0xB5, 0x03}};

TEST(GuidTest, TextRoundTripsAndMalformedTextIsRefused) {
  OLECHAR text[39];
  // 38 characters for the braced text plus the terminating zero make 39, which is also the return
  // value.
  ASSERT_EQ(39, StringFromGUID2(kSample, text, 39));
  EXPECT_EQ(std::u16string(u"{ACFAC474-4C4B-4533-BF4D-45F99363B503}"), std::u16string(text));
  // A buffer one character short is refused with 0 rather than filled with a truncated text.
  EXPECT_EQ(0, StringFromGUID2(kSample, text, 38));

  CLSID parsed = GUID_NULL;
  // Lowercase hex digits are accepted by the parser.
  EXPECT_EQ(S_OK, CLSIDFromString(u"{acfac474-4c4b-4533-bf4d-45f99363b503}", &parsed));
  EXPECT_EQ(kSample, parsed);

  // In order: braces missing, one digit short, one digit too many, a wrong separator, a non-hex
  // digit, and empty text.
  for (const char* bad :
       {"ACFAC474-4C4B-4533-BF4D-45F99363B503", "{ACFAC474-4C4B-4533-BF4D-45F99363B50}",
        "{ACFAC474-4C4B-4533-BF4D-45F99363B5033}", "{ACFAC474+4C4B-4533-BF4D-45F99363B503}",
        "{ACFAC47G-4C4B-4533-BF4D-45F99363B503}", ""}) {
    // Starts as kSample so the check that follows shows that a refused parse leaves the output
    // unwritten.
    GUID untouched = kSample;
    EXPECT_FALSE(vex::ole::GuidFromText(bad, &untouched)) << bad;
    EXPECT_EQ(kSample, untouched) << bad;
  }
  const std::u16string wideBad = vex::ole::Utf16FromAnsi("{ACFAC474-4C4B-4533-BF4D}");
  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(wideBad.c_str(), &parsed));
  EXPECT_STREQ("{ACFAC474-4C4B-4533-BF4D-45F99363B503}", vex::ole::GuidToText(kSample));
}

TEST(BstrTest, LengthPrefixedUtf16HoldsZerosAndNullIsEmpty) {
  // The length is given explicitly, so the embedded zero is kept: 3 characters, 6 bytes at two
  // bytes per UTF-16 unit, and a terminator at index 3.
  BSTR text = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(3u, SysStringLen(text));
  EXPECT_EQ(6u, SysStringByteLen(text));
  EXPECT_EQ(0, text[3]);
  SysFreeString(text);
  // A null BSTR counts as an empty string of length 0.
  EXPECT_EQ(0u, SysStringLen(nullptr));
  EXPECT_EQ(nullptr, SysAllocString(nullptr));
  BSTR target = SysAllocString(u"alt");
  ASSERT_TRUE(SysReAllocString(&target, u"neu!"));
  EXPECT_EQ(std::u16string(u"neu!"), std::u16string(target));
  SysFreeString(target);
}

TEST(BstrTest, Windows1252ConvertsBothWays) {
  const struct {
    const char* ansi;
    std::u16string wide;
  } rows[] = {
      {"Öffnung", u"Öffnung"},
      {"\x80 \x9F \xA0", u"\u20AC \u0178 \u00A0"},
      {"\x81\x8D", u"\u0081\u008D"},  // undefined bytes keep their number
      {"", u""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.wide, vex::ole::Utf16FromAnsi(row.ansi)) << row.ansi;
    // Each row also round-trips through a BSTR back to the same ANSI bytes.
    BSTR text = vex::ole::AllocSysStringFromAnsi(row.ansi);
    EXPECT_STREQ(row.ansi, vex::ole::AnsiFromBstr(text)) << row.ansi;
    SysFreeString(text);
  }
  // Outside Windows-1252, and a lone surrogate, give '?'.
  const std::u16string foreign = u"\u03A9\U0001F600x\xD800";
  EXPECT_STREQ("??x?", vex::ole::AnsiFromUtf16(foreign.data(), foreign.size()));
}

// Builds a VARIANT of type vt from number, casting it to that type, or from text for VT_BSTR; any
// other type gets only its vt set.
VARIANT Value(VARTYPE vt, double number, const char16_t* text = nullptr) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  switch (vt) {
    case VT_I2:
      v.iVal = static_cast<SHORT>(number);
      break;
    case VT_I4:
      v.lVal = static_cast<LONG>(number);
      break;
    case VT_R4:
      v.fltVal = static_cast<float>(number);
      break;
    case VT_R8:
      v.dblVal = number;
      break;
    case VT_BOOL:
      // Any nonzero number is VARIANT_TRUE, so 0.1 already counts as true.
      v.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR:
      v.bstrVal = SysAllocString(text);
      break;
    default:
      break;
  }
  return v;
}

TEST(VariantTest, ChangeTypeConvertsChecksRangeAndRoundsHalfToEven) {
  const struct {
    VARTYPE from;
    double number;
    const char16_t* text;
    VARTYPE to;
    HRESULT expected;
    double result;  // the number, or for text the length of the expected text below
    const char16_t* resultText;
  } rows[] = {
      {VT_I4, 70000, nullptr, VT_I2, DISP_E_OVERFLOW, 0, nullptr},
      {VT_I4, -32768, nullptr, VT_I2, S_OK, -32768, nullptr},
      {VT_R8, 2.5, nullptr, VT_I4, S_OK, 2, nullptr},
      {VT_R8, 3.5, nullptr, VT_I4, S_OK, 4, nullptr},
      {VT_R8, -2.5, nullptr, VT_I2, S_OK, -2, nullptr},
      {VT_R8, 1e300, nullptr, VT_R4, DISP_E_OVERFLOW, 0, nullptr},
      {VT_R8, 0.1, nullptr, VT_BOOL, S_OK, -1, nullptr},
      {VT_BOOL, 1, nullptr, VT_I4, S_OK, -1, nullptr},
      {VT_BSTR, 0, u" 1.5 ", VT_R8, S_OK, 1.5, nullptr},
      {VT_BSTR, 0, u"1,5", VT_R8, DISP_E_TYPEMISMATCH, 0, nullptr},
      {VT_BSTR, 0, u"", VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {VT_BSTR, 0, u"true", VT_BOOL, S_OK, -1, nullptr},
      {VT_BSTR, 0, u"1e10", VT_I4, DISP_E_OVERFLOW, 0, nullptr},
      {VT_R8, 2.25, nullptr, VT_BSTR, S_OK, 0, u"2.25"},
      {VT_I2, -7, nullptr, VT_BSTR, S_OK, 0, u"-7"},
      {VT_BOOL, 0, nullptr, VT_BSTR, S_OK, 0, u"False"},
      {VT_EMPTY, 0, nullptr, VT_R8, S_OK, 0, nullptr},
      {VT_I4, 1, nullptr, VT_DISPATCH, DISP_E_TYPEMISMATCH, 0, nullptr},
  };
  for (const auto& row : rows) {
    VARIANT source = Value(row.from, row.number, row.text);
    VARIANT target;
    VariantInit(&target);
    const HRESULT hr = VariantChangeType(&target, &source, 0, row.to);
    EXPECT_EQ(row.expected, hr) << row.from << " -> " << row.to << " " << row.number;
    // Non-text results are converted back to VT_R8, so a single double column checks every target
    // type.
    if (hr == S_OK) {
      EXPECT_EQ(row.to, target.vt);
      if (row.resultText != nullptr) {
        EXPECT_EQ(std::u16string(row.resultText), std::u16string(target.bstrVal));
      } else {
        VARIANT asDouble;
        VariantInit(&asDouble);
        ASSERT_EQ(S_OK, VariantChangeType(&asDouble, &target, 0, VT_R8));
        EXPECT_DOUBLE_EQ(row.result, asDouble.dblVal) << row.from << " -> " << row.to;
      }
    } else {
      // A failed conversion must leave the target as VT_EMPTY.
      EXPECT_EQ(VT_EMPTY, target.vt);
    }
    // Both sides are cleared, freeing any BSTR made by Value or by the conversion.
    VariantClear(&source);
    VariantClear(&target);
  }
}

TEST(VariantTest, CopiesOwnTheirTextAndArraysAndFollowReferences) {
  VARIANT text = Value(VT_BSTR, 0, u"Maß");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(S_OK, VariantCopy(&copy, &text));
  // The copy holds its own BSTR, so it still reads correctly after the source is cleared.
  EXPECT_NE(text.bstrVal, copy.bstrVal);
  VariantClear(&text);
  EXPECT_EQ(std::u16string(u"Maß"), std::u16string(copy.bstrVal));

  // In-place conversion of a text variant frees the old text (the sanitizer build would see it).
  ASSERT_EQ(DISP_E_TYPEMISMATCH, VariantChangeType(&copy, &copy, 0, VT_R8));
  EXPECT_EQ(VT_BSTR, copy.vt);
  VariantClear(&copy);

  double number = 6.5;
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_R8;
  reference.pdblVal = &number;
  VARIANT value;
  VariantInit(&value);
  // VariantCopyInd follows the VT_BYREF pointer, giving a plain VT_R8 holding 6.5.
  ASSERT_EQ(S_OK, VariantCopyInd(&value, &reference));
  EXPECT_EQ(VT_R8, value.vt);
  EXPECT_EQ(6.5, value.dblVal);
  ASSERT_EQ(S_OK, VariantClear(&reference));  // a reference owns nothing
  EXPECT_EQ(6.5, number);

  COleSafeArray array;
  const BSTR items[] = {SysAllocString(u"eins"), SysAllocString(u"zwei")};
  // The lower bound is 1, so the elements sit at indices 1 and 2 and index 2 holds "zwei".
  array.CreateOneDim(VT_BSTR, 2, items, 1);
  // The source strings are freed right away; the later read expects the array to hold copies of
  // its own.
  for (BSTR item : items) SysFreeString(item);
  COleSafeArray arrayCopy(array);
  // Clearing the original leaves arrayCopy readable, so the copy has to own its elements.
  array.Clear();
  LONG index = 2;
  BSTR second = nullptr;
  arrayCopy.GetElement(&index, &second);
  EXPECT_EQ(std::u16string(u"zwei"), std::u16string(second));
  // GetElement hands back a new BSTR, which the caller frees.
  SysFreeString(second);
}

TEST(SafeArrayTest, BoundsAccessAndLocking) {
  // A lower bound of -1 with 3 elements gives indices -1 to 1.
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, -1, 3);
  ASSERT_NE(nullptr, array);
  LONG lower = 0;
  LONG upper = 0;
  EXPECT_EQ(S_OK, SafeArrayGetLBound(array, 1, &lower));
  EXPECT_EQ(S_OK, SafeArrayGetUBound(array, 1, &upper));
  EXPECT_EQ(-1, lower);
  EXPECT_EQ(1, upper);
  // The array has only one dimension, so dimension 2 is a bad index.
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetUBound(array, 2, &upper));
  EXPECT_EQ(1u, SafeArrayGetDim(array));
  EXPECT_EQ(8u, SafeArrayGetElemsize(array));

  double* data = nullptr;
  ASSERT_EQ(S_OK, SafeArrayAccessData(array, reinterpret_cast<void**>(&data)));
  // data[0] is index -1 and data[2] is index 1.
  data[0] = 1.0;
  data[2] = 3.0;
  // An array whose data is accessed stays locked and refuses to be destroyed until
  // SafeArrayUnaccessData.
  EXPECT_EQ(DISP_E_ARRAYISLOCKED, SafeArrayDestroy(array));
  ASSERT_EQ(S_OK, SafeArrayUnaccessData(array));

  // -2 and 2 lie just outside the bounds -1 to 1.
  for (LONG i : {-2L, 2L}) {
    LONG index = i;
    double value = 0;
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetElement(array, &index, &value)) << i;
  }
  LONG index = 1;
  double value = 0;
  EXPECT_EQ(S_OK, SafeArrayGetElement(array, &index, &value));
  // Index 1 is data[2], written as 3.0 above.
  EXPECT_EQ(3.0, value);
  EXPECT_EQ(S_OK, SafeArrayDestroy(array));

  // SAFEARRAYBOUND is {cElements, lLbound}: two dimensions of 2 elements from 0, for which
  // creation is expected to return nullptr.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  EXPECT_EQ(nullptr, SafeArrayCreate(VT_R8, 2, bounds));
}

TEST(ValueClassTest, ColeVariantConstructsEachTypeAndThrowsOnFailedConversion) {
  const COleVariant text("Öffnung");
  EXPECT_EQ(VT_BSTR, text.vt);
  EXPECT_EQ(std::u16string(u"Öffnung"), std::u16string(text.bstrVal));
  // The explicit VT_BOOL wins over the argument's type, and 3, being nonzero, becomes
  // VARIANT_TRUE.
  EXPECT_EQ(VT_BOOL, COleVariant(static_cast<short>(3), VT_BOOL).vt);
  EXPECT_EQ(VARIANT_TRUE, COleVariant(static_cast<LONG>(3), VT_BOOL).boolVal);
  EXPECT_EQ(VT_I4, COleVariant(static_cast<LONG>(3)).vt);
  EXPECT_EQ(VT_R4, COleVariant(1.5f).vt);

  COleVariant number(2.5);
  // 2.5 rounds half to even to 2.
  number.ChangeType(VT_I2);
  EXPECT_EQ(2, number.iVal);
  COleVariant word("kein");
  // A failed conversion throws COleException and leaves the variant as its original text.
  EXPECT_THROW(word.ChangeType(VT_R8), COleException);
  EXPECT_EQ(VT_BSTR, word.vt);
}

}  // namespace

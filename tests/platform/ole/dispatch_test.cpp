// Calls into the test control module through Invoke and through InvokeHelper; errors at the
// dispatch edge; events reaching a container's sink map.
#include <vector>

#include "platform/ole/bstr.h"
#include "platform/ole/event_map.h"
#include "platform/ole/event_sink.h"
#include "platform/ole/safearray.h"
#include "tests/platform/ole/ole_fixture.h"

namespace {

using DispatchTest = RegisteredModuleTest;

// Each call packs native values by its VTS_ list and unpacks the result into the typed pointer.
// The expected values follow from the module's methods, for example 40 + 2 = 42 and -3 * 0.5 *
// 1.25 = -1.875.
TEST_F(DispatchTest, InvokeHelperCarriesEveryParameterTypeBothWays) {
  LONG sum = 0;
  static const BYTE addParams[] = VTS_I4 VTS_I4;
  m_driver.InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_I4, &sum, addParams, 40, 2);
  EXPECT_EQ(42, sum);

  double scaled = 0.0;
  static const BYTE scaleParams[] = VTS_I2 VTS_R4 VTS_R8;
  m_driver.InvokeHelper(ole_test::kScale, DISPATCH_METHOD, VT_R8, &scaled, scaleParams,
                        static_cast<short>(-3), 0.5f, 1.25);
  EXPECT_DOUBLE_EQ(-1.875, scaled);

  // Seeded with a value that is neither TRUE nor FALSE, so the check proves the result was
  // written: Negate(FALSE) gives TRUE.
  BOOL negated = -7;
  static const BYTE boolParams[] = VTS_BOOL;
  m_driver.InvokeHelper(ole_test::kNegate, DISPATCH_METHOD, VT_BOOL, &negated, boolParams, FALSE);
  EXPECT_EQ(TRUE, negated);

  CString echoed;
  static const BYTE textParams[] = VTS_BSTR;
  // The narrow text becomes a BSTR on the way in, and the returned BSTR becomes a CString again,
  // so equality shows the text came through both conversions.
  m_driver.InvokeHelper(ole_test::kEcho, DISPATCH_METHOD, VT_BSTR, &echoed, textParams, "Öffnung");
  EXPECT_STREQ("Öffnung", echoed);

  // By-reference arrays come back changed in place.
  double values[3] = {1.0, -2.5, 4.0};
  // n is 3, so all three values are doubled: 1.0, -2.5 and 4.0 become 2.0, -5.0 and 8.0.
  static const BYTE doubleParams[] = VTS_I4 VTS_PR8;
  m_driver.InvokeHelper(ole_test::kDouble, DISPATCH_METHOD, VT_EMPTY, nullptr, doubleParams, 3,
                        values);
  EXPECT_EQ((std::vector<double>{2.0, -5.0, 8.0}), std::vector<double>(values, values + 3));
  float floats[2] = {1.5f, -4.0f};
  // Count, array and factor: both floats are multiplied by 2.0, giving 3.0 and -8.0.
  static const BYTE floatParams[] = VTS_I2 VTS_PR4 VTS_R4;
  m_driver.InvokeHelper(ole_test::kScaleFloats, DISPATCH_METHOD, VT_EMPTY, nullptr, floatParams,
                        static_cast<short>(2), floats, 2.0f);
  EXPECT_EQ((std::vector<float>{3.0f, -8.0f}), std::vector<float>(floats, floats + 2));

  COleSafeArray array;
  const double items[] = {0.5, 1.5, 2.0};
  // A one-dimensional VT_R8 safe array is the only shape Sum accepts; 0.5 + 1.5 + 2.0 = 4.0.
  array.CreateOneDim(VT_R8, 3, items);
  double total = 0.0;
  static const BYTE variantParams[] = VTS_VARIANT;
  m_driver.InvokeHelper(ole_test::kSum, DISPATCH_METHOD, VT_R8, &total, variantParams,
                        static_cast<const VARIANT*>(&array));
  EXPECT_DOUBLE_EQ(4.0, total);

  LPDISPATCH self = nullptr;
  // A null parameter list passes no arguments. Self returns an interface with a reference added,
  // which the Release below gives back.
  m_driver.InvokeHelper(ole_test::kSelf, DISPATCH_METHOD, VT_DISPATCH, &self, nullptr);
  ASSERT_NE(nullptr, self);
  BOOL isSet = FALSE;
  static const BYTE unknownParams[] = VTS_UNKNOWN;
  // IsSet only tests the pointer for null, so any live interface gives TRUE.
  m_driver.InvokeHelper(ole_test::kIsSet, DISPATCH_METHOD, VT_BOOL, &isSet, unknownParams,
                        static_cast<IUnknown*>(self));
  EXPECT_TRUE(isSet);
  self->Release();

  // The stock AboutBox dispatch id reaches the overridden AboutBox, which counts calls instead of
  // showing anything; AboutCount then reads that count.
  m_driver.InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  LONG aboutCalls = 0;
  m_driver.InvokeHelper(ole_test::kAboutCount, DISPATCH_METHOD, VT_I4, &aboutCalls, nullptr);
  EXPECT_EQ(1, aboutCalls);
}

TEST_F(DispatchTest, TextReachesTheMethodAsWindows1252Bytes) {
  // The bytes ByteAt should see at indexes 0 to 7. The last one is the terminating zero.
  const BYTE expected[] = {0xD6, 'f', 'f', 'n', 'u', 'n', 'g', 0};
  BSTR text = SysAllocString(u"Öffnung");
  // Index 7 reads the terminator, which ByteAt allows because it only rejects indexes past strlen.
  for (LONG i = 0; i < 8; ++i) {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = text;
    VARIANT result;
    VariantInit(&result);
    // Every iteration shares the one BSTR, which is freed once after the loop; arg does not own
    // it, so it is never cleared.
    ASSERT_EQ(S_OK, Call(ole_test::kByteAt, {arg, MakeI4(i)}, &result));
    EXPECT_EQ(VT_I4, result.vt);
    EXPECT_EQ(expected[i], result.lVal) << i;
  }
  SysFreeString(text);
}

TEST_F(DispatchTest, ArgumentsConvertToTheDeclaredTypes) {
  // Windows converts what it can: text to numbers, doubles to integers, integers to BOOL.
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"40");
  VARIANT result;
  VariantInit(&result);
  // The text "40" converts to 40 and 2.4 converts to 2, giving 42.
  ASSERT_EQ(S_OK, Call(ole_test::kAdd, {text, MakeR8(2.4)}, &result));
  EXPECT_EQ(42, result.lVal);
  VariantClear(&text);

  // 5 converts to a true BOOL, so Negate returns false.
  ASSERT_EQ(S_OK, Call(ole_test::kNegate, {MakeI4(5)}, &result));
  EXPECT_EQ(VT_BOOL, result.vt);
  EXPECT_EQ(VARIANT_FALSE, result.boolVal);

  // A by-reference variant is followed to its value.
  VARIANT value = MakeI4(1);
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_VARIANT;
  reference.pvarVal = &value;
  ASSERT_EQ(S_OK, Call(ole_test::kAdd, {reference, MakeI4(2)}, &result));
  EXPECT_EQ(3, result.lVal);
}

TEST_F(DispatchTest, ErrorsComeBackAsDispatchCodesAndLeaveTheObjectUsable) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"zwölf");
  VARIANT byValue = MakeR8(1.0);  // where a by-reference array is declared
  const struct {
    const char* what;
    DISPID id;
    std::vector<VARIANT> args;
    HRESULT expected;
    UINT argError;
  } rows[] = {
      {"unknown id", 99, {}, DISP_E_MEMBERNOTFOUND, 77},
      {"too few", ole_test::kAdd, {MakeI4(1)}, DISP_E_BADPARAMCOUNT, 77},
      {"too many", ole_test::kAdd, {MakeI4(1), MakeI4(2), MakeI4(3)}, DISP_E_BADPARAMCOUNT, 77},
      {"text for a number", ole_test::kAdd, {MakeI4(1), text}, DISP_E_TYPEMISMATCH, 0},
      {"overflow", ole_test::kAdd, {MakeR8(1e12), MakeI4(1)}, DISP_E_TYPEMISMATCH, 1},
      {"value for a reference", ole_test::kDouble, {MakeI4(1), byValue}, DISP_E_TYPEMISMATCH, 0},
      {"exception", ole_test::kCheck, {MakeI4(-1)}, DISP_E_EXCEPTION, 77},
  };
  // argError is seeded with 77, and rows where Invoke leaves it alone expect 77. Where a
  // conversion fails, it holds the argument's position counted from the last argument, because
  // DISPPARAMS stores arguments in reverse: text in second place gives 0, and 1e12 in first place
  // gives 1.
  for (const auto& row : rows) {
    EXCEPINFO exception{};
    UINT argError = 77;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(row.expected, Call(row.id, row.args, &result, &exception, &argError)) << row.what;
    EXPECT_EQ(row.argError, argError) << row.what;
    // A failed call leaves the result empty.
    EXPECT_EQ(VT_EMPTY, result.vt) << row.what;
    // Only the exception row fills EXCEPINFO. Its description carries the message of the
    // invalid-argument exception that Check threw.
    if (row.expected == DISP_E_EXCEPTION) {
      EXPECT_STREQ(CInvalidArgException().MessageText(),
                   vex::ole::AnsiFromBstr(exception.bstrDescription))
          << row.what;
    }
    // Freed for every row; SysFreeString accepts the null that rows without a description leave.
    SysFreeString(exception.bstrDescription);

    VARIANT sum;
    VariantInit(&sum);
    // After each failure the object must still answer a plain call: 2 + 3 = 5.
    ASSERT_EQ(S_OK, Call(ole_test::kAdd, {MakeI4(2), MakeI4(3)}, &sum)) << row.what;
    EXPECT_EQ(5, sum.lVal);
  }
  VariantClear(&text);
}

// InvokeHelper turns a failed Invoke into a C++ exception. An exception the object raised arrives
// as COleDispatchException; a dispatch error code arrives as COleException with that code in m_sc.
TEST_F(DispatchTest, InvokeHelperThrowsWhatTheObjectReported) {
  static const BYTE params[] = VTS_I4;
  EXPECT_THROW(
      m_driver.InvokeHelper(ole_test::kCheck, DISPATCH_METHOD, VT_EMPTY, nullptr, params, -1),
      COleDispatchException);
  try {
    // One argument where Add declares two, so Invoke fails with DISP_E_BADPARAMCOUNT.
    m_driver.InvokeHelper(ole_test::kAdd, DISPATCH_METHOD, VT_EMPTY, nullptr, params, 1);
    FAIL() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, e.m_sc);
  }
}

TEST_F(DispatchTest, NamesResolveWithoutRegardToCase) {
  const struct {
    const char16_t* name;
    DISPID expected;
    HRESULT result;
  } rows[] = {
      {u"Add", ole_test::kAdd, S_OK},
      {u"scalefloats", ole_test::kScaleFloats, S_OK},
      {u"ABOUTBOX", DISPID_ABOUTBOX, S_OK},
      {u"Subtract", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
  };
  for (const auto& row : rows) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(row.name)};
    // Seeded with a value that no row expects, so each row shows the id was written; an unknown
    // name gets DISPID_UNKNOWN.
    DISPID id = 12345;
    EXPECT_EQ(row.result, m_object->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    EXPECT_EQ(row.expected, id);
  }
}

// A container with an event sink map, as a dialog holding the control has.
class Container {
 public:
  // Each handler records its arguments so the test can check what the sink map delivered.
  void OnClicked(double x, double y) { clicks.push_back({x, y}); }
  // The sink map hands the BSTR argument over as narrow text.
  BOOL OnNamed(LPCTSTR text, LONG n) {
    named.push_back(CString(text));
    namedCounts.push_back(n);
    return TRUE;
  }

  std::vector<std::pair<double, double>> clicks;
  std::vector<CString> named;
  std::vector<LONG> namedCounts;

  DECLARE_EVENTSINK_MAP()
};

// The control id the sink map entries are keyed to. The connection below passes the same id with
// every event, so the two must agree.
constexpr UINT kControlId = 31006;

BEGIN_EVENTSINK_MAP(Container, Container)
ON_EVENT(Container, kControlId, ole_test::kClicked, OnClicked, VTS_R8 VTS_R8)
ON_EVENT(Container, kControlId, ole_test::kNamed, OnNamed, VTS_BSTR VTS_I4)
END_EVENTSINK_MAP()

TEST_F(DispatchTest, EventsReachTheSinkMapUntilUnadvised) {
  Container container;
  CEventSinkConnection sink;
  // Every event the object fires is forwarded to the sink map under kControlId. The map picks the
  // handler by event id and unpacks DISPPARAMS by the VTS_ list of its entry.
  ASSERT_TRUE(sink.Connect(m_object, [&](DISPID id, const DISPPARAMS* params) {
    return container.DispatchSinkEvent(kControlId, id, params);
  }));

  static const BYTE params[] = VTS_R8 VTS_R8;
  // Click fires Clicked with its two arguments and then Named with fixed text and 7.
  m_driver.InvokeHelper(ole_test::kClick, DISPATCH_METHOD, VT_EMPTY, nullptr, params, 1.5, -2.0);
  ASSERT_EQ(1u, container.clicks.size());
  EXPECT_EQ(std::make_pair(1.5, -2.0), container.clicks[0]);
  ASSERT_EQ(1u, container.named.size());
  EXPECT_STREQ("Öffnung", container.named[0]);
  EXPECT_EQ(7, container.namedCounts[0]);

  // After Disconnect the object's events no longer reach the container, so both counts stay at
  // one.
  sink.Disconnect();
  m_driver.InvokeHelper(ole_test::kClick, DISPATCH_METHOD, VT_EMPTY, nullptr, params, 3.0, 4.0);
  EXPECT_EQ(1u, container.clicks.size());
  EXPECT_EQ(1u, container.named.size());
}

}  // namespace

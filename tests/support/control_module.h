// For tests of control modules: calling a module's export by name, creating a registered class,
// and dispatch arguments of given types.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/ole/bstr.h"
#include "platform/ole/cocreate.h"
#include "platform/ole/interfaces.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/safearray.h"
#include "platform/shell/module_library.h"
#include "platform/ui/dialog.h"
#include "platform/ui/test_api.h"

namespace test_modules {

// Loads the module at linuxPath, calls its export name() and unloads it; E_FAIL when either
// is missing.
inline HRESULT CallModuleExport(const char* linuxPath, LPCSTR name) {
  HMODULE module = LoadLibrary(PathFromLinux(linuxPath));
  if (module == nullptr) return E_FAIL;
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

// The dispatch interface of a new object of the registered class, or NULL.
inline IDispatch* Create(REFCLSID clsid) {
  IDispatch* object = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(&object));
  return SUCCEEDED(hr) ? object : nullptr;
}

// Arguments of the given types in declaration order, each a harmless value: zero scalars, empty
// texts, arrays of three doubles in variants, and by-reference arrays over one zeroed buffer
// large enough for any method's array.
class Arguments {
 public:
  explicit Arguments(const char* types) {
    for (const char* t = types; *t != '\0'; ++t) {
      VARIANT v;
      VariantInit(&v);
      const auto code = static_cast<VARTYPE>(static_cast<unsigned char>(*t));
      if (code & 0x40) {
        v.vt = VT_BYREF | (code & ~0x40);
        v.byref = m_buffer;
      } else if (code == VT_VARIANT) {
        v.vt = VT_ARRAY | VT_R8;
        v.parray = SafeArrayCreateVector(VT_R8, 0, 3);
      } else if (code == VT_BSTR) {
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(u"");
      } else {
        v.vt = code;  // every scalar zero
      }
      m_values.push_back(v);
    }
    m_reversed.assign(m_values.rbegin(), m_values.rend());
    m_params = DISPPARAMS{m_reversed.data(), nullptr, static_cast<UINT>(m_reversed.size()), 0};
  }
  ~Arguments() {
    for (VARIANT& v : m_values) VariantClear(&v);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  DISPPARAMS* params() { return &m_params; }

 private:
  double m_buffer[16] = {};
  std::vector<VARIANT> m_values;
  std::vector<VARIANT> m_reversed;
  DISPPARAMS m_params{};
};

// One method of a dispatch interface: name, identifier, parameter types, result type, and
// whether zero arguments are refused by the method itself.
struct DispatchMethod {
  const char* name;
  DISPID dispid;
  const char* params;
  VARTYPE result;
  bool refusesZeros = false;
};

// Every method is found by its name at its identifier, runs with zero arguments of its types
// and answers with a result of its type (or refuses them as an exception where it must), and
// refuses one argument too many before it runs; unknown is no member.
inline void ExpectDispatchInterface(IDispatch* object, std::span<const DispatchMethod> methods,
                                    DISPID unknown) {
  for (const DispatchMethod& m : methods) {
    std::u16string name;
    for (const char* c = m.name; *c != '\0'; ++c) name += static_cast<char16_t>(*c);
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << m.name;
    EXPECT_EQ(id, m.dispid) << m.name;

    Arguments args(m.params);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(object->Invoke(m.dispid, IID_NULL, 0, DISPATCH_METHOD, args.params(), &result,
                             nullptr, nullptr),
              m.refusesZeros ? DISP_E_EXCEPTION : S_OK)
        << m.name;
    if (!m.refusesZeros) {
      EXPECT_EQ(result.vt, m.result) << m.name;
    }
    VariantClear(&result);

    const std::string more = std::string(m.params) + VTS_I4;
    Arguments extra(more.c_str());
    EXPECT_EQ(object->Invoke(m.dispid, IID_NULL, 0, DISPATCH_METHOD, extra.params(), nullptr,
                             nullptr, nullptr),
              DISP_E_BADPARAMCOUNT)
        << m.name;
  }
  Arguments none(VTS_NONE);
  EXPECT_EQ(object->Invoke(unknown, IID_NULL, 0, DISPATCH_METHOD, none.params(), nullptr, nullptr,
                           nullptr),
            DISP_E_MEMBERNOTFOUND);
}

// The stock AboutBox shows one modal dialog with this caption and these child texts, each
// followed by '|'.
inline void ExpectAboutBox(IDispatch* object, const char* caption, const char* texts) {
  vex::ui::test::ModalScript modal;
  CString shownCaption, shownTexts;
  HICON icon = nullptr;
  CRect iconRect;
  modal.Then([&](CDialog& dialog) {
    dialog.GetWindowText(shownCaption);
    HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD);
    icon = reinterpret_cast<HICON>(::SendMessage(child, STM_GETICON, 0, 0));
    ::GetClientRect(child, &iconRect);
    for (; child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      char buffer[128] = {};
      ::GetWindowText(child, buffer, sizeof buffer);
      shownTexts += CString(buffer) + "|";
    }
    dialog.EndDialog(IDOK);
  });
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(object->Invoke(DISPID_ABOUTBOX, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                           nullptr),
            S_OK);
  EXPECT_EQ(modal.Runs(), 1);
  EXPECT_EQ(shownCaption, caption);
  EXPECT_EQ(shownTexts, texts);
  // The first static shows the module's icon at the icon's own size.
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(iconRect.Size(), CSize(32, 32));
}

// The control created by the module, as the control base sees it; the object is the module's,
// not a test's copy of the class.
inline COleControl* ControlOf(IDispatch* object) {
  return dynamic_cast<COleControl*>(CAutomationTarget::FromIDispatch(object));
}

// The two verbs every control offers, "&Edit" (0) and "&Properties..." (1); editing takes the
// focus, which a control without a window cannot.
inline void ExpectEditAndPropertiesVerbs(COleControl* control) {
  ASSERT_NE(control, nullptr);
  const std::vector<COleControl::Verb> verbs = control->EnumVerbs();
  ASSERT_EQ(verbs.size(), 2u);
  EXPECT_EQ(verbs[0].number, 0);
  EXPECT_EQ(verbs[0].name, "&Edit");
  EXPECT_EQ(verbs[1].number, 1);
  EXPECT_EQ(verbs[1].name, "&Properties...");
  EXPECT_EQ(control->DoVerb(0), E_FAIL);
  EXPECT_EQ(control->DoVerb(2), OLEOBJ_S_INVALIDVERB);
  EXPECT_EQ(control->DoVerb(OLEIVERB_SHOW), S_OK);
}

// The properties verb and the standard properties verb both show the property page, dialog
// 200, under the tab "General" in a frame with this caption, the page holding the placeholder.
inline void ExpectPropertiesVerbShowsThePlaceholderPage(COleControl* control, const char* caption) {
  ASSERT_NE(control, nullptr);
  for (LONG verb : {LONG{1}, LONG{OLEIVERB_PROPERTIES}}) {
    vex::ui::test::ModalScript modal;
    CString shownCaption, tab, text;
    modal.Then([&](CDialog& dialog) {
      dialog.GetWindowText(shownCaption);
      auto* frame = dynamic_cast<CPropertySheet*>(&dialog);
      ASSERT_NE(frame, nullptr);
      ASSERT_EQ(frame->GetPageCount(), 1);
      CPropertyPage* page = frame->GetActivePage();
      ASSERT_NE(page, nullptr);
      tab = page->GetTitle();
      for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child != nullptr;
           child = ::GetWindow(child, GW_HWNDNEXT)) {
        char buffer[128] = {};
        ::GetWindowText(child, buffer, sizeof buffer);
        text += buffer;
      }
      dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(control->DoVerb(verb), S_OK) << verb;
    EXPECT_EQ(modal.Runs(), 1) << verb;
    EXPECT_EQ(shownCaption, caption) << verb;
    EXPECT_EQ(tab, "General") << verb;
    EXPECT_NE(text.Find("TODO"), -1) << verb;
  }
}

}  // namespace test_modules

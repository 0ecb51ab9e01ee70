// COleControl's verbs and control flags, and the property frame its properties verb shows.
#include <memory>

#include "platform/ole/class_factory.h"
#include "platform/ole/ole_control.h"
#include "platform/registry/registry.h"

namespace {

using vex::ui::EntryKind;
using vex::ui::MessageMap;
using vex::ui::MessageMapEntry;

const StringTableEntry kVerbNames[] = {
    {AFX_IDS_VERB_EDIT, "&Edit"},
    {AFX_IDS_VERB_PROPERTIES, "&Properties..."},
};
const StringTableRegistration kVerbNameRegistration(kVerbNames);

// Calls fn(entry, number) for each verb entry, named verbs numbered from 0; stops when fn
// returns true.
template <class Fn>
void ForEachVerb(const MessageMap* map, Fn fn) {
  LONG number = 0;
  // Walks the control's map and then each base map. Numbering continues across maps, so entries of
  // a derived map get the lower numbers.
  for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
    for (const MessageMapEntry* entry = map->entries; entry->kind != EntryKind::End; ++entry) {
      if (entry->kind != EntryKind::OleVerb) continue;
      const bool named = entry->message != 0;
      // An entry without a message id keeps its code as the verb number, read back as a signed
      // LONG so that negative verb numbers survive the cast.
      if (fn(*entry, named ? number : static_cast<LONG>(static_cast<int>(entry->code)))) return;
      if (named) ++number;
    }
  }
}

// The type name a class registered (CLSID\{id}), "" when it is not registered.
CString RegisteredTypeName(REFCLSID clsid) {
  HKEY key = nullptr;
  // Reads the key's default value into a 256-byte buffer. A value that fails to fit, or one that
  // is not REG_SZ, yields the empty string.
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, CString("CLSID\\") + vex::ole::GuidToText(clsid), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return CString();
  char name[256] = "";
  DWORD size = sizeof name;
  DWORD type = 0;
  const LONG read =
      RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS && type == REG_SZ ? CString(name) : CString();
}

}  // namespace

COlePropertyPage::COlePropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId) {}

DWORD COleControl::GetControlFlags() {
  return clipPaintDC;
}

const CLSID* COleControl::GetPropPageIDs(ULONG& count) {
  // By default there are no pages, so OnProperties returns FALSE.
  count = 0;
  return nullptr;
}

std::vector<COleControl::Verb> COleControl::EnumVerbs() const {
  std::vector<Verb> verbs;
  ForEachVerb(GetMessageMap(), [&](const MessageMapEntry& entry, LONG number) {
    // Only named verbs are listed. A name that fails to load is left empty rather than dropping
    // the verb, and returning false keeps the walk going.
    if (entry.message == 0) return false;
    CString name;
    if (!AfxLoadString(entry.message, name)) name.Empty();
    verbs.push_back({number, name});
    return false;
  });
  return verbs;
}

HRESULT COleControl::DoVerb(LONG verb, LPMSG msg, HWND parent, LPCRECT rect) {
  const MessageMapEntry* found = nullptr;
  ForEachVerb(GetMessageMap(), [&](const MessageMapEntry& entry, LONG number) {
    // Returning true stops the walk, so the first entry carrying the verb's number wins.
    if (number != verb) return false;
    found = &entry;
    return true;
  });
  const HINSTANCE module = GetOwningModule();
  // The module state switch lasts to the end of DoVerb, which covers the handler call and the
  // fallbacks.
  AFX_MANAGE_STATE(module != nullptr ? AfxModuleStateOf(module) : AfxGetModuleState());
  vex::ole::VerbCall call{msg, parent, rect};
  if (found != nullptr) {
    LRESULT result = 0;
    // The handler receives a pointer to call, which lives on this stack frame and is valid only
    // during the call. A nonzero result maps to S_OK.
    found->thunk(this, found->message, 0, reinterpret_cast<LPARAM>(&call), &result);
    return result != 0 ? S_OK : E_FAIL;
  }
  switch (verb) {
    case OLEIVERB_PROPERTIES:
      return OnProperties(msg, parent, rect) ? S_OK : E_FAIL;
    case OLEIVERB_SHOW:
    case OLEIVERB_OPEN:
    case OLEIVERB_HIDE:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_DISCARDUNDOSTATE:
      // Standard activation verbs are accepted without doing anything. Any other unmatched verb
      // returns OLEOBJ_S_INVALIDVERB, which is a success code.
      return S_OK;
    default:
      return OLEOBJ_S_INVALIDVERB;
  }
}

BOOL COleControl::OnEdit(LPMSG, HWND, LPCRECT) {
  // Without a window there is nothing to focus, so the verb reports failure.
  if (m_hWnd == nullptr) return FALSE;
  SetFocus();
  return TRUE;
}

BOOL COleControl::OnProperties(LPMSG, HWND parent, LPCRECT) {
  ULONG count = 0;
  const CLSID* ids = GetPropPageIDs(count);
  if (ids == nullptr || count == 0) return FALSE;
  // The pages are objects of the control's own module, made by their factories.
  const HINSTANCE module = GetOwningModule() != nullptr ? GetOwningModule() : VexOleThisModule();
  std::vector<LPDISPATCH> objects;
  std::vector<COlePropertyPage*> pages;
  for (ULONG i = 0; i < count; ++i) {
    IClassFactory* factory = nullptr;
    // A page whose factory or instance cannot be obtained is skipped; the sheet shows whatever
    // pages could be made.
    if (FAILED(COleObjectFactory::GetClassObject(module, ids[i], IID_IClassFactory,
                                                 reinterpret_cast<void**>(&factory))))
      continue;
    LPDISPATCH object = nullptr;
    const HRESULT made =
        factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object));
    factory->Release();
    if (FAILED(made) || object == nullptr) continue;
    // The IDispatch is mapped back to its C++ object. A reference is held in objects so that each
    // page stays alive while the modal sheet uses it.
    auto* page = dynamic_cast<COlePropertyPage*>(CAutomationTarget::FromIDispatch(object));
    if (page == nullptr) {
      object->Release();
      continue;
    }
    objects.push_back(object);
    pages.push_back(page);
  }
  BOOL shown = FALSE;
  if (!pages.empty()) {
    CString name;
    if (const CLSID* own = GetOwningClassID()) name = RegisteredTypeName(*own);
    // The caption is "<type name> Properties", or "Properties" when the class has no registered
    // name. The owner is the given window, or else the control's parent.
    CPropertySheet frame(name.IsEmpty() ? CString("Properties") : name + " Properties",
                         parent != nullptr ? CWnd::FromHandle(parent) : GetParent());
    for (COlePropertyPage* page : pages) frame.AddPage(page);
    frame.DoModal();
    // TRUE whenever the sheet was shown, whatever DoModal returned.
    shown = TRUE;
  }
  // References are dropped only after the modal sheet has closed.
  for (LPDISPATCH object : objects) object->Release();
  return shown;
}

// PRL_Translate, PRL_HWNDTranslate.
#include "outside/parlance/parlance.h"

LPCTSTR PRL_Translate(LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR text) { return text; }

void PRL_HWNDTranslate(LPCTSTR, LPCTSTR, LPCTSTR, HWND) {}

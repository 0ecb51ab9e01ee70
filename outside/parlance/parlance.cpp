// PRL_Translate, PRL_HWNDTranslate.
#include "outside/parlance/parlance.h"

LPCTSTR PRL_Translate(LPCTSTR /*group*/, LPCTSTR /*module*/, LPCTSTR /*section*/, LPCTSTR text) {
  return text;
}

void PRL_HWNDTranslate(LPCTSTR /*group*/, LPCTSTR /*module*/, LPCTSTR /*section*/,
                       HWND /*window*/) {}

// How the zip archive classes report a failure: a CZipException with a UTF-8 detail shown in
// Windows-1252.
#pragma once

#include <string>

#include "outside/ziparchive/zip_archive.h"
#include "platform/base/codepage.h"

[[noreturn]] inline void ThrowZip(CZipException::Cause cause, const std::string& detail) {
  throw CZipException(cause, CString(Utf8ToCp1252(detail)));
}

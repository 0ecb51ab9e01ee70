// The image library's whole-file calls, kept free of Windows types: the library's header
// declares its own. Formats in the order of ImageFileFormat; images as the library's pointers.
#pragma once

#include <string>

namespace gdi {

void* LibraryLoad(int format, const std::string& linuxPath);
void* LibraryConvertTo24Bits(void* image);
void* LibraryQuantizeWu(void* image);
bool LibrarySave(int format, void* image, const std::string& linuxPath);
void LibraryUnload(void* image);

}  // namespace gdi

// Enhanced metafiles: CreateEnhMetaFile, CloseEnhMetaFile, GetEnhMetaFile, DeleteEnhMetaFile,
// GetEnhMetaFileHeader, GetEnhMetaFileBits, SetEnhMetaFileBits, CopyEnhMetaFile.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/codepage.h"
#include "platform/gdi/device.h"
#include "platform/gdi/metafile_format.h"

using namespace gdi;

namespace {

// "application\0title\0\0": the description runs to the double NUL.
std::string Description(LPCTSTR text) {
  // Null text gives an empty string. Each piece is appended with its own NUL, and the loop stops
  // at the empty piece. For example, "app\0title\0\0" collects "app\0title\0".
  if (!text) return {};
  std::string result;
  const char* p = text;
  while (*p) {
    size_t n = std::strlen(p);
    result.append(p, n + 1);
    p += n + 1;
  }
  // Drops the final terminator, leaving "app\0title" with NULs only between pieces.
  if (!result.empty()) result.pop_back();
  return result;
}

// Takes the bytes by value so callers can move them in. Only bytes passing IsMetaFile get a handle
// in the shared object table. Otherwise it returns null with ERROR_INVALID_PARAMETER.
HENHMETAFILE FromBytes(std::vector<uint8_t> bytes) {
  if (!IsMetaFile(bytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_unique<EnhMetaFileObject>();
  object->bytes = std::move(bytes);
  return static_cast<HENHMETAFILE>(AddObject(std::move(object)));
}

}  // namespace

// The reference DC is unused. A null file name is passed to the device as an empty path. A device
// that cannot be made reports ERROR_PATH_NOT_FOUND.
HDC CreateEnhMetaFile(HDC, LPCTSTR fileName, const RECT* bounds, LPCTSTR description) {
  std::string file = fileName ? PathToLinux(fileName) : std::string();
  std::unique_ptr<Device> device = MakeMetaFileDevice(file, bounds, Description(description));
  if (!device) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  return NewDC(DcKind::EnhMetaFile, std::move(device), nullptr);
}

// Only DCs made by CreateEnhMetaFile are accepted. The DC is deleted whether or not finishing
// succeeded, so its handle is dead after this call either way.
HENHMETAFILE CloseEnhMetaFile(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || dc->kind != DcKind::EnhMetaFile) return nullptr;
  std::vector<uint8_t> bytes;
  bool written = FinishMetaFile(*dc->device, bytes);
  DeleteDC(handle);
  if (!written) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return FromBytes(std::move(bytes));
}

// Reads the whole file into memory. It is then held only to the header check, not the stricter
// whole-file check used for caller bytes.
HENHMETAFILE GetEnhMetaFile(LPCTSTR fileName) {
  if (!fileName) return nullptr;
  std::ifstream in(PathToLinux(fileName), std::ios::binary);
  if (!in) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes));
}

// The lookup ensures this only ever destroys metafile objects, never another kind behind the same
// table.
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (!FindMetaFile(metafile)) return FALSE;
  DestroyObject(metafile);
  return TRUE;
}

// A null header pointer asks for the size needed. Otherwise at most sizeof(ENHMETAHEADER) bytes
// are copied, and fewer if size is smaller.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
  EnhMetaFileObject* object = FindMetaFile(metafile);
  if (!object) return 0;
  if (!header) return sizeof(ENHMETAHEADER);
  UINT n = size < sizeof(ENHMETAHEADER) ? size : sizeof(ENHMETAHEADER);
  std::memcpy(header, object->bytes.data(), n);
  return n;
}

// A null buffer asks for the total. A buffer too small gets nothing and 0, so the copy is all or
// nothing, unlike the header copy.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer) {
  EnhMetaFileObject* object = FindMetaFile(metafile);
  if (!object) return 0;
  auto total = static_cast<UINT>(object->bytes.size());
  if (!buffer) return total;
  if (size < total) return 0;
  std::memcpy(buffer, object->bytes.data(), total);
  return total;
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  if (!data) return nullptr;
  std::vector<uint8_t> bytes(data, data + size);
  // The bytes come from resources and callers, not from our own writer: refuse what the player
  // could only half read.
  if (!IsWholeMetaFile(bytes)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return FromBytes(std::move(bytes));
}

// A file copy is written to target.tmp and renamed over the target, so the target is either
// untouched or complete. Any failure removes the temporary file and returns null.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCTSTR fileName) {
  EnhMetaFileObject* object = FindMetaFile(metafile);
  if (!object) return nullptr;
  if (fileName) {
    std::string target = PathToLinux(fileName), temporary = target + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return nullptr;
    bool written = std::fwrite(object->bytes.data(), 1, object->bytes.size(), out) == object->bytes.size();
    // The result of fclose counts too, since buffered bytes can fail to reach the file only at
    // close.
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
      std::remove(temporary.c_str());
      return nullptr;
    }
  }
  // Passing the vector by value copies it, so the new handle owns its own bytes and outlives
  // deleting the source.
  return FromBytes(object->bytes);
}

// vx_query.
#include "outside/rubrel/product_version.h"

#include <elf.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/cstring.h"
#include "platform/base/file_descriptor.h"
#include "platform/shell/file_paths.h"

namespace {

// The key prefix; its NUL is excluded wherever it is compared.
constexpr char kProductVersion[] = "ProductVersion/";
// The note name is compared together with its NUL, so namesz must be 4.
constexpr char kNoteOwner[] = "VEX";
constexpr uint32_t kNoteVersionType = 1;
// The upper limit on characters returned, regardless of buffer size.
constexpr int kLongestText = 255;
// No note segment of ours comes near this; a bigger one is a damaged or foreign file.
constexpr uint64_t kLongestNoteArea = 1 << 20;

// pread does not move the file offset. A short read continues at offset + done, and end of file or
// an error fails the whole read.
bool ReadAt(int fd, uint64_t offset, void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fd, static_cast<char*>(data) + done, size - done,
                              static_cast<off_t>(offset + done));
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

struct NoteArea {
  uint64_t offset;
  uint64_t size;
  uint64_t align;
};

// Rounds up to a multiple of align: 5 with align 4 gives 8, 8 gives 8, and 0 gives 0.
uint64_t AlignUp(uint64_t value, uint64_t align) { return (value + align - 1) / align * align; }

// The version text of the first note of our owner and type in the area; false when there is none.
bool FindVersionNote(int fd, const NoteArea& area, std::string& text) {
  // An oversized area is refused before its bytes are allocated.
  if (area.size > kLongestNoteArea) return false;
  std::vector<char> bytes(area.size);
  if (!ReadAt(fd, area.offset, bytes.data(), bytes.size())) return false;
  // Only an alignment of exactly 8 is honoured; any other value, including 0 or 1, is treated as
  // 4.
  const uint64_t align = area.align == 8 ? 8 : 4;
  uint64_t at = 0;
  // Each note starts with three 32-bit words (namesz, descsz, type), read in host order;
  // ReadVersionNote admits only little-endian files. memcpy avoids a misaligned read.
  while (at + 12 <= bytes.size()) {
    uint32_t header[3];
    memcpy(header, bytes.data() + at, sizeof header);
    const uint64_t nameAt = at + 12;
    // For example, with at = 0, namesz 4 and align 4, desc starts at 16; a descsz of 6 puts the
    // next note at 24.
    const uint64_t descAt = nameAt + AlignUp(header[0], align);
    const uint64_t next = descAt + AlignUp(header[1], align);
    // A note running past the area's end stops the search rather than reading out of bounds.
    if (descAt > bytes.size() || next > bytes.size()) return false;
    if (header[0] == sizeof kNoteOwner && header[2] == kNoteVersionType &&
        memcmp(bytes.data() + nameAt, kNoteOwner, sizeof kNoteOwner) == 0) {
      const char* desc = bytes.data() + descAt;
      // strnlen stops at descsz, so a desc without a NUL ends at its size and padding NULs are
      // trimmed.
      text.assign(desc, strnlen(desc, header[1]));
      return true;
    }
    at = next;
  }
  return false;
}

template <class Ehdr, class Phdr, class Shdr>
std::vector<NoteArea> NoteAreas(int fd) {
  Ehdr header;
  std::vector<NoteArea> areas;
  if (!ReadAt(fd, 0, &header, sizeof header)) return areas;
  // The loader's view first; an object without program headers still has its note sections.
  if (header.e_phentsize == sizeof(Phdr)) {
    for (unsigned i = 0; i < header.e_phnum; ++i) {
      Phdr segment;
      // Any failed entry read discards every area found so far.
      if (!ReadAt(fd, header.e_phoff + uint64_t{i} * sizeof segment, &segment, sizeof segment))
        return {};
      if (segment.p_type == PT_NOTE) areas.push_back({segment.p_offset, segment.p_filesz, segment.p_align});
    }
  }
  // Section headers are read only when no PT_NOTE segment turned up.
  if (areas.empty() && header.e_shentsize == sizeof(Shdr)) {
    for (unsigned i = 0; i < header.e_shnum; ++i) {
      Shdr section;
      if (!ReadAt(fd, header.e_shoff + uint64_t{i} * sizeof section, &section, sizeof section))
        return {};
      if (section.sh_type == SHT_NOTE)
        areas.push_back({section.sh_offset, section.sh_size, section.sh_addralign});
    }
  }
  return areas;
}

bool ReadVersionNote(const std::string& linuxPath, std::string& text) {
  // O_CLOEXEC keeps the descriptor from passing to child processes started meanwhile.
  FileDescriptor file(open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return false;
  unsigned char ident[EI_NIDENT];
  // Only files with the ELF magic and little-endian data are accepted; big-endian files give no
  // version.
  if (!ReadAt(file.get(), 0, ident, sizeof ident) || memcmp(ident, ELFMAG, SELFMAG) != 0 ||
      ident[EI_DATA] != ELFDATA2LSB)
    return false;
  const std::vector<NoteArea> areas =
      ident[EI_CLASS] == ELFCLASS64   ? NoteAreas<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(file.get())
      : ident[EI_CLASS] == ELFCLASS32 ? NoteAreas<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(file.get())
                                      : std::vector<NoteArea>();
  // Areas are searched in header order, and the first matching note wins.
  for (const NoteArea& area : areas)
    if (FindVersionNote(file.get(), area, text)) return true;
  return false;
}

// The folder of a module in inside form, with its trailing backslash; "" when unknown.
CString ModuleFolder(HMODULE module) {
  char path[4096];
  const DWORD length = GetModuleFileName(module, path, sizeof path);
  // A length that fills the buffer may be truncated, so it is treated as unknown.
  if (length == 0 || length >= sizeof path) return CString();
  CString folder(path, static_cast<int>(length));
  // With no backslash, ReverseFind gives -1 and the folder is empty. "C:\App\prog.exe" gives
  // "C:\App\".
  return folder.Left(folder.ReverseFind('\\') + 1);
}

int QueryProductVersion(const char* key, char* buffer, int size) {
  if (key == nullptr || buffer == nullptr || size <= 0) return 0;
  if (strncmp(key, kProductVersion, sizeof kProductVersion - 1) != 0) return 0;
  // For example, "ProductVersion/lib.so" leaves "lib.so".
  const std::string file = key + sizeof kProductVersion - 1;
  // A bare file name, so the query never reads outside the two folders.
  if (file.empty() || file == "." || file == ".." || file.find_first_of("\\/") != std::string::npos)
    return 0;
  // The handle is formed from vx_query's own address, so ModuleFolder resolves the library
  // containing this code; nullptr resolves the program.
  const HMODULE thisLibrary = reinterpret_cast<HMODULE>(reinterpret_cast<void*>(&vx_query));
  std::string text;
  bool found = false;
  for (HMODULE module : {HMODULE(nullptr), thisLibrary}) {
    const CString folder = ModuleFolder(module);
    if (folder.IsEmpty()) continue;
    const std::string path = PathToLinux(folder + file.c_str());
    // The first folder where the file exists decides the result. A file there without a note ends
    // the search, and the other folder is not tried.
    if (access(path.c_str(), F_OK) != 0) continue;
    found = ReadVersionNote(path, text);
    break;
  }
  if (!found) return 0;
  // A 300-character text with size 100 gives 99 characters; with size 1000 it gives 255.
  const int length = std::min({static_cast<int>(text.size()), size - 1, kLongestText});
  memcpy(buffer, text.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

}  // namespace

int vx_query(const char* key, char* buffer, int size) {
  try {
    return QueryProductVersion(key, buffer, size);
  } catch (...) {
    // Any exception reports nothing found.
    return 0;
  }
}

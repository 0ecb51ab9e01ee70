// ReadStructureCoveringFile: whether every byte of a zip file belongs to the archive's own
// structure, and what that structure lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One entry as the central directory lists it.
struct ListedEntry {
  std::string name;  // the stored bytes, whatever their encoding
  uint64_t size = 0;
  uint64_t packedSize = 0;
  uint32_t crc = 0;
};

struct ArchiveStructure {
  std::vector<ListedEntry> entries;  // in the central directory's order
  std::string comment;
};

// The structure of the zip file open at fd, size bytes long, when each of its bytes lies in a
// local header with its entry's data and data descriptor, the central directory, the zip64 end
// records, the end record or the archive comment; nullopt when some byte lies in none of them
// (a self-extractor's program, data between entries or after the comment) or the structure does
// not read. The central directory is read in pieces and each local header on its own, so a large
// archive is not read whole.
std::optional<ArchiveStructure> ReadStructureCoveringFile(int fd, uint64_t size);

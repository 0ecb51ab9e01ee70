// ReadStructureCoveringFile over the zip format's records, each read where it lies.
#include "outside/ziparchive/archive_structure.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kDescriptor = 0x08074b50;
constexpr uint32_t kEndRecord = 0x06054b50;
constexpr uint32_t kZip64EndRecord = 0x06064b50;
constexpr uint32_t kZip64Locator = 0x07064b50;
constexpr uint64_t kLocalLength = 30;
constexpr uint64_t kCentralLength = 46;
constexpr uint64_t kEndLength = 22;
constexpr uint64_t kLocatorLength = 20;
constexpr uint64_t kZip64EndLength = 56;
constexpr uint64_t kMaxComment = 65535;
// A central directory is read this much at a time.
constexpr size_t kPiece = 1 << 16;

uint16_t Le16(const unsigned char* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}
uint32_t Le32(const unsigned char* at) {
  return static_cast<uint32_t>(Le16(at)) | static_cast<uint32_t>(Le16(at + 2)) << 16;
}
uint64_t Le64(const unsigned char* at) {
  return static_cast<uint64_t>(Le32(at)) | static_cast<uint64_t>(Le32(at + 4)) << 32;
}

bool ReadAt(int fd, unsigned char* data, size_t size, uint64_t offset) {
  while (size > 0) {
    const ssize_t got = pread(fd, data, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// The central directory, record after record, with only a piece of it in memory.
class DirectoryReader {
 public:
  DirectoryReader(int fd, uint64_t offset, uint64_t length)
      : m_fd(fd), m_offset(offset), m_left(length) {}

  // The next size bytes, valid until the next call; nullptr past the directory's end.
  const unsigned char* Next(size_t size) {
    static const unsigned char kNothing = 0;
    if (size == 0) return &kNothing;
    if (m_end - m_start < size) {
      if (size - (m_end - m_start) > m_left) return nullptr;
      m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<long>(m_start));
      m_end -= m_start;
      m_start = 0;
      const size_t wanted =
          static_cast<size_t>(std::min<uint64_t>(m_left, std::max(size - m_end, kPiece)));
      m_buffer.resize(m_end + wanted);
      if (!ReadAt(m_fd, m_buffer.data() + m_end, wanted, m_offset)) return nullptr;
      m_end += wanted;
      m_offset += wanted;
      m_left -= wanted;
    }
    const unsigned char* at = m_buffer.data() + m_start;
    m_start += size;
    m_consumed += size;
    return at;
  }
  uint64_t consumed() const { return m_consumed; }

 private:
  int m_fd;
  uint64_t m_offset;
  uint64_t m_left;
  uint64_t m_consumed = 0;
  std::vector<unsigned char> m_buffer;
  size_t m_start = 0;
  size_t m_end = 0;
};

// An entry with where its local header lies.
struct PlacedEntry {
  uint64_t localOffset = 0;
  bool descriptor = false;  // the sizes follow the data
};

// Takes the zip64 extra field's values for the fields whose 32-bit places hold their escape,
// in the order the format gives them; false when one escaped has no value there.
bool TakeZip64Values(const unsigned char* extra, size_t length, ListedEntry& entry,
                     uint64_t& localOffset) {
  const bool wide[3] = {entry.size == 0xFFFFFFFF, entry.packedSize == 0xFFFFFFFF,
                        localOffset == 0xFFFFFFFF};
  if (!wide[0] && !wide[1] && !wide[2]) return true;
  for (size_t at = 0; at + 4 <= length;) {
    const uint16_t id = Le16(extra + at);
    const size_t fieldLength = Le16(extra + at + 2);
    if (at + 4 + fieldLength > length) return false;
    if (id != 1) {
      at += 4 + fieldLength;
      continue;
    }
    uint64_t* const targets[3] = {&entry.size, &entry.packedSize, &localOffset};
    size_t value = at + 4;
    for (int i = 0; i < 3; ++i) {
      if (!wide[i]) continue;
      if (value + 8 > at + 4 + fieldLength) return false;
      *targets[i] = Le64(extra + value);
      value += 8;
    }
    return true;
  }
  return false;
}

// Where the end record lies: the last one whose comment reaches exactly to the file's end.
std::optional<uint64_t> FindEndRecord(int fd, uint64_t size, std::vector<unsigned char>& tail) {
  if (size < kEndLength) return std::nullopt;
  const uint64_t reach = std::min(size, kEndLength + kMaxComment);
  tail.resize(static_cast<size_t>(reach));
  if (!ReadAt(fd, tail.data(), tail.size(), size - reach)) return std::nullopt;
  for (size_t at = tail.size() - kEndLength + 1; at-- > 0;)
    if (Le32(&tail[at]) == kEndRecord && at + kEndLength + Le16(&tail[at + 20]) == tail.size())
      return size - reach + at;
  return std::nullopt;
}

// What the central directory says of the archive, from the end record or its zip64 records.
struct Directory {
  uint64_t entries = 0;
  uint64_t size = 0;
  uint64_t offset = 0;
};

// The byte ranges a structure takes, start and end.
using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;

std::optional<Directory> ReadEnd(int fd, uint64_t end, const unsigned char* record,
                                 Ranges& ranges) {
  Directory directory{Le16(record + 10), Le32(record + 12), Le32(record + 16)};
  const bool oneDisk =
      Le16(record + 4) == 0 && Le16(record + 6) == 0 && Le16(record + 8) == Le16(record + 10);
  unsigned char locator[kLocatorLength];
  if (end < kLocatorLength || !ReadAt(fd, locator, sizeof(locator), end - kLocatorLength) ||
      Le32(locator) != kZip64Locator) {
    if (!oneDisk) return std::nullopt;
    return directory;
  }
  const uint64_t locatorOffset = end - kLocatorLength;
  const uint64_t recordOffset = Le64(locator + 8);
  unsigned char zip64[kZip64EndLength];
  if (Le32(locator + 4) != 0 || Le32(locator + 16) > 1 || recordOffset > locatorOffset ||
      locatorOffset - recordOffset < kZip64EndLength ||
      !ReadAt(fd, zip64, sizeof(zip64), recordOffset) || Le32(zip64) != kZip64EndRecord)
    return std::nullopt;
  // The record's size counts what follows its size field, the extensible data included.
  const uint64_t recordSize = Le64(zip64 + 4);
  if (recordSize < kZip64EndLength - 12 || recordSize > locatorOffset - recordOffset - 12 ||
      Le32(zip64 + 16) != 0 || Le32(zip64 + 20) != 0 || Le64(zip64 + 24) != Le64(zip64 + 32))
    return std::nullopt;
  ranges.emplace_back(recordOffset, recordOffset + 12 + recordSize);
  ranges.emplace_back(locatorOffset, end);
  return Directory{Le64(zip64 + 32), Le64(zip64 + 40), Le64(zip64 + 48)};
}

// The length of the data descriptor at the start of bytes: with or without its signature, with
// 32-bit or 64-bit sizes, as its values match the entry's. The one that ends where the next
// record starts wins; otherwise the shortest, so that no byte is taken for one that is not.
uint64_t DescriptorLength(const unsigned char* bytes, size_t length, const ListedEntry& entry,
                          uint64_t gap) {
  const auto matches = [&](size_t at, bool wide) {
    const size_t needed = at + (wide ? 20 : 12);
    if (needed > length || Le32(bytes + at) != entry.crc) return false;
    return wide ? Le64(bytes + at + 4) == entry.packedSize && Le64(bytes + at + 12) == entry.size
                : Le32(bytes + at + 4) == entry.packedSize && Le32(bytes + at + 8) == entry.size;
  };
  const bool signature = length >= 4 && Le32(bytes) == kDescriptor;
  const struct {
    uint64_t length;
    bool fits;
  } forms[] = {
      {12, matches(0, false)},
      {16, signature && matches(4, false)},
      {20, matches(0, true)},
      {24, signature && matches(4, true)},
  };
  for (const auto& form : forms)
    if (form.fits && form.length == gap) return form.length;
  for (const auto& form : forms)
    if (form.fits && form.length <= gap) return form.length;
  return 0;
}

}  // namespace

std::optional<ArchiveStructure> ReadStructureCoveringFile(int fd, uint64_t size) {
  std::vector<unsigned char> tail;
  const std::optional<uint64_t> end = FindEndRecord(fd, size, tail);
  if (!end) return std::nullopt;
  const unsigned char* record = tail.data() + (*end - (size - tail.size()));
  ArchiveStructure structure;
  structure.comment.assign(reinterpret_cast<const char*>(record + kEndLength), Le16(record + 20));
  Ranges ranges = {{*end, size}};
  const std::optional<Directory> directory = ReadEnd(fd, *end, record, ranges);
  if (!directory || directory->offset > size || directory->size > size - directory->offset ||
      directory->entries > directory->size / kCentralLength)
    return std::nullopt;

  DirectoryReader reader(fd, directory->offset, directory->size);
  std::vector<PlacedEntry> placed;
  // A count the directory does not bear out costs no memory ahead.
  const size_t expected = static_cast<size_t>(std::min<uint64_t>(directory->entries, 1 << 16));
  structure.entries.reserve(expected);
  placed.reserve(expected);
  for (uint64_t i = 0; i < directory->entries; ++i) {
    const unsigned char* header = reader.Next(kCentralLength);
    if (header == nullptr || Le32(header) != kCentralHeader) return std::nullopt;
    ListedEntry entry;
    entry.crc = Le32(header + 16);
    entry.packedSize = Le32(header + 20);
    entry.size = Le32(header + 24);
    uint64_t localOffset = Le32(header + 42);
    const bool descriptor = (Le16(header + 8) & 0x08) != 0;
    const size_t nameLength = Le16(header + 28);
    const size_t extraLength = Le16(header + 30);
    const size_t commentLength = Le16(header + 32);
    const unsigned char* rest = reader.Next(nameLength + extraLength + commentLength);
    if (rest == nullptr || !TakeZip64Values(rest + nameLength, extraLength, entry, localOffset))
      return std::nullopt;
    entry.name.assign(reinterpret_cast<const char*>(rest), nameLength);
    structure.entries.push_back(std::move(entry));
    placed.push_back({localOffset, descriptor});
  }
  ranges.emplace_back(directory->offset, directory->offset + reader.consumed());

  // Each entry's local header and data; its descriptor once every record's start is known.
  std::vector<uint64_t> dataEnds(placed.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    unsigned char local[kLocalLength];
    const uint64_t offset = placed[i].localOffset;
    if (offset > size || size - offset < kLocalLength ||
        !ReadAt(fd, local, sizeof(local), offset) || Le32(local) != kLocalHeader)
      return std::nullopt;
    placed[i].descriptor |= (Le16(local + 6) & 0x08) != 0;
    const uint64_t dataStart = offset + kLocalLength + Le16(local + 26) + Le16(local + 28);
    const uint64_t packedSize = structure.entries[i].packedSize;
    if (dataStart > size || packedSize > size - dataStart) return std::nullopt;
    dataEnds[i] = dataStart + packedSize;
    ranges.emplace_back(offset, dataEnds[i]);
  }
  std::vector<uint64_t> starts;
  starts.reserve(ranges.size());
  for (const auto& range : ranges) starts.push_back(range.first);
  std::sort(starts.begin(), starts.end());
  for (size_t i = 0; i < placed.size(); ++i) {
    if (!placed[i].descriptor) continue;
    const auto next = std::lower_bound(starts.begin(), starts.end(), dataEnds[i]);
    const uint64_t gap = (next == starts.end() ? size : *next) - dataEnds[i];
    unsigned char bytes[24];
    const size_t length = static_cast<size_t>(std::min<uint64_t>(sizeof(bytes), gap));
    if (!ReadAt(fd, bytes, length, dataEnds[i])) return std::nullopt;
    ranges.emplace_back(dataEnds[i],
                        dataEnds[i] + DescriptorLength(bytes, length, structure.entries[i], gap));
  }

  std::sort(ranges.begin(), ranges.end());
  uint64_t covered = 0;
  for (const auto& [start, stop] : ranges) {
    if (start > covered) return std::nullopt;
    covered = std::max(covered, stop);
  }
  if (covered != size) return std::nullopt;
  return structure;
}

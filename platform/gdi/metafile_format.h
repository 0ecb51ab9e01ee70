// Reading enhanced-metafile records from bytes that may come from anywhere: every read is
// checked against the record's size.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace gdi {

// A well-formed header: type 1, the signature, a size within the bytes.
bool IsMetaFile(const std::vector<uint8_t>& bytes);
// Stricter, for bytes handed in by a caller: a header whose size field is the size given, and
// records of sound sizes that reach EMR_EOF inside it.
bool IsWholeMetaFile(const std::vector<uint8_t>& bytes);

class RecordReader {
 public:
  RecordReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
  uint32_t Size() const { return m_size; }
  bool Has(uint32_t offset, uint32_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
  uint32_t U32(uint32_t offset) const { return Read<uint32_t>(offset); }
  int32_t I32(uint32_t offset) const { return Read<int32_t>(offset); }
  uint16_t U16(uint32_t offset) const { return Read<uint16_t>(offset); }
  int16_t I16(uint32_t offset) const { return Read<int16_t>(offset); }
  const uint8_t* At(uint32_t offset) const { return m_data + offset; }

 private:
  template <typename T>
  T Read(uint32_t offset) const {
    T value{};
    if (Has(offset, sizeof(T))) std::memcpy(&value, m_data + offset, sizeof(T));
    return value;
  }
  const uint8_t* m_data;
  uint32_t m_size;
};

}  // namespace gdi

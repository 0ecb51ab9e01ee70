// EntrySpool over zlib, and the libzip source of a spooled entry.
#include "outside/ziparchive/entry_spool.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "outside/ziparchive/zip_failure.h"

namespace {

// The read buffer the zip interface names for adding.
constexpr size_t kReadBuffer = 65535;
// Size of the deflate output buffer in Add and of both buffers in Inflate.
constexpr size_t kPackedBuffer = 1 << 16;

// An unnamed file in folder, gone with its descriptor; -1 when the folder takes none.
int UnnamedFile(const std::string& folder) {
  // With O_TMPFILE the file never has a name. Otherwise a mkostemp name is unlinked at once, so
  // the descriptor alone keeps the file.
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = folder + "/.zip-XXXXXX";
  const int named = mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) unlink(name.c_str());
  return named;
}

bool WriteAt(int fd, const unsigned char* data, size_t size, uint64_t offset) {
  while (size > 0) {
    const ssize_t written = pwrite(fd, data, size, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure, so a full disk cannot make the loop spin.
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  return true;
}

// Reads what is there up to size bytes; fewer only at the end of the file, -1 on failure.
ssize_t ReadAt(int fd, unsigned char* data, size_t size, uint64_t offset) {
  // Only EINTR is retried; a short read is returned as it is, and the callers loop.
  ssize_t got;
  do {
    got = pread(fd, data, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got;
}

// The general purpose bits libzip's own deflating would give the entry at level.
zip_uint16_t LevelBits(int level) {
  // Gives bits 1 and 2 of the flags: levels below 3 give 4, levels above 7 give 2, and levels 3 to
  // 7 give 0.
  if (level < 3) return 2 << 1;
  if (level > 7) return 1 << 1;
  return 0;
}

// Owned by the libzip source from creation on and deleted at ZIP_SOURCE_FREE; entry is held by
// value, so the caller's SpooledEntry may go.
struct SourceState {
  int fd;
  SpooledEntry entry;
  uint64_t position = 0;
  zip_error_t error;
};

zip_int64_t SpooledSource(void* userdata, void* data, zip_uint64_t length,
                          zip_source_cmd_t command) {
  auto* state = static_cast<SourceState*>(userdata);
  const SpooledEntry& entry = state->entry;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // Each open starts over at the entry's first byte, so the source can be read more than once.
      state->position = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const uint64_t wanted = std::min<uint64_t>(length, entry.packedSize - state->position);
      // Returning 0 tells libzip the entry's bytes are at an end.
      if (wanted == 0) return 0;
      const ssize_t got = ReadAt(state->fd, static_cast<unsigned char*>(data),
                                 static_cast<size_t>(wanted), entry.offset + state->position);
      // A read returning nothing before packedSize is reached means the spool ends early, and this
      // is reported as EOF.
      if (got <= 0) {
        zip_error_set(&state->error, got < 0 ? ZIP_ER_READ : ZIP_ER_EOF, got < 0 ? errno : 0);
        return -1;
      }
      state->position += static_cast<uint64_t>(got);
      return got;
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &state->error);
      if (stat == nullptr) return -1;
      zip_stat_init(stat);
      stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
      // The sizes and checksum come from Add, so libzip needs to compute none of them.
      stat->size = entry.size;
      stat->comp_size = entry.packedSize;
      stat->crc = entry.crc;
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->encryption_method = ZIP_EM_NONE;
      stat->mtime = entry.mtime;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
      auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &state->error);
      if (attributes == nullptr) return -1;
      // Sets only the bits it supplies, keeping the flags already marked valid.
      attributes->valid |=
          ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
      attributes->version_needed = 20;
      attributes->general_purpose_bit_flags = LevelBits(entry.level);
      attributes->general_purpose_bit_mask = 2 << 1;
      return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&state->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&state->error);
      delete state;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // The list of commands ends at -1.
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
      zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

EntrySpool::~EntrySpool() {
  // Closing the descriptor frees the unnamed file's room.
  if (m_fd >= 0) close(m_fd);
}

SpooledEntry EntrySpool::Add(int fd, int level, time_t mtime, const std::string& name) {
  // The spool is made at the first Add, in the archive's folder; failing that, in TMPDIR when it
  // is set and not empty, else in /tmp.
  if (m_fd < 0) {
    m_fd = UnnamedFile(m_folder);
    const char* temporary = getenv("TMPDIR");
    if (m_fd < 0)
      m_fd = UnnamedFile(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp");
    if (m_fd < 0) ThrowZip(CZipException::writeFailed, "no room for " + name);
  }
  SpooledEntry entry;
  // Entries lie back to back from the spool's current end.
  entry.offset = m_end;
  entry.level = level;
  entry.mtime = mtime;
  // libzip deflates with the largest memory level; the same stream makes the same bytes.
  z_stream stream{};
  // The negative window bits make a raw deflate stream with no zlib header or trailer.
  if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    ThrowZip(CZipException::generic, "cannot deflate " + name);
  std::vector<unsigned char> input(kReadBuffer);
  std::vector<unsigned char> packed(kPackedBuffer);
  CZipException::Cause failure = CZipException::generic;
  bool failed = false;
  uLong crc = crc32(0, nullptr, 0);
  // A read returning 0 ends the file and makes one last pass with Z_FINISH. The checksum and size
  // are taken over the raw bytes.
  for (int flush = Z_NO_FLUSH; flush != Z_FINISH && !failed;) {
    const ssize_t got = read(fd, input.data(), input.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      failed = true;
      failure = CZipException::fileNotFound;
      break;
    }
    flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
    crc = crc32(crc, input.data(), static_cast<uInt>(got));
    entry.size += static_cast<uint64_t>(got);
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(got);
    int status;
    // Deflate is called again while the output buffer came back full, or while finishing has not
    // yet reached Z_STREAM_END.
    do {
      stream.next_out = packed.data();
      stream.avail_out = static_cast<uInt>(packed.size());
      status = deflate(&stream, flush);
      const size_t made = packed.size() - stream.avail_out;
      // Bytes go to m_end plus what this entry has written so far, so m_end itself moves only on
      // success.
      if (!WriteAt(m_fd, packed.data(), made, m_end + entry.packedSize)) {
        failed = true;
        failure = CZipException::writeFailed;
        break;
      }
      entry.packedSize += made;
    } while (stream.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
  }
  deflateEnd(&stream);
  if (failed) {
    // The room the entry took so far is given back.
    [[maybe_unused]] const int ignored = ftruncate(m_fd, static_cast<off_t>(m_end));
    ThrowZip(failure,
             (failure == CZipException::fileNotFound ? "cannot read " : "no room for ") + name);
  }
  entry.crc = static_cast<uint32_t>(crc);
  // Only a finished entry moves the end; a failed one has been truncated away above.
  m_end += entry.packedSize;
  return entry;
}

void EntrySpool::Drop(const SpooledEntry& entry) {
  // Only the entry that ends the spool can be given back; for any other entry nothing changes.
  // When truncation fails, m_end also stays.
  if (m_fd < 0 || entry.offset + entry.packedSize != m_end) return;
  if (ftruncate(m_fd, static_cast<off_t>(entry.offset)) == 0) m_end = entry.offset;
}

zip_source* EntrySpool::Source(zip* archive, const SpooledEntry& entry) const {
  auto* state = new SourceState{m_fd, entry, 0, {}};
  zip_error_init(&state->error);
  zip_source_t* source = zip_source_function(archive, SpooledSource, state);
  // When libzip takes no source, the state it would have freed is freed here.
  if (source == nullptr) {
    zip_error_fini(&state->error);
    delete state;
  }
  return source;
}

void EntrySpool::Inflate(const SpooledEntry& entry, const std::string& name,
                         const std::function<void(const char*, size_t)>& sink) const {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    ThrowZip(CZipException::generic, "cannot inflate " + name);
  std::vector<unsigned char> packed(kPackedBuffer);
  std::vector<unsigned char> output(kPackedBuffer);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t read = 0, size = 0;
  int status = Z_OK;
  try {
    while (status != Z_STREAM_END) {
      if (stream.avail_in == 0) {
        // When all packedSize bytes are read but the stream has not ended, wanted is 0 and the
        // throw below follows.
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(packed.size(), entry.packedSize - read));
        const ssize_t got =
            wanted == 0 ? 0 : ReadAt(m_fd, packed.data(), wanted, entry.offset + read);
        if (got <= 0) ThrowZip(CZipException::badArchive, "cannot read back " + name);
        read += static_cast<uint64_t>(got);
        stream.next_in = packed.data();
        stream.avail_in = static_cast<uInt>(got);
      }
      stream.next_out = output.data();
      stream.avail_out = static_cast<uInt>(output.size());
      status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END)
        ThrowZip(CZipException::badArchive, "cannot read back " + name);
      const size_t made = output.size() - stream.avail_out;
      crc = crc32(crc, output.data(), static_cast<uInt>(made));
      size += made;
      // sink may throw; the catch below frees the inflate state before passing the exception on.
      sink(reinterpret_cast<const char*>(output.data()), made);
    }
  } catch (...) {
    inflateEnd(&stream);
    throw;
  }
  inflateEnd(&stream);
  // The size and checksum are checked only after the whole stream, so sink has already had every
  // piece when a mismatch throws.
  if (size != entry.size || crc != entry.crc)
    ThrowZip(CZipException::badCrc, name + " does not match its checksum");
}

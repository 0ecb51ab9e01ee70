// GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize, GlobalFree.
#include "platform/base/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// One allocation. data is the buffer, at least one byte long; size is the byte count the caller
// asked for, so GlobalSize of a 0-byte block answers 0. locks counts GlobalLock calls not yet
// matched by GlobalUnlock.
struct Block {
  void* data = nullptr;
  SIZE_T size = 0;
  int locks = 0;
};

// All live blocks keyed by handle, under the one mutex that every function here takes. next is the
// handle the next GlobalAlloc hands out; failedFrees counts GlobalFree calls given a handle not in
// live.
struct Blocks {
  std::mutex lock;
  std::map<HGLOBAL, Block> live;
  uintptr_t next = 0x20000;
  int failedFrees = 0;
};

Blocks& TheBlocks() {
  static Blocks* blocks = new Blocks;  // outlives static objects freeing blocks at exit
  return *blocks;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  // Windows hands out a block even for 0 bytes; one byte keeps the address unique.
  void* data = (flags & GMEM_ZEROINIT) != 0 ? std::calloc(bytes != 0 ? bytes : 1, 1)
                                             : std::malloc(bytes != 0 ? bytes : 1);
  if (data == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  HGLOBAL handle = reinterpret_cast<HGLOBAL>(blocks.next);
  // Handles step by 8 and are never reused, so a freed handle stays unknown and a second
  // GlobalFree of it counts as failed. For example, the first two allocations get 0x20000 and
  // 0x20008.
  blocks.next += 8;
  blocks.live[handle] = Block{data, bytes, 0};
  return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  const auto it = blocks.live.find(memory);
  if (it == blocks.live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++it->second.locks;
  return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  const auto it = blocks.live.find(memory);
  if (it == blocks.live.end() || it->second.locks == 0) return FALSE;
  // With locks at 2, the first unlock answers TRUE (1 left) and the second FALSE (0 left); a
  // further one is caught by the locks == 0 test.
  return --it->second.locks > 0;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  const auto it = blocks.live.find(memory);
  return it == blocks.live.end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  const auto it = blocks.live.find(memory);
  if (it == blocks.live.end()) {
    ++blocks.failedFrees;
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  // The block is freed whatever its lock count, so a pointer obtained from GlobalLock must not be
  // used afterwards.
  std::free(it->second.data);
  blocks.live.erase(it);
  return nullptr;
}

int vex::base::test::LiveGlobalBlocks() {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  return static_cast<int>(blocks.live.size());
}

int vex::base::test::FailedGlobalFrees() {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  return blocks.failedFrees;
}

// GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize, GlobalFree: movable memory blocks behind
// handles, as packed DIBs travel between the capture and file routines.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// NULL with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had. Blocks never move here, but
// callers still lock them before use, so the handle is not the address.
VEX_EXPORT HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// NULL for a handle that is not a live block.
VEX_EXPORT LPVOID GlobalLock(HGLOBAL memory);
// FALSE once the lock count is back at 0, as on Windows.
VEX_EXPORT BOOL GlobalUnlock(HGLOBAL memory);
VEX_EXPORT SIZE_T GlobalSize(HGLOBAL memory);
// NULL on success; the handle itself for one that is not a live block.
VEX_EXPORT HGLOBAL GlobalFree(HGLOBAL memory);

namespace vex::base::test {

// Blocks allocated and not yet freed, and GlobalFree calls given a handle that was no live
// block: together they show that a routine frees what it allocates exactly once.
VEX_EXPORT int LiveGlobalBlocks();
VEX_EXPORT int FailedGlobalFrees();

}  // namespace vex::base::test

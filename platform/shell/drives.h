// GetDriveType, GetDiskFreeSpace, GetVolumeInformation. Linux has one root and no drive letters:
// every existing path is on a fixed drive.
#pragma once

#include "platform/base/types.h"

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3

// DRIVE_FIXED for an existing path (NULL is the current folder), else DRIVE_NO_ROOT_DIR.
VEX_EXPORT UINT GetDriveType(LPCTSTR rootPathName);

// From statvfs; the free clusters are those the caller may use. Counts beyond 32 bits are held at
// 0xFFFFFFFF, so callers multiply the four in 64 bits.
VEX_EXPORT BOOL GetDiskFreeSpace(LPCTSTR rootPathName, LPDWORD sectorsPerCluster,
                                 LPDWORD bytesPerSector, LPDWORD numberOfFreeClusters,
                                 LPDWORD totalNumberOfClusters);

// The volume name and file system name are empty: Linux mounts carry no label we could read
// without privileges.
VEX_EXPORT BOOL GetVolumeInformation(LPCTSTR rootPathName, LPTSTR volumeNameBuffer,
                                     DWORD volumeNameSize, LPDWORD volumeSerialNumber,
                                     LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                                     LPTSTR fileSystemNameBuffer, DWORD fileSystemNameSize);

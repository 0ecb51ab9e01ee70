// GetDriveType, GetDiskFreeSpace, GetVolumeInformation.
#include "platform/shell/drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <string>

#include "platform/base/codepage.h"
#include "platform/shell/host_files.h"

namespace {

// A null or empty root means the current folder, given to the host as ".".
std::string HostRoot(LPCTSTR rootPathName) {
  return rootPathName == nullptr || *rootPathName == '\0' ? std::string(".")
                                                          : PathToLinux(rootPathName);
}

// Clamps a 64-bit count to 32 bits: 5,000,000,000 becomes 0xFFFFFFFF.
DWORD Held(unsigned long long count) {
  return static_cast<DWORD>(std::min<unsigned long long>(count, 0xFFFFFFFFull));
}

}  // namespace

UINT GetDriveType(LPCTSTR rootPathName) {
  struct stat status{};
  // Any path that stat can reach counts as a fixed drive; there is no removable or network check.
  return stat(HostRoot(rootPathName).c_str(), &status) == 0 ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpace(LPCTSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                      LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters) {
  struct statvfs volume{};
  if (statvfs(HostRoot(rootPathName).c_str(), &volume) != 0) return shell_host::FailWithErrno();
  // f_frsize is the unit that f_blocks and f_bavail are counted in; f_bsize is used when it is 0.
  const unsigned long blockSize = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
  // A block made of whole 512-byte sectors is split into them, so 4096 gives 8 sectors of 512
  // bytes per cluster. Any other size gives one sector of the full block size.
  const bool sectors = blockSize >= 512 && blockSize % 512 == 0;
  if (sectorsPerCluster != nullptr) *sectorsPerCluster = sectors ? static_cast<DWORD>(blockSize / 512) : 1;
  if (bytesPerSector != nullptr) *bytesPerSector = sectors ? 512 : static_cast<DWORD>(blockSize);
  // f_bavail leaves out blocks reserved for the superuser.
  if (numberOfFreeClusters != nullptr) *numberOfFreeClusters = Held(volume.f_bavail);
  if (totalNumberOfClusters != nullptr) *totalNumberOfClusters = Held(volume.f_blocks);
  return TRUE;
}

BOOL GetVolumeInformation(LPCTSTR rootPathName, LPTSTR volumeNameBuffer, DWORD volumeNameSize,
                          LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                          LPDWORD fileSystemFlags, LPTSTR fileSystemNameBuffer,
                          DWORD fileSystemNameSize) {
  struct statvfs volume{};
  if (statvfs(HostRoot(rootPathName).c_str(), &volume) != 0) return shell_host::FailWithErrno();
  if (volumeNameBuffer != nullptr && volumeNameSize > 0) *volumeNameBuffer = '\0';
  if (fileSystemNameBuffer != nullptr && fileSystemNameSize > 0) *fileSystemNameBuffer = '\0';
  // Only the low 32 bits of f_fsid survive as the serial number.
  if (volumeSerialNumber != nullptr) *volumeSerialNumber = static_cast<DWORD>(volume.f_fsid);
  if (maximumComponentLength != nullptr) *maximumComponentLength = static_cast<DWORD>(volume.f_namemax);
  if (fileSystemFlags != nullptr) *fileSystemFlags = 0;
  return TRUE;
}

// Linux: every link in the process file system names a descriptor, a
// process's folder or the like, never a place to write beside.
#include <linux/magic.h>
#include <sys/vfs.h>

#include "descriptor_links.h"

bool LinksNameDescriptors(const char* folder) {
  struct statfs fs {};
  return statfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

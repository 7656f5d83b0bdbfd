// No folder of links to descriptors (Windows: no /dev/fd, no /proc).
#include "descriptor_links.h"

bool LinksNameDescriptors(const char*) { return false; }

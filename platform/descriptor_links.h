#pragma once

/// Whether the symbolic links in folder name open descriptors rather than
/// places in a directory (as /dev/stdout leads to /proc/self/fd/1): such a
/// link is written through, never followed to its text.
bool LinksNameDescriptors(const char* folder);

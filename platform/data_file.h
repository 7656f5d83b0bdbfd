#pragma once

/// How the programs open their data files: as bytes, never as the
/// controlling terminal, and not handed to a program they start.

/// Opens path to read, or to read and write; the descriptor, or -1 with
/// errno.
int OpenDataFile(const char* path, bool for_writing);

/// Whether this process may read path, by its effective rights.
bool MayReadFile(const char* path);

/// Whether a read of fd would give bytes (or the end) at once rather than
/// wait for them: always for a plain file; for a FIFO or a device only
/// when something is there.
bool DataReadyNow(int fd);

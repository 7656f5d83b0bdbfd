#pragma once

/// How the programs open their data files: as bytes, never as the
/// controlling terminal, and not handed to a program they start.

/// Opens path to read, or to read and write; the descriptor, or -1 with
/// errno: where the system numbers its own errors, an errno that stands
/// for the system's number (system_error.h), so that a missing folder is
/// the system's own path-not-found.
int OpenDataFile(const char* path, bool for_writing);

/// Whether this process may read path, by its effective rights.
bool MayReadFile(const char* path);

/// Whether a read of fd would give bytes (or the end) at once rather than
/// wait for them: always for a plain file; for a FIFO or a device only
/// when something is there.
bool DataReadyNow(int fd);

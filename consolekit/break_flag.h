#pragma once

/// The one flag shared with the asynchronous Ctrl-Break notice: set by the
/// signal handler, examined and cleared only by the main flow.

/// Records a Ctrl-Break. Safe to call from a signal handler.
void NoteBreak();
/// True while a Ctrl-Break waits to be acted on.
bool BreakPending();
/// Clears the flag, once the break is being acted on.
void ClearBreak();

#pragma once

/// Puts everything written on the screen and gives the terminal back.
/// Does nothing more on a second call; before AttachConsole, nothing.
void ReleaseConsole();

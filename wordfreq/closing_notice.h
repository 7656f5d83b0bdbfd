#pragma once

/// Clears the screen and shows the notice that closes a normal run.
void ShowClosingNotice();

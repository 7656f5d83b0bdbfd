#pragma once

/// Tells the system that fd will be read once from front to back, so that
/// it reads ahead further; a hint only, and nothing where there is none.
void AdviseSequentialRead(int fd);

#pragma once
// The C library keeps memory a program has freed for its own later use; after a large release
// (a web engine's pages gone) this hands what it can of it back to the system. Main thread or
// any; it may take a few milliseconds.

namespace Memory {

void releaseFreed();

}  // namespace Memory

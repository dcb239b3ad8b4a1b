#pragma once

namespace QuorAssets2009::Bench
{

/// The heap bytes in use in the whole program, the library included, as the C library counts them:
/// each block with its bookkeeping and its rounding up.
long long HeapInUse();

/// The number of blocks that `operator new` has handed out and `operator delete` not yet taken back: the
/// benchmark program replaces the global allocation functions.
long long LiveBlocks();

/// The number of blocks that `operator new` has handed out since the program began.
long long BlocksAllocated();

} // namespace QuorAssets2009::Bench

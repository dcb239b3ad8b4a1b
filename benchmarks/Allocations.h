#pragma once

namespace QuorAssets2009::Bench
{

/// The bytes that `operator new` has handed out and `operator delete` not yet taken back, in the whole
/// program, the library included: the benchmark program replaces the global allocation functions.
long long LiveBytes();

/// The number of blocks that `operator new` has handed out and `operator delete` not yet taken back.
long long LiveBlocks();

/// The number of blocks that `operator new` has handed out since the program began.
long long BlocksAllocated();

} // namespace QuorAssets2009::Bench

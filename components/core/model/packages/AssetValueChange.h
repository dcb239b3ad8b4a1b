#pragma once

#include <cstdint>

namespace QuorAssets2009
{

class Asset;

/// How many times `asset` has been given another value or none. What a path to the whole of the asset
/// resolves to stays known while this count stays and the asset is still held. Each asset keeps its own
/// count, so that registries on separate threads share nothing.
std::uint64_t ValueChangesOf(const Asset& asset);

} // namespace QuorAssets2009

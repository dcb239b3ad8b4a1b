// Uses the library through its one public include; the exit status tells whether it behaved.
#include <QuorAssets/QuorAssets.h>

#include <cstdio>

int main()
{
    using namespace QuorAssets2009;

    PropertyPath path("level.doors[2].open");
    path.Pop();
    path.Push("locked");
    const String text = path.GetPath();
    std::printf("%s\n", text.Data());
    return text == "level.doors[2].locked" && path.GetElementCount() == 4 ? 0 : 1;
}

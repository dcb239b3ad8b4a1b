// Uses the library through its one public include; the exit status tells whether it behaved.
#include <QuorAssets/QuorAssets.h>

#include <cstdio>
#include <memory>

int main()
{
    using namespace QuorAssets2009;

    PropertyPath path("level.doors[2].open");
    path.Pop();
    path.Push("locked");
    const String text = path.GetPath();
    std::printf("%s\n", text.Data());

    // The library's own instantiation of a vector of the interface, whose members it exports.
    Vector<String> names;
    names.Add("door");
    names.InsertAt("level", 0);
    const std::unique_ptr<Vector<String>> copy(names.Clone());
    const bool vectors = copy->GetCount() == 2 && (*copy)[0] == "level" && copy->GetIndexOf("door") == 1;

    return text == "level.doors[2].locked" && path.GetElementCount() == 4 && vectors ? 0 : 1;
}

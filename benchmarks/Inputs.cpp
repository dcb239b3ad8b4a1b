/*
 * Generates the template and asset XML that the benchmarks load, and keeps it in a temporary
 * folder. Most generators only return a text, which the caller passes to Scratch::Write; the last
 * two write many small files through a Scratch themselves. The texts depend on nothing but their
 * arguments, so runs are comparable, and only the folder's name is random. ItemAssets and
 * NodeAssets name the types and attributes that ItemTemplates declares, so these three must change
 * together.
 */
#include "Inputs.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace QuorAssets2009::Bench
{
namespace
{

// A plain pointer, hence the std::string around it wherever a literal is appended.
constexpr const char* kHeader = "<?xml version='1.0'?>\n";

std::string Number(std::size_t value)
{
    return std::to_string(value);
}

} // namespace

// create_directory returns false for a folder that already exists, and the loop then draws another
// number. The folder is therefore new, which matters because the destructor removes everything in
// it.
Scratch::Scratch()
{
    std::random_device random;
    do
        mRoot = std::filesystem::temp_directory_path() / ("quor-assets-bench-" + std::to_string(random()));
    while (!std::filesystem::create_directory(mRoot));
}

Scratch::~Scratch()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(mRoot, error);
}

// Joins the names without creating or checking anything. `relative` must not be absolute, or it
// would replace the root in the join.
std::string Scratch::Path(const std::string& relative) const
{
    return (mRoot / relative).string();
}

std::string Scratch::Write(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = mRoot / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps each newline as the one byte that was generated.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing first brings out errors of the buffered write; a file that did not open fails here
    // too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string ItemTemplates()
{
    return std::string(kHeader) + "<templates>\n"
                                  "<template name='Item'>\n"
                                  "  <attribute name='id' type='UINT64'/>\n"
                                  "  <attribute name='small' type='INT8'/>\n"
                                  "  <attribute name='count' type='UINT16'/>\n"
                                  "  <attribute name='offset' type='INT32'/>\n"
                                  "  <attribute name='flags' type='UINT32'/>\n"
                                  "  <attribute name='stamp' type='INT64'/>\n"
                                  "  <attribute name='weight' type='FLOAT'/>\n"
                                  "  <attribute name='ratio' type='DOUBLE'/>\n"
                                  "  <attribute name='label' type='STRING'/>\n"
                                  "  <attribute name='enabled' type='BOOL'/>\n"
                                  "</template>\n"
                                  "<template name='Node'>\n"
                                  "  <attribute name='v' type='INT32'/>\n"
                                  "  <attribute name='next' type='Node*'/>\n"
                                  "</template>\n"
                                  "</templates>\n";
}

std::string ItemAssets(std::size_t count)
{
    std::string text = std::string(kHeader) + "<assets>\n";
    // Close to the length of one item, so the text seldom has to be moved as it grows.
    text.reserve(count * 560);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string n = Number(i);
        text += "<asset name='item" + n + "' type='Item'>\n";
        text += "  <attribute property='id' value='" + n + "'/>\n";
        // Runs from 0 down to -127 and so fits an INT8: item 200 gives -72.
        text += "  <attribute property='small' value='-" + Number(i % 128) + "'/>\n";
        text += "  <attribute property='count' value='" + Number(i % 65536) + "'/>\n";
        // The remainder keeps the negated number within INT32: item 1000 gives -37000.
        text += "  <attribute property='offset' value='-" + Number(i * 37 % 2000000000) + "'/>\n";
        // Above the largest INT32, 2147483647, yet within UINT32 for the counts used here.
        text += "  <attribute property='flags' value='" + Number(3000000000u + i) + "'/>\n";
        // Needs more than 32 bits: item 2 gives -9000000002026.
        text += "  <attribute property='stamp' value='-" + Number(9000000000000 + i * 1013) + "'/>\n";
        // A quarter is exact in binary, so a FLOAT holds the value without rounding: item 1234
        // gives 234.25.
        text += "  <attribute property='weight' value='" + Number(i % 1000) + ".25'/>\n";
        text += "  <attribute property='ratio' value='0." + Number(333333333333 + i) + "'/>\n";
        text += "  <attribute property='label' value='Item number " + n + ", a thing of the test world'/>\n";
        text += "  <attribute property='enabled' value='" + Number(i % 2) + "'/>\n";
        text += "</asset>\n";
    }
    return text + "</assets>\n";
}

std::string ArrayAsset(std::size_t count)
{
    // The type says 0 whatever `count` is; the values that follow give the length, and the input
    // check expects a dimension of `count`.
    std::string text = std::string(kHeader) + "<assets>\n<asset name='big' type='INT32[0]'>\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "  <value type='INT32' value='" + Number(i) + "'/>\n";
    return text + "</asset>\n</assets>\n";
}

std::string NodeAssets(std::size_t count)
{
    std::string text = std::string(kHeader) + "<assets>\n";
    for (std::size_t i = 0; i < count; ++i)
    {
        // Each node points at one far from it, so that no order of lookups favours neighbours.
        const std::size_t next = (i * 7919 + 1) % count;
        // With 50000 nodes, node 1 points at node 7920 and node 7 at 55434 % 50000 = 5434. The
        // remainder keeps the target among the nodes written, and as 7919 shares no factor with
        // the counts used, each node is the target of exactly one other or itself.
        text += "<asset name='node" + Number(i) + "' type='Node'><attribute property='v' value='" +
                Number(i) + "'/><attribute property='next' value='node" + Number(next) + "'/></asset>\n";
    }
    return text + "</assets>\n";
}

std::string ManyTemplates(std::size_t count)
{
    std::string text = std::string(kHeader) + "<templates package='many'>\n";
    for (std::size_t i = 0; i < count; ++i)
    {
        text += "<template name='T" + Number(i) + "'>\n";
        text += "  <attribute name='a' type='INT32'/>\n"
                "  <attribute name='b' type='FLOAT'/>\n"
                "  <attribute name='c' type='DOUBLE'/>\n"
                "  <attribute name='d' type='UINT8'/>\n"
                "  <attribute name='e' type='BOOL'/>\n"
                "  <attribute name='f' type='STRING'/>\n"
                "  <attribute name='g' type='INT16'/>\n"
                "  <attribute name='h' type='UINT64'/>\n"
                "  <attribute name='i' type='INT32[4]'/>\n"
                "  <attribute name='j' type='STRING[0]'/>\n";
        // Only even templates name their successor, and odd ones end in a number, so nesting stops
        // after one step. With a count of 5, T4 has no successor and takes the number too.
        if (i % 2 == 0 && i + 1 < count)
            text += "  <attribute name='k' type='T" + Number(i + 1) + "'/>\n";
        else
            text += "  <attribute name='k' type='UINT32'/>\n";
        text += "</template>\n";
    }
    return text + "</templates>\n";
}

// `parents` replaces the member "b" by an extends element, so `arrays` matters only without it.
// With `arrays`, the nesting doubles at each step: C3 holds two C2, four C1 and eight C0.
std::string ChainOfTemplates(std::size_t count, bool arrays, bool parents)
{
    std::string text = std::string(kHeader) + "<templates package='chain'>\n";
    for (std::size_t i = 0; i < count; ++i)
    {
        text += "<template name='C" + Number(i) + "'>\n";
        if (i > 0 && parents)
            text += "  <extends template='C" + Number(i - 1) + "'/>\n";
        text += "  <attribute name='a' type='INT16'/>\n";
        if (i > 0 && !parents)
            text += "  <attribute name='b' type='C" + Number(i - 1) + (arrays ? "[2]" : "") + "'/>\n";
        text += "</template>\n";
    }
    return text + "</templates>\n";
}

std::string LineOfParents(std::size_t count)
{
    std::string text = std::string(kHeader) + "<templates package='chain'>\n";
    // Written outside the loop because C0 has no parent; a count of 0 therefore still yields one
    // template.
    text += "<template name='C0'>\n  <attribute name='a' type='INT16'/>\n</template>\n";
    for (std::size_t i = 1; i < count; ++i)
        text += "<template name='C" + Number(i) + "'>\n  <extends template='C" + Number(i - 1) +
                "'/>\n</template>\n";
    return text + "</templates>\n";
}

std::string LineOfTwoParents(std::size_t count)
{
    std::string text = std::string(kHeader) + "<templates package='chain'>\n";
    text += "<template name='C0'>\n  <attribute name='a' type='INT16'/>\n</template>\n";
    // Each E comes just before the C that extends it, so no parent is named ahead. A count of 3
    // gives five templates: C0, E1, C1, E2, C2.
    for (std::size_t i = 1; i < count; ++i)
        text += "<template name='E" + Number(i) + "'/>\n<template name='C" + Number(i) +
                "'>\n  <extends template='C" + Number(i - 1) + "'/>\n  <extends template='E" + Number(i) +
                "'/>\n</template>\n";
    return text + "</templates>\n";
}

std::string LineOfOverrides(std::size_t count)
{
    std::string text = std::string(kHeader) + "<templates package='chain'>\n";
    text += "<template name='C0'>\n  <attribute name='a0' type='INT16'/>\n</template>\n";
    // The override reaches the member that the direct parent added: C2 overrides a1 and adds a2,
    // ending with a0, a1 and a2.
    for (std::size_t i = 1; i < count; ++i)
        text += "<template name='C" + Number(i) + "'>\n  <extends template='C" + Number(i - 1) +
                "'/>\n  <override name='a" + Number(i - 1) + "' defaultvalue='1'/>\n  <attribute name='a" +
                Number(i) + "' type='INT16'/>\n</template>\n";
    return text + "</templates>\n";
}

std::string AliasesNamedAhead(std::size_t count)
{
    std::string text = std::string(kHeader) + "<templates package='chain'>\n";
    // The test compares before it decrements, so the unsigned index cannot wrap. A count of 3
    // writes A2 on A1, then A1 on A0, and A0 itself follows the loop. `count` must be at least 1,
    // as the template names A(count - 1).
    for (std::size_t i = count; i-- > 1;)
        text += "<type name='A" + Number(i) + "' type='A" + Number(i - 1) + "'/>\n";
    text += "<type name='A0' type='DOUBLE'/>\n";
    text += "<template name='T'>\n  <attribute name='a' type='A" + Number(count - 1) + "'/>\n</template>\n";
    return text + "</templates>\n";
}

std::string AliasesAndEnumerationsAsSaved(std::size_t count)
{
    std::vector<std::string> aliases, enumerations;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::string element = i % 2 == 0 ? "<type name='K" : "<enum name='K";
        element.append(Number(i)).append("' type='");
        if (i == 0)
            element.append("INT32");
        else
            element.append("K").append(Number(i - 1));
        element.append("'/>\n");
        (i % 2 == 0 ? aliases : enumerations).push_back(std::move(element));
    }
    // The elements of one list differ first in their names, so sorting whole elements sorts by
    // name, as text: K10 comes before K2. With a count of 4 the file reads K0, K2, K1, K3, and K2
    // names K1 ahead.
    std::sort(aliases.begin(), aliases.end());
    std::sort(enumerations.begin(), enumerations.end());
    std::string text = std::string(kHeader) + "<templates package='chain'>\n";
    for (const std::string& element : aliases)
        text += element;
    for (const std::string& element : enumerations)
        text += element;
    return text + "</templates>\n";
}

std::string TemplateNamingTypesAhead(std::size_t count)
{
    const auto padded = [](std::size_t i) {
        const std::string digits = Number(i);
        // Pads 42 to 000042, so that text order is number order. The test keeps the unsigned
        // subtraction from wrapping for numbers longer than six digits, which stay as they are.
        return std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
    };
    std::string text = std::string(kHeader) + "<templates>\n<template name='Holder'>\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "<attribute name='m" + padded(i) + "' type='T" + padded(i) + "'/>\n";
    text += "</template>\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "<template name='T" + padded(i) + "'><attribute name='x' type='INT32'/></template>\n";
    return text + "</templates>\n";
}

void NetworkOfFiles(const Scratch& scratch, const std::string& folder, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        std::string text = std::string(kHeader) + "<templates package='net'>\n<template name='T" + Number(i) +
                           "'>\n  <attribute name='a' type='INT32'/>\n  <attribute name='b' type='FLOAT'/>\n";
        // The numbering is that of a binary tree in an array: file 3 uses files 7 and 8, and each
        // file but the first is used by exactly one, so there are no cycles. With a count of 10,
        // file 4 uses 9 and leaves out 10.
        if (2 * i + 1 < count)
            text += "  <attribute name='left' type='T" + Number(2 * i + 1) + "'/>\n";
        if (2 * i + 2 < count)
            text += "  <attribute name='right' type='T" + Number(2 * i + 2) + "*'/>\n";
        text += "</template>\n</templates>\n";
        // The subfolder bears the package's name, since the benchmark adds `folder` as the search
        // path and loads "net" by name.
        scratch.Write(folder + "/net/T" + Number(i) + ".template", text);
    }
}

void PackageOfFiles(const Scratch& scratch, const std::string& folder, std::size_t count)
{
    // No file names another, so the load time holds no following of uses, unlike in
    // NetworkOfFiles.
    for (std::size_t i = 0; i < count; ++i)
        scratch.Write(folder + "/flat/F" + Number(i) + ".template",
                      std::string(kHeader) + "<templates package='flat'>\n<template name='F" + Number(i) +
                          "'>\n  <attribute name='a' type='INT32'/>\n</template>\n</templates>\n");
}

} // namespace QuorAssets2009::Bench

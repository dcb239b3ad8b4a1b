// Every operation that a user runs on a model, on models of many shapes at two sizes, one ten times the
// other: the larger may cost at most fifteen times the smaller. Each shape stretches one dimension of a
// model (a line of parents, of members, of aliases...), where a walk that covers the model once per item
// shows up as a hundredfold cost.
//
// The sizes here are small, so that the sweep stays quick; QUOR_ASSETS_SWEEP_SCALE multiplies them for a
// thorough run, e.g. QUOR_ASSETS_SWEEP_SCALE=10 files_tests --gtest_filter='ScalingSweep.*'.

#include "support/FileTree.h"
#include "support/ProcessorClock.h"
#include "support/Seeds.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::FileTree;
using Testing::ProcessorClock;

constexpr const char* kHeader = "<?xml version='1.0' encoding='UTF-8'?>\n";

std::string N(int i)
{
    return std::to_string(i);
}

/// The files of a model: each name below the package folder "p", with its text. Every shape defines a
/// template "p.Top" that uses the far end of what it stretches.
using Files = std::vector<std::pair<std::string, std::string>>;

/// One file of package "p" that holds `body`.
Files OneFile(const std::string& body)
{
    return {
        {"p/Model.template", std::string(kHeader) + "<templates package='p'>\n" + body + "</templates>\n"}};
}

std::string Template(const std::string& name, const std::string& inside)
{
    return "<template name='" + name + "'>" + inside + "</template>\n";
}

std::string Member(const std::string& name, const std::string& type)
{
    return "<attribute name='" + name + "' type='" + type + "'/>";
}

Files LineOfParents(int n)
{
    std::string body = Template("T0", Member("a", "INT32"));
    for (int i = 1; i < n; ++i)
        body += Template("T" + N(i), "<extends template='T" + N(i - 1) + "'/>" + Member("m" + N(i), "INT16"));
    return OneFile(body + Template("Top", "<extends template='T" + N(n - 1) + "'/>"));
}

/// Each template holds one of the one before, as `suffix` makes it: by value, as an array, by reference.
Files LineOfMembers(int n, const std::string& suffix)
{
    std::string body = Template("T0", Member("a", "INT32"));
    for (int i = 1; i < n; ++i)
        body += Template("T" + N(i), Member("a", "INT32") + Member("b", "T" + N(i - 1) + suffix));
    return OneFile(body + Template("Top", Member("b", "T" + N(n - 1) + suffix)));
}

Files LineOfAliases(int n)
{
    std::string body = "<type name='A0' type='DOUBLE'/>\n";
    for (int i = 1; i < n; ++i)
        body += "<type name='A" + N(i) + "' type='A" + N(i - 1) + "'/>\n";
    return OneFile(body + Template("Top", Member("a", "A" + N(n - 1))));
}

Files LineOfArrays(int n)
{
    // Each alias is an array of one of the one before, so that the type at the end nests `n` deep.
    std::string body = "<type name='A0' type='INT32'/>\n";
    for (int i = 1; i < n; ++i)
        body += "<type name='A" + N(i) + "' type='A" + N(i - 1) + "[1]'/>\n";
    return OneFile(body + Template("Top", Member("a", "A" + N(n - 1))));
}

Files Enumerations(int n)
{
    std::string body, members;
    for (int i = 0; i < n; ++i)
    {
        body += "<enum name='E" + N(i) + "' type='UINT8'><item name='Off" + N(i) +
                "' value='0'/><item name='On" + N(i) + "' value='1'/></enum>\n";
        members += Member("e" + N(i), "E" + N(i));
    }
    return OneFile(body + Template("Top", members));
}

Files Versions(int n)
{
    // Version i + 1 of "V" adds a member; "Top" holds the latest.
    std::string members;
    for (int i = 0; i < n; ++i)
        members += "<attribute name='m" + N(i) + "' type='INT32' version='" + N(i + 1) + "'/>";
    return OneFile(Template("V", members) + Template("Top", Member("v", "V")));
}

Files WidePackage(int n)
{
    // Many templates side by side, each using the one defined after it, so that most are named ahead.
    std::string body;
    for (int i = 0; i < n; ++i)
        body += Template("T" + N(i), Member("a", "INT32") + Member("b", "STRING") +
                                         (i + 1 < n ? Member("c", "T" + N(i + 1) + "*") : ""));
    return OneFile(body + Template("Top", Member("t", "T0")));
}

Files ManyFilesOfOneFolder(int n)
{
    // Each file's template extends the first file's and refers to the template of the file before.
    Files files;
    for (int i = 0; i < n; ++i)
    {
        std::string inside = i == 0 ? Member("a", "INT32") : "<extends template='T0'/>";
        if (i > 0)
            inside += Member("prev", "T" + N(i - 1) + "*");
        std::string text = std::string(kHeader) + "<templates package='p'>\n" + Template("T" + N(i), inside);
        if (i == n - 1)
            text += Template("Top", Member("t", "T" + N(i)));
        files.emplace_back("p/F" + N(i) + ".template", text + "</templates>\n");
    }
    return files;
}

Files LineOfFunctions(int n, const char* end)
{
    // Each function takes (or gives) the one before. A function takes no room in an image: "Top" refers
    // to the last.
    std::string body = "<function name='F0'>" + Member("a", "INT32") + "<input type='INT32'/></function>\n";
    for (int i = 1; i < n; ++i)
        body += "<function name='F" + N(i) + "'>" + Member("a", "INT32") + "<" + end + " type='F" + N(i - 1) +
                "'/></function>\n";
    return OneFile(body + Template("Top", Member("f", "F" + N(n - 1) + "*")));
}

Files LineOfRelations(int n)
{
    std::string body = "<directed_relation name='R0'>" + Member("a", "INT32") + "</directed_relation>\n";
    for (int i = 1; i < n; ++i)
        body += "<directed_relation name='R" + N(i) + "'><extends template='R" + N(i - 1) + "'/>" +
                Member("m" + N(i), "INT16") + "</directed_relation>\n";
    return OneFile(body + Template("Top", Member("r", "R" + N(n - 1) + "*")));
}

Files LineOfEnumerations(int n)
{
    // Each enumeration is based on the one before.
    std::string body = "<enum name='E0' type='UINT16'><item name='Off' value='0'/></enum>\n";
    for (int i = 1; i < n; ++i)
        body += "<enum name='E" + N(i) + "' type='E" + N(i - 1) + "'><item name='On" + N(i) + "' value='" +
                N(i % 60000) + "'/></enum>\n";
    return OneFile(body + Template("Top", Member("e", "E" + N(n - 1))));
}

Files LineOfOverrides(int n)
{
    // Each level overrides the default of the first level's member.
    std::string body = Template("T0", "<attribute name='a' type='INT32' defaultvalue='0'/>");
    for (int i = 1; i < n; ++i)
        body += Template("T" + N(i), "<extends template='T" + N(i - 1) +
                                         "'/><override name='a' defaultvalue='" + N(i) + "'/>");
    return OneFile(body + Template("Top", "<extends template='T" + N(n - 1) + "'/>"));
}

/// A name for element `i` of `n` whose byte order falls as `i` rises: each next one is read into the front
/// of the lists kept by name.
std::string Falling(int i, int n)
{
    std::string digits = N(n - 1 - i);
    return std::string(N(n - 1).size() - digits.size(), '0') + digits;
}

Files WideTemplate(int n, bool falling)
{
    std::string members;
    for (int i = 0; i < n; ++i)
        members += "<attribute name='m" + (falling ? Falling(i, n) : N(i)) + "' type='INT32' defaultvalue='" +
                   N(i) + "'/>";
    return OneFile(Template("Top", members));
}

Files WideEnumeration(int n)
{
    std::string items;
    for (int i = 0; i < n; ++i)
        items += "<item name='I" + N(i) + "' value='" + N(i) + "'/>";
    return OneFile("<enum name='E' type='UINT32'>" + items + "</enum>\n" +
                   Template("Top", "<attribute name='e' type='E' defaultvalue='" + N(n - 1) + "'/>"));
}

Files Annotations(int n, bool falling)
{
    // Many views, binding sets and levels of detail on one template of many members.
    std::string members, body;
    for (int i = 0; i < n; ++i)
    {
        const std::string name = falling ? Falling(i, n) : N(i);
        members += "<attribute name='m" + N(i) + "' type='INT32' lod='L" + name + "'/>";
        body += "<lod name='L" + name + "' threshold='" + N(i) + "'/>\n";
        body += "<view name='V" + name + "' template='Top'><property name='m" + N(i) +
                "'/><group name='G'><property name='m" + N((i + 1) % n) + "'/></group></view>\n";
        body += "<bindingset name='B" + name + "' template='Top'><binding property='m" + N(i) +
                "' condition='^x" + N(i) + "$'/></bindingset>\n";
    }
    return OneFile(Template("Top", members) + body);
}

Files LineOfParentsThroughFiles(int n)
{
    // The template of each file extends the one of the file before.
    Files files;
    for (int i = 0; i < n; ++i)
    {
        std::string inside = i == 0 ? Member("a", "INT32") : "<extends template='T" + N(i - 1) + "'/>";
        std::string text = std::string(kHeader) + "<templates package='p'>\n" + Template("T" + N(i), inside);
        if (i == n - 1)
            text += Template("Top", "<extends template='T" + N(i) + "'/>");
        files.emplace_back("p/F" + N(i) + ".template", text + "</templates>\n");
    }
    return files;
}

/// How the template of each file of `FilesLinkedTo` links to the record of the file before.
enum class LinkToBefore
{
    DefaultValues,
    Alias,
    Function,
    ViewAndBindingSet,
};

Files FilesLinkedTo(int n, LinkToBefore way)
{
    // Each file holds a record "B<i>" of one member, and links to the record of the file before.
    Files files;
    for (int i = 0; i < n; ++i)
    {
        const std::string before = "B" + N(i - 1);
        std::string text =
            std::string(kHeader) + "<templates package='p'>\n" + Template("B" + N(i), Member("v", "INT32"));
        std::string top = "B" + N(i);
        if (i > 0 && way == LinkToBefore::DefaultValues)
        {
            text +=
                Template("T" + N(i), "<attribute name='held' type='" + before +
                                         "'><defaultvalue><attribute property='v' value='1'/></defaultvalue>"
                                         "</attribute><attribute name='next' type='" +
                                         before + "*'><defaultvalue/></attribute>");
            top = "T" + N(i);
        }
        if (i > 0 && way == LinkToBefore::Alias)
        {
            text += "<type name='A" + N(i) + "' type='" + before + "'/>\n";
            top = "A" + N(i);
        }
        if (i > 0 && way == LinkToBefore::Function)
            text += "<function name='F" + N(i) + "'><input type='" + before + "'/><output type='" + before +
                    "'/></function>\n";
        if (i > 0 && way == LinkToBefore::ViewAndBindingSet)
        {
            const std::string own = "T" + N(i);
            text += Template(own, "<extends template='" + before + "'/>") + "<view name='V' template='" +
                    own + "'><property name='v'/></view>\n<bindingset name='S' template='" + own +
                    "'><binding property='v' condition='a'/></bindingset>\n";
            top = own;
        }
        if (i == n - 1)
            text += Template("Top", Member("t", top));
        files.emplace_back("p/F" + N(i) + ".template", text + "</templates>\n");
    }
    return files;
}

Files LineOfUsings(int n)
{
    // Package q<i> uses q<i - 1>, and "p" the last: loading "p" loads them all, one inside the other.
    Files files;
    for (int i = 0; i < n; ++i)
        files.emplace_back("q" + N(i) + "/M.template",
                           std::string(kHeader) + "<templates package='q" + N(i) + "'>\n" +
                               (i ? "<using package='q" + N(i - 1) + "'/>\n" : "") +
                               Template("T", i ? Member("t", "q" + N(i - 1) + ".T") : Member("a", "INT32")) +
                               "</templates>\n");
    files.emplace_back("p/Model.template",
                       std::string(kHeader) + "<templates package='p'>\n<using package='q" + N(n - 1) +
                           "'/>\n" + Template("Top", Member("t", "T")) + "</templates>\n");
    return files;
}

/// A template "Node" that names another, and assets of it that each name the one before; the last is
/// "p.last". With `perFile`, each asset has a file of its own.
Files AssetsNamingOneAnother(int n, bool perFile)
{
    Files files = OneFile(Template("Node", Member("a", "INT32") + Member("next", "Node*")) +
                          Template("Top", Member("n", "Node")));
    std::string body;
    for (int i = 0; i < n; ++i)
    {
        const std::string name = i == n - 1 ? "last" : "a" + N(i);
        body += "<asset name='" + name + "' type='Node'><attribute property='a' value='" + N(i) + "'/>" +
                (i ? "<attribute property='next' value='p.a" + N(i - 1) + "'/>" : "") + "</asset>\n";
        if (perFile || i == n - 1)
        {
            files.emplace_back("p/A" + N(i) + ".asset",
                               std::string(kHeader) + "<assets package='p'>\n" + body + "</assets>\n");
            body.clear();
        }
    }
    // The template file stays last: the headers are written for it.
    std::rotate(files.begin(), files.begin() + 1, files.end());
    return files;
}

struct Shape
{
    const char* mName;
    std::function<Files(int)> mMake;
    int mCount; ///< The smaller size; the larger is ten times this.
};

const Shape kShapes[] = {
    {"a line of parents", LineOfParents, 100},
    {"a line of members", [](int n) { return LineOfMembers(n, ""); }, 100},
    {"a line of arrays of members", [](int n) { return LineOfMembers(n, "[1]"); }, 100},
    {"a line of references", [](int n) { return LineOfMembers(n, "*"); }, 100},
    {"a line of aliases", LineOfAliases, 100},
    {"a line of nested arrays", LineOfArrays, 100},
    {"enumerations", Enumerations, 100},
    {"versions", Versions, 100},
    {"a wide package", WidePackage, 100},
    {"many files of one folder", ManyFilesOfOneFolder, 100},
    {"a line of functions by input", [](int n) { return LineOfFunctions(n, "input"); }, 100},
    {"a line of functions by output", [](int n) { return LineOfFunctions(n, "output"); }, 100},
    {"a line of relations", LineOfRelations, 100},
    {"a line of enumerations", LineOfEnumerations, 300},
    {"a line of overrides", LineOfOverrides, 100},
    {"a wide template", [](int n) { return WideTemplate(n, false); }, 100},
    {"a wide template, names falling", [](int n) { return WideTemplate(n, true); }, 100},
    {"a wide enumeration", WideEnumeration, 100},
    {"annotations", [](int n) { return Annotations(n, false); }, 100},
    {"annotations, names falling", [](int n) { return Annotations(n, true); }, 100},
    {"a line of parents through files", LineOfParentsThroughFiles, 100},
    {"a line of usings", LineOfUsings, 100},
    {"files linked by default values", [](int n) { return FilesLinkedTo(n, LinkToBefore::DefaultValues); },
     100},
    {"files linked by aliases", [](int n) { return FilesLinkedTo(n, LinkToBefore::Alias); }, 100},
    {"files linked by functions", [](int n) { return FilesLinkedTo(n, LinkToBefore::Function); }, 100},
    {"files linked by views", [](int n) { return FilesLinkedTo(n, LinkToBefore::ViewAndBindingSet); }, 100},
    {"assets naming one another", [](int n) { return AssetsNamingOneAnother(n, false); }, 100},
    {"assets in files of their own", [](int n) { return AssetsNamingOneAnother(n, true); }, 100},
};

/// What one operation cost: processor seconds, and for a header the bytes that it wrote.
struct Cost
{
    std::string mName;
    double mSeconds = 0;
    std::size_t mBytes = 0;
};

/// The cost of each operation, in the order run.
using Costs = std::vector<Cost>;

class Timer
{
public:
    explicit Timer(Costs& costs) : mCosts(costs) {}

    template <class Work>
    void operator()(const char* name, Work&& work)
    {
        const auto start = ProcessorClock::now();
        work();
        const std::chrono::duration<double> used = ProcessorClock::now() - start;
        mCosts.push_back({name, used.count()});
        if (std::getenv("QUOR_ASSETS_SWEEP_TRACE"))
            std::fprintf(stderr, "  %s %.4f s\n", name, used.count());
    }

private:
    Costs& mCosts;
};

/// Runs every operation on the model that `shape` makes at `count`.
Costs RunEveryOperation(const Shape& shape, int count)
{
    const FileTree tree;
    std::vector<std::string> files;
    bool assets = false;
    for (const auto& [name, text] : shape.mMake(count))
    {
        const std::string written = tree.Write(name, text);
        if (name.ends_with(".asset"))
            assets = true;
        else
            files.push_back(written);
    }
    tree.MakeFolder("saved");
    Costs costs;
    Timer time(costs);
    ErrorManager errors;
    errors.SetVerbose(false);
    auto registry = std::make_unique<TemplateManager>();
    registry->SetErrorManager(&errors);
    EXPECT_TRUE(registry->AddSearchPath(tree.Path().c_str(), false));
    EXPECT_TRUE(registry->GetAssetManager()->AddSearchPath(tree.Path().c_str()));

    time("load", [&] { EXPECT_TRUE(registry->LoadPackage("p")); });
    EXPECT_EQ(errors.GetErrorItemCount(0xF), 0u)
        << (errors.GetErrorItemCount(0xF) ? errors.GetErrorItemAt(0)->GetErrorMessage() : "");
    const auto top = [&] { return registry->GetTemplate("p.Top"); };
    if (!top())
    {
        ADD_FAILURE() << "no p.Top";
        return costs;
    }

    time("copy the registry", [&] { TemplateManager copy(*registry); });
    {
        TemplateManager copy(*registry);
        time("ask the top", [&] {
            // The copy's top is made of other types: the question goes down the whole model.
            top()->IsBinaryCompatible(copy.GetTemplate("p.Top"));
            const std::unique_ptr<QuorAssets2009::Template> clone(top()->Clone());
            clone->IsBinaryCompatible(top());
            EXPECT_TRUE(top()->IsA(registry->GetRoot()));
            top()->GetValueSize();
            top()->GetAlignment();
            top()->UsesType(registry->GetType("INT32"), nullptr);
            Vector<Property*> inherited;
            top()->GetInheritedProperties(inherited);
        });
        time("substitute a type", [&] {
            SubstituteTypeVisitor visitor(copy.GetType("INT32"), copy.GetType("INT64"));
            EXPECT_TRUE(visitor.Substitute());
        });
    }
    if (assets)
    {
        AssetManager& manager = *registry->GetAssetManager();
        time("load assets", [&] { EXPECT_NE(manager.GetAsset("p.last"), nullptr); });
        EXPECT_EQ(errors.GetErrorItemCount(0xF), 0u)
            << (errors.GetErrorItemCount(0xF) ? errors.GetErrorItemAt(0)->GetErrorMessage() : "");
        time("resolve and copy assets", [&] {
            IValue* value = manager.ResolveValue(PropertyPath("p.last.next"));
            EXPECT_NE(value, nullptr);
            std::unique_ptr<IAsset> clone(manager.GetAsset("p.last")->Clone());
            Vector<String> names;
            manager.GetAssets(names);
            for (std::size_t i = 0; i < names.GetCount(); ++i)
                EXPECT_NE(manager.GetAsset(names[i]), nullptr);
        });
        time("write and read an asset's image", [&] {
            IValue* value = manager.GetAsset("p.last")->GetValue();
            ValueBinaryWriter writer;
            writer.Write(value, 0);
            std::vector<char> image(writer.GetBinaryStream(),
                                    writer.GetBinaryStream() + writer.GetBytesWritten());
            std::unique_ptr<IValue> copy(value->Clone());
            ValueBinaryReader reader;
            EXPECT_TRUE(reader.Read(copy.get(), image.data(), nullptr));
            EXPECT_EQ(copy->Compare(value), 0);
        });
    }
    const char* styles[] = {"headers, plain", "headers, base pointers", "headers, value interfaces"};
    for (int style = 0; style < 3; ++style)
    {
        std::size_t bytes = 0;
        time(styles[style], [&] {
            std::unique_ptr<TypesCPPWriter> writer;
            if (style == 0)
                writer = std::make_unique<TypesCPPWriter>(registry.get());
            else if (style == 1)
                writer = std::make_unique<BasePointerTypesCPPWriter>(registry.get());
            else
                writer = std::make_unique<IValueTypesCPPWriter>(registry.get());
            // The header of the file that holds "Top", which uses the whole model.
            std::ostringstream out;
            EXPECT_TRUE(writer->Write(files.back().c_str(), &out, nullptr));
            bytes = out.str().size();
        });
        costs.back().mBytes = bytes;
    }
    time("write and read an image", [&] {
        std::unique_ptr<IValue> value(top()->NewValue());
        std::unique_ptr<IValue> copy(value->Clone());
        EXPECT_EQ(copy->Compare(value.get()), 0);
        ValueBinaryWriter writer;
        writer.Write(value.get(), 0);
        std::vector<char> image(writer.GetBinaryStream(),
                                writer.GetBinaryStream() + writer.GetBytesWritten());
        ValueBinaryReader reader;
        EXPECT_TRUE(reader.Read(value.get(), image.data(), nullptr));
    });
    time("save", [&] {
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(
                registry->SaveTemplateFile(files[i].c_str(), tree.Path("saved/" + N(int(i))).c_str()));
    });
    time("unload one by one", [&] {
        for (const std::string& file : files)
            registry->UnloadTemplateFile(file.c_str(), false);
    });
    time("reload", [&] {
        for (const std::string& file : files)
            EXPECT_TRUE(registry->LoadTemplateFile(file.c_str()));
    });
    EXPECT_NE(top(), nullptr);
    EXPECT_FALSE(top()->IsRecycled());
    time("destroy", [&] { registry.reset(); });
    return costs;
}

int Scale()
{
    const char* scale = std::getenv("QUOR_ASSETS_SWEEP_SCALE");
    return scale && std::atoi(scale) > 0 ? std::atoi(scale) : 1;
}

/// The pairs that are known to cost more than their share, shown in the table but not judged: each comes
/// off the list when its operation is mended. A header is judged against the text it writes where that
/// grows faster than the model: a line of nested arrays declares each alias with all its bounds.
struct Known
{
    const char* mShape;
    const char* mOperation;
};
const Known kNotYetInProportion[] = {
    // Each file is saved to a new name in one folder, which grows: the look for the name in another
    // letter case lists the folder each time, and the file system's own making of a file there grows too.
    {"many files of one folder", "save"},       {"a line of parents through files", "save"},
    {"files linked by default values", "save"}, {"files linked by aliases", "save"},
    {"files linked by functions", "save"},      {"files linked by views", "save"},
};

bool IsKnown(const Shape& shape, const std::string& operation)
{
    return std::any_of(
        std::begin(kNotYetInProportion), std::end(kNotYetInProportion), [&](const Known& known) {
            return shape.mName == std::string_view(known.mShape) && operation == known.mOperation;
        });
}

TEST(ScalingSweep, TenTimesTheModelCostsInProportionInEveryOperation)
{
    // Times of a few milliseconds say little on a busy machine: below this, a pair is shown, not judged.
    constexpr double kJudged = 0.05;
    // As in the other tests of proportion, the bound leaves room for a busy machine; `scripts/bench` holds
    // its rows to fifteen times.
    constexpr double kBound = 20;
    std::printf("%-26s %-26s %6s %10s %7s %10s %8s\n", "shape", "operation", "items", "time", "items", "time",
                "ratio");
    for (const Shape& shape : kShapes)
    {
        SCOPED_TRACE(shape.mName);
        if (const char* only = std::getenv("QUOR_ASSETS_SWEEP_SHAPE");
            only && std::string(shape.mName).find(only) == std::string::npos)
            continue;
        const int count = shape.mCount * Scale();
#if defined(QUOR_ASSETS_TEST_SANITIZED)
        // The sanitizers slow some steps far more than others, so no ratio of times says anything there:
        // each operation runs on each shape at the smaller size, for the sanitizers to judge.
        RunEveryOperation(shape, count);
        continue;
#endif
        Costs small = RunEveryOperation(shape, count);
        Costs large = RunEveryOperation(shape, 10 * count);
        ASSERT_EQ(small.size(), large.size());
        // The bound of each pair: where a header's text grows more than tenfold, its share grows with it.
        const auto bound = [&](std::size_t i) {
            if (small[i].mBytes == 0 || large[i].mBytes == 0)
                return kBound;
            const double growth = static_cast<double>(large[i].mBytes) / static_cast<double>(small[i].mBytes);
            return kBound * std::max(1.0, growth / 10);
        };
        const auto tooMuch = [&](std::size_t i) {
            return large[i].mSeconds >= kJudged && large[i].mSeconds > bound(i) * small[i].mSeconds &&
                   !IsKnown(shape, small[i].mName);
        };
        // A pair that looks out of proportion is timed again, and the least of each size counts: a busy
        // machine may have stalled either run.
        bool again = false;
        for (std::size_t i = 0; i < small.size(); ++i)
            again = again || tooMuch(i);
        if (again)
        {
            const Costs smallAgain = RunEveryOperation(shape, count);
            const Costs largeAgain = RunEveryOperation(shape, 10 * count);
            for (std::size_t i = 0; i < small.size() && i < smallAgain.size() && i < largeAgain.size(); ++i)
            {
                small[i].mSeconds = std::min(small[i].mSeconds, smallAgain[i].mSeconds);
                large[i].mSeconds = std::min(large[i].mSeconds, largeAgain[i].mSeconds);
            }
        }
        for (std::size_t i = 0; i < small.size(); ++i)
        {
            const double ratio = large[i].mSeconds / std::max(small[i].mSeconds, 1e-6);
            const char* mark = ratio <= bound(i)                ? ""
                               : IsKnown(shape, small[i].mName) ? "  known"
                               : large[i].mSeconds < kJudged    ? "  too short to judge"
                                                                : "  TOO MUCH";
            std::printf("%-26s %-26s %6d %8.4f s %7d %8.4f s %7.1fx%s", shape.mName, small[i].mName.c_str(),
                        count, small[i].mSeconds, 10 * count, large[i].mSeconds, ratio, mark);
            if (bound(i) > kBound)
                std::printf("  (text %zu -> %zu bytes, bound %.0fx)", small[i].mBytes, large[i].mBytes,
                            bound(i));
            std::printf("\n");
            std::fflush(stdout);
            EXPECT_FALSE(tooMuch(i)) << small[i].mName << ": " << count << " items " << small[i].mSeconds
                                     << " s, ten times as many " << large[i].mSeconds << " s";
        }
    }
}

} // namespace
} // namespace QuorAssets2009

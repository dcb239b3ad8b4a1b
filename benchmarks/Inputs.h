#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace QuorAssets2009::Bench
{

/// A new folder below the system's temporary folder that holds the generated inputs, removed with all it
/// holds when the object goes.
class Scratch
{
public:
    Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch();

    /// Writes `text` to `relative` below the folder, making the folders on the way; returns the full name.
    std::string Write(const std::string& relative, const std::string& text) const;
    std::string Path(const std::string& relative) const;

private:
    std::filesystem::path mRoot;
};

/// The templates of the asset benchmarks: "Item" (ten members: seven numbers of mixed kinds, an id, a
/// string and a BOOL) and "Node" (a number and a reference to another node).
std::string ItemTemplates();

/// `count` assets of type "Item", about 500 bytes each.
std::string ItemAssets(std::size_t count);

/// One asset "big" of type INT32[0] with `count` elements.
std::string ArrayAsset(std::size_t count);

/// `count` assets of type "Node", each referring to another one.
std::string NodeAssets(std::size_t count);

/// `count` templates of eleven attributes in one file; every other template has a member whose type is
/// the template after it, which the file defines further down.
std::string ManyTemplates(std::size_t count);

/// A chain of `count` templates in one file, each holding the one before it: as a member, or with
/// `arrays`, as an array of two. With `parents`, each also extends the one before it.
std::string ChainOfTemplates(std::size_t count, bool arrays, bool parents);

/// A line of `count` templates in one file, each extending the one before it; only the first declares a
/// member.
std::string LineOfParents(std::size_t count);

/// A line of `count` templates in one file, each extending the one before it and an empty template of its
/// own; only the first declares a member.
std::string LineOfTwoParents(std::size_t count);

/// A line of `count` templates in one file, each extending the one before it, overriding the member that
/// that one adds and adding one of its own.
std::string LineOfOverrides(std::size_t count);

/// A chain of `count` aliases in one file, each named before the alias it stands for; the last stands for
/// DOUBLE. A template "T" holds a member of the first.
std::string AliasesNamedAhead(std::size_t count);

/// A chain of `count` types "chain.K<i>" in one file, aliases at even places and enumerations at odd ones,
/// each based on the one before and "K0" on INT32; written as a saved file has them, the aliases and then
/// the enumerations, each in the order of their names, so that most bases are named ahead.
std::string AliasesAndEnumerationsAsSaved(std::size_t count);

/// One template "Holder" in one file, whose `count` members "m<i>" are typed by templates "T<i>" that the
/// file defines after it, each with one member; the numbers are written with six digits, so that the
/// members come in the order of their names.
std::string TemplateNamingTypesAhead(std::size_t count);

/// Writes `count` template files into the package "net" below `folder`: file i defines "net.T<i>",
/// which holds a record of the type of file 2i+1 and a reference to the type of file 2i+2 when those
/// exist, so that loading any file loads the files it uses.
void NetworkOfFiles(const Scratch& scratch, const std::string& folder, std::size_t count);

/// Writes `count` small template files, one template each that uses nothing, into the package "flat" below
/// `folder`.
void PackageOfFiles(const Scratch& scratch, const std::string& folder, std::size_t count);

} // namespace QuorAssets2009::Bench

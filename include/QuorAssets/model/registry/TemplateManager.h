#pragma once

#include <QuorAssets/foundation/IFileLoader.h>
#include <QuorAssets/foundation/Object.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

#include <cstddef>
#include <memory>

namespace QuorAssets2009
{

class AssetManager;
class BindingSet;
class Enumeration;
class ErrorManager;
class ITypeVisitor;
class LOD;
class Property;
class ReferenceType;
class Template;
class Type;
class View;

/// The registry that owns a type model, and the client's entry point. It keeps every version of every
/// template, the enumerations, the other types and the levels of detail in key order (byte-wise, so that
/// versions sort as A#1, A#10, A#2), files views and binding sets under their template, and remembers which
/// template files are loaded. It owns a package manager for template files and an `AssetManager`.
///
/// Ownership: what an `Add...` operation accepts is the registry's and is deleted with it; what it refuses
/// stays the caller's. A `Remove...` operation hands the object back undeleted, except that removing a
/// template deletes the views and binding sets filed under it, and removing an enumeration deletes those of
/// its items that the asset manager held. An attached error manager always stays the client's.
///
/// A registered type knows its registry (`Type::GetTemplateManager`), and a type that has one is refused
/// by every `Add...` operation for types. Pointers that the registry hands out live until the object is
/// removed or the registry is destroyed.
class QUOR_ASSETS_API TemplateManager : public Object, public IFileLoader
{
public:
    /// The root template "Object" (version 1), the thirteen built-in types, a package manager with this
    /// registry as the loader of "template", and an asset manager. No error manager.
    TemplateManager();
    /// An independent copy: clones of every type, enumeration and template of `other`, linked among
    /// themselves and to the copy's own root and built-in types, so that the copy outlives `other`; the
    /// copy's root declares clones of the properties of `other`'s root. The default, minimum and maximum
    /// values of the properties, and the values of the enumerations' items, are made anew by the copy's
    /// types. Levels of detail, views, binding sets, search paths and loaded files are not copied. A copy
    /// of an attached error manager is owned by the copy.
    TemplateManager(const TemplateManager& other);
    /// Deletes everything this registry owns, then copies `other` as the copy constructor does.
    TemplateManager& operator=(const TemplateManager& other);
    ~TemplateManager() override;

    /// A new copy that the caller owns.
    virtual TemplateManager* Clone() const;
    /// True when a registered template, enumeration or type uses `type`. With a file name, the items of
    /// that file do not count.
    virtual bool UsesType(Type* type, const char* file);

    /// Each is false when the object is refused: a null pointer, a type that has a registry already, or a
    /// key that is taken. A template without parents gets the root as its parent. `AddType` passes
    /// templates and enumerations on to their own operations.
    bool AddTemplate(Template* type);
    bool AddEnumeration(Enumeration* type);
    bool AddType(Type* type);
    /// Refused when a level of detail of that name is registered.
    bool AddLOD(LOD* lod);
    /// Refused when the view or binding set names no template, or when its template has one of that name.
    bool AddView(View* view);
    bool AddBindingSet(BindingSet* bindingSet);

    /// Each is false when the object is not registered, and for the root, which lives as long as the
    /// registry. A type loses its registry; a file that has no registered type left no longer counts as
    /// loaded.
    bool RemoveTemplate(Template* type);
    bool RemoveEnumeration(Enumeration* type);
    bool RemoveType(Type* type);
    bool RemoveLOD(LOD* lod);
    bool RemoveView(View* view);
    bool RemoveBindingSet(BindingSet* bindingSet);

    /// Restores the key order of the container of `type`'s kind after its key changed.
    void UpdateContainer(Type* type);

    /// Lookups by key give null when nothing has it, and lookups by index past the end of their list.
    Type* GetType(const char* name);
    Type* GetTypeAt(std::size_t index) const;
    std::size_t GetTypeCount() const;
    Enumeration* GetEnumeration(const char* name) const;
    Enumeration* GetEnumerationAt(std::size_t index) const;
    std::size_t GetEnumerationCount() const;
    /// Every version counts.
    Template* GetTemplateAt(std::size_t index) const;
    std::size_t GetTemplateCount() const;
    LOD* GetLOD(const char* name);
    LOD* GetLODAt(std::size_t index);
    std::size_t GetLODCount();

    /// The view of that name filed under `type`; when it has none and `inherited` is true, the first found
    /// through its parents, in their order.
    View* GetView(const Template* type, const char* name, bool inherited);
    /// Null when nothing is filed under `type` at `index`.
    View* GetViewAt(const Template* type, std::size_t index);
    /// Only the template's own views count.
    std::size_t GetViewCount(const Template* type);
    /// Appends the views of `type` in key order, then, with `inherited`, those of each parent: a view
    /// reached through two parents is appended twice. Returns the number appended.
    std::size_t GetViews(const Template* type, Vector<View*>& out, bool inherited);
    BindingSet* GetBindingSet(const Template* type, const char* name, bool inherited);
    /// Null when nothing is filed under `type` at `index`.
    BindingSet* GetBindingSetAt(const Template* type, std::size_t index);
    std::size_t GetBindingSetCount(const Template* type);
    std::size_t GetBindingSets(const Template* type, Vector<BindingSet*>& out, bool inherited);

    /// Counts the registered types, template versions (recycled ones too) and enumerations of `file`,
    /// compared without regard to letter case, and appends them to `out` unless it is null: the types,
    /// then the templates, then the enumerations, each in key order. With `load`, the file is loaded first.
    std::size_t GetTypesByFileName(const char* file, Vector<Type*>* out, bool load);

    /// The loaded type of that name: a reference ("T*") or array ("T[2][3]") type is built from its base
    /// and registered when it is missing, which may load the base's file. Null when nothing has or makes
    /// the name; an array dimension of more than 2^24 makes no type, since no value of it could be built.
    Type* ResolveLoadedType(const char* name);
    /// As above, trying the name under each using package in order; a null list tries the name alone, an
    /// empty one nothing.
    Type* ResolveLoadedType(const char* name, const Vector<String>* usings);
    /// The loaded type, or else one that loading the template file or package that should define the
    /// name makes available. Reports nothing; null when the name cannot be resolved.
    Type* ResolveType(const char* name, const Vector<String>* usings);
    /// The reference type to `type`, built when missing; null when there is none.
    const ReferenceType* GetRefenceTypeof(const Type* type);

    /// Loads one template file by path. A file that cannot be found is reported to an attached error
    /// manager when the load reported nothing else.
    ///
    /// Every load (this one, `LoadTemplate`, `LoadPackage` and `AssetManager::LoadFile`, with all the
    /// files it reads in turn) builds values of at most 2^24 elements in all, counting each scalar, string,
    /// reference and dynamic array, each element of a fixed array and each record with its members, the
    /// values that new template versions copy from earlier ones included. A value past that budget is
    /// reported ("Value of type '...' is too large") and not built, or not copied. Files are
    /// read on the caller's thread, those that use one another one inside another, however deep.
    bool LoadTemplateFile(const char* file);
    /// Loads the template file of the dotted item `name`, also below the using packages' folders.
    bool LoadTemplate(const char* name, const Vector<String>* usings);
    /// Loads every template file of the dotted package `name` below each search path; reports nothing.
    /// False when the package has no folder or any of its files failed to load, also one that the files
    /// of the package made be read first, through a "using" element or a type name.
    bool LoadPackage(const char* name);

    Template* GetRoot();
    AssetManager* GetAssetManager() const;
    ErrorManager* GetErrorManager();
    /// Borrows `errorManager`, which may be null; the previous one is neither deleted nor told.
    void SetErrorManager(ErrorManager* errorManager);

    /// Each stops at the first visit that answers false and returns it; true when all answered true.
    /// False for a null visitor.
    bool VisitTypes(ITypeVisitor* visitor);
    bool VisitTemplates(ITypeVisitor* visitor);
    bool VisitEnumerations(ITypeVisitor* visitor);

    /// Takes the templates, enumerations and types of `file` out of the registry and deletes them, except
    /// those that something outside the file still points at: assets and their values, default, minimum
    /// and maximum values, types, and views and binding sets of other templates. Those stay registered,
    /// emptied and marked recycled, so that reading the file again fills the same objects. With
    /// `recursive`, the files of parents left without children are unloaded too. The file no longer
    /// counts as loaded, whatever the result: true when the last item handled was deleted, false when it
    /// was kept or the file had no item. The root and the types without a file name are of no file.
    bool UnloadTemplateFile(const char* file, bool recursive);
    /// Writes the definitions of `file` (any spelling of its name) as a template file to `target`, or over
    /// `file` when `target` is null, making the folder when it is missing. The file is replaced whole or
    /// not at all, and keeps its permissions; a symbolic link stays one. On failure "Unable to open file
    /// for writing" goes to the attached error manager and the result is false. On success `file` counts
    /// as loaded.
    bool SaveTemplateFile(const char* file, const char* target) const;

    void MarkTemplateFileAsLoaded(const char* file);
    void MarkTemplateFileAsUnloaded(const char* file);

    /// The search paths of template files. The flag is ignored.
    bool AddSearchPath(const char* path, bool flag);
    bool RemoveSearchPath(const char* path, bool flag);
    const char* GetSearchPathAt(std::size_t index);
    std::size_t GetSearchPathCount();
    std::size_t EnumeratePackages(bool loadedOnly, Vector<String>& packages);
    /// 1 when the package's folder could be read, else 0: a success flag, not a count.
    std::size_t EnumerateFilesInPackage(const char* package, Vector<String>& files,
                                        const char* extension) const;

    /// The version registered under `name` and `version`, or null.
    Template* GetTemplateVersion(const char* name, int version) const;
    /// The version to use when none is named: the latest that version 1 knows of (null when that one is not
    /// registered), or version 1 itself while it is recycled. Null without a version 1.
    Template* GetTemplate(const char* name) const;
    /// The template of that name, made and registered as version 1 when there is none; a recycled one is
    /// revived. Null for a name that is no valid dotted name.
    Template* CreateTemplate(const char* name);
    /// That version, made as a copy of the nearest lower one when it is missing; all versions then know it
    /// as their latest when it is the highest. Null below version 2 or without a lower version.
    Template* CreateTemplateVersion(const char* name, int version);
    /// Adds `parent` to that version (made when missing) and to every later one. Returns the version.
    Template* AddTemplateParent(const char* name, int version, Template* parent);
    /// Adds `property` to the version that its own version names (made when missing), which takes it, and
    /// lists it in the later versions up to the first that has a newer property of that name. Returns the
    /// version, or null when it cannot be made. A property that the version refuses stays the caller's
    /// and is listed nowhere.
    Template* AddTemplateProperty(const char* name, Property* property);
    /// Takes `property` out of its version (made when missing) and of the later versions that list it.
    /// The property is the caller's again.
    Template* RemoveTemplateProperty(const char* name, Property* property);
    /// A property by "name.property" (the version `GetTemplate` gives) or "name#version.property"; its own
    /// or inherited. A name with a package is reached only through the second form.
    Property* GetProperty(const char* path);

protected:
    /// Loads one template file, unless it is loaded already (then true); the package manager calls it for
    /// every file with the extension "template". The file counts as loaded from the start of its reading,
    /// also when reading fails (false). Afterwards no type of the registry refers to a placeholder of the
    /// file: each is replaced by the type its name resolves to, or by a `CustomType` of that name.
    bool LoadFile(const char* file) override;
    /// A type, then an enumeration, then a template (`GetTemplate`) of that name; null when none.
    Type* GetTypeFromName(const char* name);

private:
    friend struct TemplateManagerAccess;
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009

// Any bytes as an asset file over a fixed model of every kind of type: load it, resolve the references
// of what it defined, write each asset as XML and as the two kinds of binary image, and read the first
// kind back into a copy, which must then equal the asset's value. Only values that fit their layout are
// read back from images: an asset file may put a value of any type in an array or member, and the reader
// lays out each slot by its declared type. The assets written as asset files must read back into another
// registry as the values they hold.

#include "FuzzSupport.h"

#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/native/images/IValueBinaryWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace QuorAssets2009;
using namespace QuorAssets2009::Fuzzing;

namespace
{

/// Two packages: "base" with records, and "geo" with every other kind of type, using "base".
const char* const kBase = R"(<?xml version='1.0'?>
<templates package='base'>
	<template name='Named'><attribute name='name' type='STRING' defaultvalue='none'/></template>
	<template name='Tagged'><attribute name='tags' type='STRING[0]'/></template>
</templates>
)";

const char* const kGeo = R"(<?xml version='1.0'?>
<templates package='geo'>
	<using package='base'/>
	<type name='Meters' type='DOUBLE' align='16'/>
	<type name='Triple' type='INT32[3]'/>
	<type name='Ptr' type='Shape*'/>
	<enum name='Side' type='UINT8'>
		<item name='Left' value='0'/>
		<item name='Right' value='255'/>
	</enum>
	<template name='Scalars'>
		<attribute name='b' type='BOOL' defaultvalue='1'/>
		<attribute name='i8' type='INT8' minvalue='-5' maxvalue='5'/>
		<attribute name='u8' type='UINT8'/>
		<attribute name='i16' type='INT16'/>
		<attribute name='u16' type='UINT16'/>
		<attribute name='i32' type='INT32' defaultvalue='7'/>
		<attribute name='u32' type='UINT32'/>
		<attribute name='i64' type='INT64'/>
		<attribute name='u64' type='UINT64' defaultvalue='18446744073709551615'/>
		<attribute name='f' type='FLOAT' defaultvalue='-inf'/>
		<attribute name='d' type='DOUBLE' defaultvalue='0.5'/>
		<attribute name='s' type='STRING' defaultvalue='a&amp;b'/>
	</template>
	<template name='Shape'>
		<extends template='Named'/>
		<extends template='Tagged'/>
		<attribute name='id' type='INT32' defaultvalue='7' maxvalue='10' minvalue='-1'/>
		<attribute name='size' type='Meters' defaultvalue='1'/>
		<attribute name='corners' type='INT32[2]'>
			<defaultvalue><value type='INT32' value='1'/><value type='INT32' value='2'/></defaultvalue>
		</attribute>
		<attribute name='side' type='Side' defaultvalue='1'/>
		<attribute name='next' type='Shape*'/>
		<attribute name='any' type='Ptr'/>
		<attribute name='where' type='Triple'/>
		<attribute name='scalars' type='Scalars'/>
		<attribute name='points' type='Point[0]'/>
		<attribute name='grid' type='INT16[2][0]'/>
		<attribute name='links' type='Shape*[0]'/>
		<attribute name='numbers' type='INT32*'/>
	</template>
	<template name='Point'>
		<attribute name='x' type='FLOAT'/>
		<attribute name='y' type='FLOAT'/>
	</template>
	<template name='Circle'>
		<extends template='Shape'/>
		<override name='id' defaultvalue='3'/>
		<attribute name='radius' type='FLOAT' defaultvalue='0.1'/>
		<attribute name='center' type='Point'/>
	</template>
	<function name='Scale'>
		<input type='FLOAT'/>
		<output type='Meters'/>
		<attribute name='factor' type='FLOAT'/>
	</function>
	<directed_relation name='Link'>
		<attribute name='weight' type='DOUBLE'/>
	</directed_relation>
</templates>
)";

struct Model
{
    Model()
    {
        const std::filesystem::path templates = Scratch() / "templates";
        WriteFile(templates / "base" / "base.template", kBase);
        WriteFile(templates / "geo" / "geo.template", kGeo);
        mTemplates = templates.string();
        mFile = (Scratch() / "assets" / "input.asset").string();
    }
    std::string mTemplates;
    std::string mFile;
};

/// Asks every reference inside `value` for its target, without following it.
void ResolveReferences(const IValue* value)
{
    if (!value)
        return;
    if (const auto* reference = dynamic_cast<const IReferenceValue*>(value))
        reference->GetValue();
    else if (const auto* array = dynamic_cast<const IArrayValue*>(value))
    {
        for (std::size_t index = 0; index < array->GetDimension(); ++index)
            ResolveReferences(array->GetContentValue(index));
    }
    else if (const auto* record = dynamic_cast<const IInstance*>(value))
    {
        for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
            ResolveReferences(record->GetAttributeInstanceAt(index)->GetValue());
        if (const auto* relation = dynamic_cast<const IRelationValue*>(value))
        {
            ResolveReferences(relation->GetSource());
            ResolveReferences(relation->GetTarget());
        }
        if (const auto* function = dynamic_cast<const IFunctionValue*>(value))
        {
            ResolveReferences(function->GetInput());
            ResolveReferences(function->GetOutput());
        }
    }
}

/// Whether `value` is of the kind of value that `declared` makes.
bool Fits(const IValue* value, const Type* declared);

/// Whether every slot inside `value` holds a value of its declared type.
bool SlotsFit(const IValue* value)
{
    if (const auto* array = dynamic_cast<const IArrayValue*>(value))
    {
        const auto* type = dynamic_cast<const ArrayType*>(value->GetType());
        if (!type)
            return false;
        for (std::size_t index = 0; index < array->GetDimension(); ++index)
            if (!Fits(array->GetContentValue(index), type->GetContentType()))
                return false;
    }
    else if (const auto* record = dynamic_cast<const IInstance*>(value))
    {
        for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
        {
            const IAttributeInstance* attribute = record->GetAttributeInstanceAt(index);
            if (!attribute->GetProperty() ||
                !Fits(attribute->GetValue(), attribute->GetProperty()->GetType()))
                return false;
        }
    }
    return true;
}

bool Fits(const IValue* value, const Type* declared)
{
    if (!value)
        return true;
    if (!declared)
        return false;
    const std::unique_ptr<IValue> made(declared->NewValue());
    return made && made->GetType() == value->GetType() && SlotsFit(value);
}

/// The assets of `names` written as asset files, one per package, as a program saves what it loaded.
std::map<std::string, std::string> WriteXML(AssetManager& assets, const Vector<String>& names)
{
    std::map<std::string, std::vector<IAsset*>> byPackage;
    for (const String& name : names)
        if (IAsset* asset = assets.GetAsset(name))
        {
            const std::string_view full = name.View();
            const std::size_t dot = full.rfind('.');
            byPackage[std::string(dot == full.npos ? "" : full.substr(0, dot))].push_back(asset);
        }
    std::map<std::string, std::string> files;
    for (const auto& [package, held] : byPackage)
    {
        std::ostringstream text;
        XMLWriter xml;
        xml.Open(&text, true);
        xml.WriteOpeningElement("assets");
        if (!package.empty())
            xml.WriteAttribute("package", package.c_str());
        ValueXMLWriter writer(&xml, "value", "asset");
        writer.SetPackageName(package.c_str());
        for (IAsset* asset : held)
            asset->Visit(&writer);
        xml.Close();
        files[package] = text.str();
    }
    return files;
}

/// Reads the written files into a registry of their own: each asset that was written must come back with
/// the value it had.
void ReadBack(const Model& model, AssetManager& assets, const Vector<String>& names)
{
    const std::map<std::string, std::string> files = WriteXML(assets, names);
    ErrorManager errors;
    errors.SetVerbose(false);
    TemplateManager types;
    types.SetErrorManager(&errors);
    types.AddSearchPath(model.mTemplates.c_str(), false);
    AssetManager& again = *types.GetAssetManager();
    again.SetErrorManager(&errors);
    for (const auto& [package, text] : files)
    {
        const std::filesystem::path file = Scratch() / "written" / (package + ".asset");
        WriteFile(file, text);
        again.LoadFile(file.string().c_str());
    }
    for (const String& name : names)
    {
        const IAsset* asset = assets.GetAsset(name);
        const IValue* value = asset ? asset->GetValue() : nullptr;
        if (!value)
            continue;
        const IAsset* back = again.GetAsset(name);
        Require(back && back->GetValue(), "an asset written as XML reads back");
        try
        {
            Require(back->GetValue()->Compare(value) == 0, "an asset written as XML reads back as its value");
        }
        catch (const BadValueException&)
        {
            // A NaN inside the value: it compares with nothing.
        }
    }
}

/// Writes `value` as both kinds of image, and reads the first back into a copy.
void WriteImages(IValue& value)
{
    for (const bool bigEndian : {false, true})
    {
        try
        {
            IValueBinaryWriter(bigEndian).Write(&value);
        }
        catch (const BinaryWriterException&)
        {
        }
    }

    ValueBinaryWriter writer;
    try
    {
        writer.Write(&value, 0);
    }
    catch (const BinaryWriterException&)
    {
        return;
    }
    if (!SlotsFit(&value))
        return;
    const std::unique_ptr<IValue> copy(value.Clone());
    ValueBinaryReader reader;
    if (!reader.Read(copy.get(), writer.GetBinaryStream(), nullptr))
        return;
    try
    {
        Require(copy->Compare(&value) == 0, "an image reads back as the value that it was written from");
    }
    catch (const BadValueException&)
    {
        // A NaN inside the value: it compares with nothing.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Model model;
    WriteFile(model.mFile, data, size);

    ErrorManager errors;
    errors.SetVerbose(false);
    TemplateManager types;
    types.SetErrorManager(&errors);
    types.AddSearchPath(model.mTemplates.c_str(), false);
    AssetManager& assets = *types.GetAssetManager();
    assets.SetErrorManager(&errors);
    assets.LoadFile(model.mFile.c_str());

    Vector<String> names;
    assets.GetAssets(names);
    for (const String& name : names)
    {
        IAsset* asset = assets.GetAsset(name);
        if (!asset)
            continue;
        assets.ResolveValue(PropertyPath(name));
        ResolveReferences(asset->GetValue());
        if (IValue* value = asset->GetValue())
            WriteImages(*value);
    }
    ReadBack(model, assets, names);
    return 0;
}

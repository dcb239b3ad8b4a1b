#pragma once

#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009::Testing
{

/// A message as the error manager received it.
struct Reported
{
    int mLevel;
    int mLine;
    std::string mText;

    bool operator==(const Reported&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Reported& m)
    {
        return out << m.mLevel << " line " << m.mLine << ": " << m.mText;
    }
};

/// A registry that reads template files written into a temporary folder, with an error manager that
/// keeps every message.
class TemplateFiles
{
public:
    TemplateFiles()
    {
        mErrors.SetErrorLevel(0xF);
        mManager.SetErrorManager(&mErrors);
        mManager.AddSearchPath(mTree.Path().c_str(), false);
    }

    /// Writes `xml` behind the XML header as the file `name` and loads it.
    bool Load(std::string_view xml, std::string_view name = "test.template")
    {
        return mManager.LoadTemplateFile(Write(xml, name).c_str());
    }

    std::string Write(std::string_view xml, std::string_view name) const
    {
        return mTree.Write(name, "<?xml version='1.0'?>\n" + std::string(xml));
    }

    std::vector<Reported> Messages()
    {
        std::vector<Reported> messages;
        for (std::size_t i = 0; i < mErrors.GetErrorItemCount(0xF); ++i)
        {
            const ErrorItem* item = mErrors.GetErrorItemAt(i);
            messages.push_back({item->GetErrorLevel(), item->GetLineNumber(), item->GetErrorMessage()});
        }
        return messages;
    }

    Template* GetTemplate(const char* name) const { return mManager.GetTemplate(name); }

    /// The property `name` of the latest version of `owner`, own or inherited.
    AttributeProperty* GetAttribute(const char* owner, const char* name) const
    {
        const Template* type = GetTemplate(owner);
        return type ? dynamic_cast<AttributeProperty*>(type->GetProperty(name, true)) : nullptr;
    }

    FileTree mTree;
    ErrorManager mErrors;
    TemplateManager mManager;
};

} // namespace QuorAssets2009::Testing

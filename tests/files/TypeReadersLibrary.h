#pragma once

#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009::Testing
{

using Strings = std::vector<std::string>;

/// A registry over a temporary search path that keeps every message as "level line: text", with the
/// templates T (speed INT32, mass FLOAT) and Sub, a child of T (id UINT16), made before any file is read.
/// A file is written as "<templates>" and its body from line 2 on, behind the XML header on line 1.
struct TypeReadersLibrary
{
    TypeReadersLibrary()
    {
        mManager.SetErrorManager(&mErrors);
        mManager.AddSearchPath(mTree.MakeFolder("lib").c_str(), false);
        Template* owner = mManager.CreateTemplate("T");
        AddProperty(owner, "speed", "INT32");
        AddProperty(owner, "mass", "FLOAT");
        Template* sub = mManager.CreateTemplate("Sub");
        sub->AddParent(owner);
        AddProperty(sub, "id", "UINT16");
    }

    void AddProperty(Template* owner, const char* name, const char* type)
    {
        auto* property = new AttributeProperty(name, 1);
        property->SetType(mManager.GetType(type));
        ASSERT_TRUE(owner->AddProperty(property, -1));
    }

    /// Writes lib/<relative> and returns its name.
    std::string Write(const std::string& relative, const std::string& body) const
    {
        return mTree.Write("lib/" + relative, "<?xml version='1.0'?>\n<templates" + body + "</templates>");
    }

    /// Writes and loads t.template, whose root element is "<templates" + `body`.
    bool Load(const std::string& body)
    {
        return mManager.LoadTemplateFile(Write("t.template", body).c_str());
    }

    Strings Messages()
    {
        Strings messages;
        for (std::size_t i = 0; i < mErrors.GetErrorItemCount(0xFFFF); ++i)
        {
            ErrorItem& item = *mErrors.GetErrorItemAt(i);
            messages.push_back(std::to_string(item.GetErrorLevel()) + " " +
                               std::to_string(item.GetLineNumber()) + ": " + item.GetErrorMessage());
        }
        return messages;
    }

    FileTree mTree;
    ErrorManager mErrors;
    TemplateManager mManager;
};

} // namespace QuorAssets2009::Testing
